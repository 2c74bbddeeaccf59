// An exception that nothing caught, met where a user meets it: in the main window, a
// command run by its shortcut raises, and the handler of a key raises. The error is
// shown, posted to the console and logged; the window goes on, its open patient as it
// was, and takes the next command.

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/commands/patient_open.h"
#include "app/shell/console_rows.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/program/silent_abort.h"
#include "main_window_fixture.h"
#include "support/shell_link_fakes.h"

namespace {

class ExceptionBarrier : public MainWindowTest {
protected:
  void SetUp() override
  {
    MainWindowTest::SetUp();
    Form().AskNewPatient = [this](TNewPatientFields& fields, bool) {
      fields.id = "7";
      fields.name = "Ann";
      fields.fileName = folder_.Str() + "/Patients.xml";
      return true;
    };
    Form().ActionNewPatient->trigger();
    patient_ = Form().OpenPatients().CurrentPatient;
    ASSERT_NE(patient_, nullptr);
    TestShellLinks().onPageCount = [] { return 1; };
    TestShellLinks().onRunPage = [this](int) { ++scriptsRun_; };
    InstallScriptLink(&TestShellLinks());
    Form().UpdateActionsAndMenus();
  }

  // Presses the keys on the main window and answers the text of the message box they
  // raised, closed with its OK button (nullopt: no box was shown).
  std::optional<QString> PressAndAnswer(Qt::Key key, Qt::KeyboardModifiers modifiers)
  {
    // Shortcuts reach the active window only; a closed box hands activation back late.
    Form().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form()));
    std::optional<QString> shown;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&shown] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible()) return;
      const auto* content = box->findChild<QLabel*>(QStringLiteral("Content"));
      shown = content ? content->text() : QString();
      if (auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("OK"))) ok->click();
    });
    driver.start(10);
    QTest::keyClick(&Form(), key, modifiers);
    return shown;
  }

  std::string Log() const
  {
    std::ifstream in(LogFileName);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The patient opened at the start is still the one open, unsaved, as it was.
  void ExpectPatientIntact()
  {
    TOpenPatients& open = Form().OpenPatients();
    EXPECT_EQ(open.NumberOfPatients(), 1);
    EXPECT_EQ(open.CurrentPatient, patient_);
    EXPECT_EQ(open.Slot(0), patient_);
    EXPECT_EQ(patient_->GetName(), "Ann");
    EXPECT_TRUE(patient_->Dirty);
  }

  TQXPatient* patient_ = nullptr;
  int scriptsRun_ = 0;
};

struct RaiseCase {
  const char* what;
  std::function<void()> raise;
  const char* reported;  // null: reported nowhere
};

TEST_F(ExceptionBarrier, ACommandThatRaisesIsReportedAndTheWindowGoesOnWithItsPatient)
{
  const RaiseCase cases[] = {
      {"an error of the program's own",
       [] { throw EFOpenError("Cannot open file \"skull.mod.txt\"."); },
       "Cannot open file \"skull.mod.txt\"."},
      {"a programming error", [] { throw std::out_of_range("vector::_M_range_check"); },
       "vector::_M_range_check (std::out_of_range)."},
      {"no memory", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"something that is no exception class", [] { throw 42; }, "Unknown error."},
      {"the silent abort", [] { throw EAbort(); }, nullptr},
  };
  for (const RaiseCase& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t linesBefore = ConsoleLines(Form()).size();
    TestShellLinks().onRunPage = [&c](int) { c.raise(); };
    // Ctrl+0 runs the first script.
    const std::optional<QString> shown = PressAndAnswer(Qt::Key_0, Qt::ControlModifier);
    if (!c.reported) {
      EXPECT_FALSE(shown.has_value());
      EXPECT_EQ(ConsoleLines(Form()).size(), linesBefore);
      EXPECT_EQ(Log().find("Operation aborted"), std::string::npos);
    } else {
      EXPECT_EQ(shown, QString::fromUtf8(c.reported));
      ASSERT_EQ(ConsoleLines(Form()).size(), linesBefore + 1);
      EXPECT_EQ(ConsoleLines(Form()).back(), c.reported);
      EXPECT_NE(Log().find(std::string("FAIL: Exception: ") + c.reported), std::string::npos);
    }
    ExpectPatientIntact();
  }

  TestShellLinks().onRunPage = [this](int) { ++scriptsRun_; };
  EXPECT_EQ(PressAndAnswer(Qt::Key_0, Qt::ControlModifier), std::nullopt);
  EXPECT_EQ(scriptsRun_, 1);
}

// F1 reaches its help page through the key's shortcut event, outside any command's frame.
TEST_F(ExceptionBarrier, AnEventHandlerThatRaisesIsReportedAndTheWindowGoesOn)
{
  Form().OpenHelpPage = [](const std::string&) {
    throw std::runtime_error("No web browser is installed.");
  };
  EXPECT_EQ(PressAndAnswer(Qt::Key_F1, Qt::NoModifier),
            QStringLiteral("No web browser is installed."));
  EXPECT_EQ(ConsoleLines(Form()).back(), "No web browser is installed.");
  EXPECT_NE(Log().find("FAIL: Exception: No web browser is installed."), std::string::npos);
  ExpectPatientIntact();

  EXPECT_EQ(PressAndAnswer(Qt::Key_0, Qt::ControlModifier), std::nullopt);
  EXPECT_EQ(scriptsRun_, 1);
}

}  // namespace
