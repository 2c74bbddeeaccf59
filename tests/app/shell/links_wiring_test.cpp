// The main window answers every link the shell and the options windows call upward, and
// takes its answers away when it goes, after which a call is a reported wiring fault.

#include <string>

#include "app/options/options_host.h"
#include "app/shell/main_form_options_host.h"
#include "app/shell/main_form_shell_links.h"
#include "framework/program/installed_link.h"
#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, TheWindowInstallsItsOwnLinksAndAnUninstalledLinkIsReported)
{
  EXPECT_NE(dynamic_cast<TMainFormOptionsHost*>(InstalledOptionsHost()), nullptr)
      << "the options host is the window's own from its creation";
  auto* own = dynamic_cast<TMainFormShellLinks*>(InstalledScriptLink());
  ASSERT_NE(own, nullptr) << "the script link is the window's own from its creation";
  Form().InstallShellLinks();
  EXPECT_EQ(dynamic_cast<TMainFormShellLinks*>(InstalledDocumentLink()), own);

  form_.reset();
  EXPECT_EQ(InstalledDocumentLink(), nullptr);
  EXPECT_EQ(InstalledScriptLink(), nullptr);
  EXPECT_EQ(InstalledOptionsHost(), nullptr);
  const struct {
    const char* link;
    void (*call)();
  } calls[] = {
      {"documents", [] { DocumentLink().AskAndSave(); }},
      {"scripts", [] { ScriptLink().PageCount(); }},
      {"options host", [] { OptionsHost().UpdatePrinterData(); }},
  };
  for (const auto& c : calls) {
    try {
      c.call();
      ADD_FAILURE() << c.link << " answered while not installed";
    } catch (const ELinkNotInstalled& error) {
      EXPECT_NE(std::string(error.what()).find(c.link), std::string::npos) << error.what();
    }
  }
}

}  // namespace
