// The digitizing dialogs open their help topic by their Help button and on F1 alike.

#include <QDialogButtonBox>
#include <QPushButton>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "support/help_and_f1.h"
#include "ui/digitize/get_coords_tps_form.h"
#include "ui/digitize/sel_dig_update_dlg.h"
#include "ui/digitize/select_dig_input.h"

namespace {

struct THelpCase {
  const char* window;
  int32_t topic;
  std::function<std::unique_ptr<QWidget>()> make;
  std::function<QAbstractButton*(QWidget&)> helpButton;
};

TEST(DigitizingDialogs, HelpButtonAndF1OpenTheDialogsTopic)
{
  const std::vector<THelpCase> cases = {
      {"Get Coordinates via Thin Plate Spline warping", 145,
       [] { return std::make_unique<TGetCoordsTPSForm>(); },
       [](QWidget& w) { return w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help); }},
      {"Select Points to Update", 131, [] { return std::make_unique<TSelDigUpdateDlg>(); },
       [](QWidget& w) { return w.findChild<QPushButton*>("HelpBut"); }},
      {"Select Digitizing Input", 129, [] { return std::make_unique<TSelectDigInput>(); },
       [](QWidget& w) { return w.findChild<QPushButton*>("HelpBut"); }},
  };
  for (const THelpCase& c : cases) {
    const std::unique_ptr<QWidget> window = c.make();
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.window));
    QAbstractButton* help = c.helpButton(*window);
    ASSERT_NE(help, nullptr) << c.window;
    EXPECT_EQ(TopicsOfHelpAndF1(*window, help), (std::vector<int32_t>{c.topic, c.topic}))
        << c.window;
  }
}

}  // namespace
