/*
 * Drives the tablet's properties dialog as a user would and checks what it hands back to the
 * tablet. Properties() blocks while the dialog is open, so each such test first queues its actions
 * with WhenShown and then makes the call; the actions run inside the dialog's event loop and
 * finish by closing it. Messages are watched on two paths: boxes shown by the dialog are closed
 * and noted by MessageCloser, while the tablet's own messages go to RecordedMessages. The tests
 * with live data feed bytes through pseudo-terminals in place of a serial port.
 */
#include "ui/tablet/digitizer_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/input/input_events.h"
#include "support/help_and_f1.h"
#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "tablet_test_support.h"

// The environment of the test process, handed on to socat by posix_spawn.
extern char** environ;

namespace {

// Closes each message box the dialog shows and keeps its title.
class MessageCloser {
public:
  MessageCloser()
  {
    // The timer keeps firing in the event loop that a message box runs for itself, so the box is
    // closed although the code that opened it is still waiting.
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // Boxes are recognised by object name. The visibility test keeps one that is closed but not
      // yet destroyed from being noted twice.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("TaskDialog") && w->isVisible()) {
          if (auto* title = w->findChild<QLabel*>(QStringLiteral("MainInstruction")))
            titles << title->text();
          // The title is taken first, since ending the box lets the waiting caller go on. The cast
          // relies on the object name checked above.
          static_cast<QDialog*>(w)->done(8);
        }
    });
    timer_.start();
  }
  QStringList titles;

private:
  QTimer timer_;
};

// Runs act on the properties dialog once it shows.
void WhenShown(std::function<void(TDigitizerProperties&)> act)
{
  // Has to be called before Properties(): the zero timer fires only once the dialog's event loop
  // is running. The function is copied into the timer's lambda, so it outlives this call. It must
  // close the dialog itself, or Properties() would not return.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<TDigitizerProperties*>(w); dialog && dialog->isVisible()) {
        act(*dialog);
        return;
      }
    FAIL() << "the properties dialog did not show";
  });
}

TEST(DigitizerPropertiesDialog, ShowsTheSettingsAndTakesBackWhatTheUserChose)
{
  RecordedMessages messages;
  MessageCloser boxes;
  TDigitizer tablet(RecordedMessages::Record);
  tablet.Name = "Desk";
  // The port and the baud rate are values the lists do not offer, so both boxes start without a
  // selection; the other fields are valid.
  tablet.SetProperties("FxxxxxSSyyyyySCL, COM7, 4711, Odd, 7, 1.5, 2540.0, 12.5, <ESC>A");
  WhenShown([](TDigitizerProperties& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Properties of Desk"));
    EXPECT_EQ(dialog.CBPort->currentIndex(), -1) << "COM7 is not offered";
    EXPECT_EQ(dialog.CBBaud->currentIndex(), -1) << "4711 baud is not offered";
    EXPECT_EQ(dialog.CBData->currentText(), QStringLiteral("7"));
    EXPECT_EQ(dialog.CBParity->currentText(), QStringLiteral("Odd"));
    EXPECT_EQ(dialog.CBStopBits->currentIndex(), 1);
    EXPECT_EQ(dialog.MemoInitStr->toPlainText(), QStringLiteral("<ESC>A"));
    EXPECT_EQ(dialog.BitBtnTest->text(), QStringLiteral("Start &Test"));
    EXPECT_TRUE(dialog.PropPanel->isEnabled());
    EXPECT_FALSE(dialog.PanelWinTab->isEnabled());

    // The click returns only after the refusal's box has been closed, so the next line already
    // sees the outcome. Each refusal below is provoked after the previous cause has been put
    // right, which fixes the order of the titles.
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible()) << "no port and no baud rate chosen";
    dialog.CBPort->setCurrentText(QStringLiteral("COM1"));
    dialog.CBBaud->setCurrentText(QStringLiteral("19200"));
    dialog.EditResolution->setText(QStringLiteral("0"));
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible()) << "a resolution of 0 is refused";
    dialog.EditResolution->setText(QStringLiteral("1000"));
    // 65 x and one y make 66 characters, over the limit of 64, while both fields are present, so
    // only the length can be refused.
    dialog.EditCtrlString->setText(QString(65, 'x') + QStringLiteral("y"));
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible()) << "a template longer than the record buffer is refused";
    dialog.EditCtrlString->setText(QStringLiteral("xxxx yyyy\r"));
    // The first click switches to WinTab and locks the serial settings, the second switches back;
    // the final string therefore has no "WinTAB, " prefix.
    dialog.wintabCB->click();
    EXPECT_FALSE(dialog.PropPanel->isEnabled());
    dialog.wintabCB->click();
    dialog.OKBtn->click();
  });
  ASSERT_TRUE(tablet.Properties());
  EXPECT_EQ(messages.texts.size(), 0u) << "refusals are the dialog's own messages";
  EXPECT_EQ(boxes.titles, QStringList({"Choose a baud rate, the data bits and a port.",
                                       "The resolution must not be 0.",
                                       "The control string is longer than 64 characters."}));
  EXPECT_EQ(tablet.Name, "Desk");
  // The edited values replace the old ones, the resolution is written with one decimal, and the
  // untouched fields come back as they were set.
  EXPECT_EQ(tablet.PropertiesAsInitStr(),
            "xxxx yyyy\r, COM1, 19200, Odd, 7, 1.5, 1000.0, 12.5, <ESC>A");
}

// Two pseudo-terminals joined by socat, ended with the test.
struct SocatPair {
  // Starts socat with its log on a pipe and reads from it the names of the two terminals. If any
  // step fails, ptys stays short of two names, so a test must check its size before using it.
  SocatPair()
  {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The doubled -d option makes socat log its notices, and the terminal names among them, to
    // standard error, which is led into the pipe here.
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("/usr/bin/socat"),
                    const_cast<char*>("-d"),
                    const_cast<char*>("-d"),
                    const_cast<char*>("pty,raw,echo=0"),
                    const_cast<char*>("pty,raw,echo=0"),
                    nullptr};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the writing end must go: while it is open, fgets would not meet the end
    // of the file if socat died, and the loop would hang.
    close(out[1]);
    log = fdopen(out[0], "r");
    char line[512];
    while (log && ptys.size() < 2 && fgets(line, sizeof line, log)) {
      const std::string text = line;
      // The name starts 7 characters after the match, the length of "PTY is ", and runs to the
      // line end. In "N PTY is /dev/pts/5" the match is at 2 and the line ends at 19, so 19 - 2 -
      // 7 = 10 characters are taken.
      if (const size_t at = text.find("PTY is "); at != std::string::npos)
        ptys.push_back(text.substr(at + 7, text.find_first_of("\r\n", at) - at - 7));
    }
  }
  ~SocatPair()
  {
    // A pid of 0 means that nothing was started; passing it to kill would signal the whole process
    // group of the test.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    // Open until socat has ended: its later log lines must not meet a closed pipe.
    if (log) fclose(log);
  }
  pid_t pid = 0;
  // Owns the reading end of the pipe once fdopen has succeeded.
  FILE* log = nullptr;
  std::vector<std::string> ptys;
};

// A tablet on a pseudo-terminal that socat keeps open plays the worked record; the test
// panel shows the position and the raw record.
TEST(DigitizerPropertiesDialog, TheTestShowsWhatATabletOnASerialLineSends)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/socat");
  RecordedMessages messages;
  MessageCloser boxes;
  SocatPair socat;
  const std::vector<std::string>& ptys = socat.ptys;
  ASSERT_EQ(ptys.size(), 2u);

  TDigitizer tablet(RecordedMessages::Record);
  // The tablet listens on the first terminal, and the test writes to the second.
  tablet.Port = ptys[0];
  WhenShown([&ptys](TDigitizerProperties& dialog) {
    EXPECT_EQ(dialog.CBPort->currentText().toStdString(), ptys[0]);
    dialog.BitBtnTest->click();
    ASSERT_TRUE(dialog.Testing());
    EXPECT_EQ(dialog.BitBtnTest->text(), QStringLiteral("Stop &Test"));
    EXPECT_FALSE(dialog.PropPanel->isEnabled());
    {
      // The tablet's end of the line is raw, as a serial device is: socat may not have
      // made it so yet when it names the terminal.
      const int host = open(ptys[1].c_str(), O_WRONLY | O_NOCTTY);
      ASSERT_GE(host, 0);
      termios mode{};
      ASSERT_EQ(tcgetattr(host, &mode), 0);
      cfmakeraw(&mode);
      ASSERT_EQ(tcsetattr(host, TCSANOW, &mode), 0);
      // 16 characters, one for each character of the default template FxxxxxSSyyyyySCL. Without
      // raw mode the terminal could turn the final line feed into CR LF and spoil the record.
      const std::string record = "+12345  06789 \r\n";
      EXPECT_EQ(write(host, record.data(), record.size()), ssize_t(record.size()));
      close(host);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&dialog] { return dialog.LblX->text() == QStringLiteral("X: 41"); }, 10000));
    // 6789 / 3000 * 10 is 22.63, negated and rounded to -23; x is 41.15, rounded to 41.
    EXPECT_EQ(dialog.LblY->text(), QStringLiteral("Y: -23"));
    EXPECT_EQ(dialog.LblReceivedStr->text(), QStringLiteral("Received: +12345  06789 \r\n"));
    dialog.CancelBtn->click();
  });
  EXPECT_FALSE(tablet.Properties());
  EXPECT_TRUE(boxes.titles.empty()) << boxes.titles.join(' ').toStdString();
  EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
}

// Positions round halves to even; a record the tablet cannot read, and a WinTab start
// without a tablet device, each leave the dialog idle with the tablet's own message.
TEST(DigitizerPropertiesDialog, AReadErrorOrAMissingDeviceEndsTheTest)
{
  RecordedMessages messages;
  MessageCloser boxes;
  PseudoTerminal line;
  ASSERT_FALSE(line.port.empty());
  TempFolder noDevices;
  const std::string savedFolder = InputDeviceFolder;
  // An empty folder takes the place of the real device folder, so a tablet attached to the test
  // machine cannot be found. The setting is global and is put back after the dialog closes.
  InputDeviceFolder = noDevices.Str();

  TDigitizer tablet(RecordedMessages::Record);
  tablet.Port = line.port;
  tablet.InitString.clear();
  tablet.CtrlString = "xxxx yyyy\r";
  tablet.Resolution = 4;  // x = 10 * raw / 4: a raw 1 is 2.5
  tablet.YOrigin = 2.5;  // a raw 0 is 2.5
  WhenShown([&line](TDigitizerProperties& dialog) {
    dialog.BitBtnTest->click();
    ASSERT_TRUE(dialog.Testing());
    line.Send("0001 0000\r");
    EXPECT_TRUE(QTest::qWaitFor(
        [&dialog] { return dialog.LblReceivedStr->text() != QStringLiteral("Received: "); },
        10000));
    // Both positions are exactly 2.5, which rounding half up would show as 3.
    EXPECT_EQ(dialog.LblX->text(), QStringLiteral("X: 2"));
    EXPECT_EQ(dialog.LblY->text(), QStringLiteral("Y: 2"));

    // The length is given because the string would otherwise end at its leading zero byte. That
    // byte makes the record unreadable, which must stop the test and reset the labels.
    line.Send(std::string("\0abc", 4));
    EXPECT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.Testing(); }, 10000));
    EXPECT_EQ(dialog.BitBtnTest->text(), QStringLiteral("Start &Test"));
    EXPECT_EQ(dialog.LblX->text(), QStringLiteral("X: 0"));
    EXPECT_EQ(dialog.LblReceivedStr->text(), QStringLiteral("Received: "));
    EXPECT_TRUE(dialog.wintabCB->isEnabled());
    EXPECT_TRUE(dialog.PropPanel->isEnabled());

    // In WinTab mode the start fails at once. The dialog must return to the state for WinTab, with
    // its panel enabled and the serial settings still locked.
    dialog.wintabCB->click();
    dialog.BitBtnTest->click();
    EXPECT_FALSE(dialog.Testing());
    EXPECT_EQ(dialog.BitBtnTest->text(), QStringLiteral("Start &Test"));
    EXPECT_TRUE(dialog.PanelWinTab->isEnabled());
    EXPECT_FALSE(dialog.PropPanel->isEnabled());
    dialog.CancelBtn->click();
  });
  EXPECT_FALSE(tablet.Properties());
  InputDeviceFolder = savedFolder;
  // Both errors come from the tablet, so they arrive through its message callback and no box of
  // the dialog appears.
  EXPECT_TRUE(boxes.titles.empty()) << boxes.titles.join(' ').toStdString();
  EXPECT_EQ(messages.texts,
            (std::vector<std::string>{"Digitizer Error.\r\n\r\nNull character received.",
                                      "No tablet input device found."}));
}

TEST(DigitizerPropertiesDialog, HelpButtonAndF1OpenTheDialogsTopic)
{
  TDigitizerProperties dialog;
  // One topic from the button and one from F1, and both must be the same.
  EXPECT_EQ(TopicsOfHelpAndF1(dialog, dialog.HelpBtn), (std::vector<int32_t>{229, 229}));
}

}  // namespace
