// The main window installs its own answer to every concern of the records' window calls,
// so none of them falls back silently to the "no window" object while it exists.

#include <functional>
#include <string>

#include "app/shell/main_form_services.h"
#include "document/elements/tracing_windows.h"
#include "main_window_fixture.h"

namespace {

struct Concern {
  std::string name;
  // The installed object, seen as the main window's implementation; null when it is not.
  std::function<const TMainFormTracingWindows*()> windowOwn;
};

const Concern kConcerns[] = {
    {"GuidedDigitizing",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&GuidedDigitizing()); }},
    {"TracingAlignment",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&TracingAlignment()); }},
    {"TextAnalysisDisplay",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&TextAnalysisDisplay()); }},
    {"RecordDialogs",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&RecordDialogs()); }},
    {"TemplateEditorFactory",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&TemplateEditorFactory()); }},
    {"TracingContext",
     [] { return dynamic_cast<const TMainFormTracingWindows*>(&TracingContext()); }},
};

TEST_F(MainWindowTest, EveryTracingWindowConcernIsTheWindowsOwnWhileItExists)
{
  const TMainFormTracingWindows* own = kConcerns[0].windowOwn();
  ASSERT_NE(own, nullptr) << kConcerns[0].name;
  for (const Concern& c : kConcerns) EXPECT_EQ(c.windowOwn(), own) << c.name;

  form_.reset();
  for (const Concern& c : kConcerns)
    EXPECT_EQ(c.windowOwn(), nullptr) << c.name << " still reaches the destroyed window";
}

}  // namespace
