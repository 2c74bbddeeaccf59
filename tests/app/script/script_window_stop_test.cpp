// Runs and steps that do not end by themselves, met through the Code Editor's tool bar:
// its Stop button stays clickable and ends them, and Step waits while one is under way.
#include <QTest>
#include <QTimer>
#include <chrono>

#include "script_window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a test saw of the window while a script of its own was under way.
struct TDuringRun {
  bool windowEnabled = false;
  bool stopEnabled = false;
  bool stepEnabled = true;
  bool othersEnabled = true;
  QString runCaption;
};

class ScriptStopTest : public ScriptWindowTest {
protected:
  // 300 ms into the command under way: notes what the window shows, calls `during`, then
  // clicks Stop. A run the click leaves going is stopped by the command after 5 s, so
  // that the test fails instead of hanging.
  void StopSoon(TDuringRun& seen, const std::function<void()>& during = {})
  {
    QTimer::singleShot(300, &Window(), [this, &seen, during] {
      QWidget* stop = ToolButton(Window().ActionRunMacro);
      seen.windowEnabled = Window().isEnabled();
      seen.stopEnabled = stop->isEnabled();
      seen.stepEnabled =
          ToolButton(Window().ActionRunStep)->isEnabled() && Window().ActionRunStep->isEnabled();
      seen.othersEnabled = Form().isEnabled();
      seen.runCaption = Window().ActionRunMacro->text();
      if (during) during();
      clicked_ = Clock::now();
      QTest::mouseClick(stop, Qt::LeftButton);
    });
    QTimer::singleShot(5000, &Window(), [this] {
      if (Window().Running()) Window().ActionRunMacro->trigger();
    });
  }

  Clock::time_point clicked_;
};

TEST_F(ScriptStopTest, StopIsClickedDuringAnEndlessRunAndEndsItWithinASecond)
{
  TypeScript("begin\n  i := 0;\n  while true do i := i + 1\nend.");
  TDuringRun seen;
  StopSoon(seen);
  const TShownMessage shown = ClickToolButton(Window().ActionRunMacro);
  const auto stopped = Clock::now() - clicked_;
  EXPECT_TRUE(seen.windowEnabled);
  EXPECT_TRUE(seen.stopEnabled);
  EXPECT_EQ(seen.runCaption, QStringLiteral("Stop"));
  EXPECT_FALSE(seen.stepEnabled);
  EXPECT_FALSE(seen.othersEnabled) << "the other windows take no input during a run";
  EXPECT_LT(stopped, std::chrono::seconds(1));
  EXPECT_EQ(shown.title, QStringLiteral("Run-time Error"));
  EXPECT_NE(shown.text.indexOf(QStringLiteral("Running interrupted by user")), -1)
      << shown.text.toStdString();
  EXPECT_FALSE(Window().Running());
  EXPECT_TRUE(Form().isEnabled());
  EXPECT_TRUE(Window().ActionRunStep->isEnabled());
  EXPECT_EQ(Window().ActionRunMacro->text(), QStringLiteral("Run"));
}

// A stepped endless loop: Step is disabled while it runs (a click on it runs nothing out of
// order), Stop ends it and with it the stepping; the next Step starts afresh.
TEST_F(ScriptStopTest, StopEndsAnEndlessStepAndStepWaitsMeanwhile)
{
  TypeScript("begin\n  writeln('a');\n  while true do i := 1;\n  writeln('b')\nend.");
  EXPECT_EQ(ClickToolButton(Window().ActionRunStep).title, QString());
  EXPECT_EQ(Output(), "a\n");

  TDuringRun seen;
  StopSoon(seen, [this] { QTest::mouseClick(ToolButton(Window().ActionRunStep), Qt::LeftButton); });
  const TShownMessage ended = ClickToolButton(Window().ActionRunStep);
  EXPECT_LT(Clock::now() - clicked_, std::chrono::seconds(1));
  EXPECT_TRUE(seen.stopEnabled);
  EXPECT_EQ(seen.runCaption, QStringLiteral("Stop"));
  EXPECT_FALSE(seen.stepEnabled);
  EXPECT_FALSE(seen.othersEnabled);
  EXPECT_EQ(Output(), "a\n") << "nothing after the loop ran";
  EXPECT_EQ(ended.title, QStringLiteral("Run-time Error"));
  EXPECT_EQ(ended.text, QStringLiteral("Program ended"));
  EXPECT_FALSE(Window().Running());

  EXPECT_EQ(ClickToolButton(Window().ActionRunStep).title, QString());
  EXPECT_EQ(Output(), "a\n");
}

}  // namespace
