#include "app/shell/cancel_long_process_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"

namespace {

class CancelWindow : public ::testing::Test {
protected:
  void SetUp() override { CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(); }
  void TearDown() override
  {
    delete CancelLongProcessForm;
    CancelLongProcessForm = nullptr;
  }
};

TEST_F(CancelWindow, CancelStopsTheOperationWhichReturnsItsResultsThroughTheWindow)
{
  TLongProcessStruct in;
  in.int1 = 7;  // an input the operation reads
  bool closedWhileRunning = true;
  const TLongProcessStruct out = RunLongProcess(
      [&](TLongProcessStruct& s) {
        EXPECT_FALSE(LongProcessStop);
        EXPECT_EQ(s.int1, 7);
        for (int32_t step = 0; step < 1000000; ++step) {
          ProgressBarStep(s.gauge, step);
          if (step == 3) {
            // The user tries to close the window, then clicks Cancel.
            CancelLongProcessForm->close();
            closedWhileRunning = !CancelLongProcessForm->isVisible();
            QMetaObject::invokeMethod(CancelLongProcessForm->CancelBut, &QPushButton::click,
                                      Qt::QueuedConnection);
          }
          QApplication::processEvents();
          if (LongProcessStop) {
            s.int2 = step;
            s.returnType = rtWarning;
            return;
          }
        }
      },
      in, QStringLiteral("Smoothing the mesh..."), QStringLiteral("Cancel"));
  EXPECT_FALSE(closedWhileRunning);
  EXPECT_EQ(out.int2, 3);
  EXPECT_EQ(out.returnType, rtWarning);
  EXPECT_EQ(out.int1, 7);
  EXPECT_TRUE(LongProcessStop);
  EXPECT_FALSE(CancelLongProcessForm->isVisible());
  EXPECT_EQ(CancelLongProcessForm->MessageLbl->text(), QStringLiteral("Smoothing the mesh..."));
}

TEST_F(CancelWindow, WithoutCancelCaptionTheOperationRunsUnderAnHourglass)
{
  bool cancelShown = true;
  bool hourglass = false;
  RunLongProcess(
      [&](TLongProcessStruct&) {
        cancelShown = CancelLongProcessForm->CancelBut->isVisible();
        hourglass = QApplication::overrideCursor() &&
                    QApplication::overrideCursor()->shape() == Qt::WaitCursor;
      },
      {}, QStringLiteral("Working"), QString());
  EXPECT_FALSE(cancelShown);
  EXPECT_TRUE(hourglass);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class ConsoleServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back(std::to_string(priority) + ":" + text);
  }
  std::vector<std::string> lines;
};

// The operation runs under the hourglass (no Cancel button) and raises: the window
// closes, the hourglass goes, the error is shown and posted, and the command reads the
// results the operation left.
TEST_F(CancelWindow, AnExceptionOfTheOperationIsReportedOnceTheWindowHasClosed)
{
  ConsoleServices console;
  InstallMainServices(&console);
  QString shown;
  bool windowGoneAtTheBox = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == CancelLongProcessForm || !box->isVisible()) return;
    windowGoneAtTheBox = !CancelLongProcessForm->isVisible();
    shown = box->findChild<QLabel*>(QStringLiteral("Content"))->text();
    box->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
  });
  driver.start(10);
  const TLongProcessStruct out = RunLongProcess(
      [](TLongProcessStruct& s) {
        s.int3 = 5;
        throw std::runtime_error("Not enough vertices to decimate.");
      },
      {}, QStringLiteral("Working"), QString());
  InstallMainServices(nullptr);
  EXPECT_EQ(shown, QStringLiteral("Not enough vertices to decimate."));
  EXPECT_TRUE(windowGoneAtTheBox);
  EXPECT_EQ(console.lines, std::vector<std::string>{"2:Not enough vertices to decimate."});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(out.int3, 5);
  EXPECT_TRUE(LongProcessStop);
}

TEST_F(CancelWindow, EachRunStartsOnceWithAnEmptyBarAndItsOwnMessage)
{
  std::vector<int32_t> startPositions;
  auto operation = [&](TLongProcessStruct& s) {
    startPositions.push_back(s.gauge->Position());
    ProgressBarStep(s.gauge, 60);
    // A start message arriving again during the run (a new activation) starts nothing.
    CancelLongProcessForm->WMRunProcess();
  };
  RunLongProcess(operation, {}, QStringLiteral("First"), QStringLiteral("Cancel"));
  RunLongProcess(operation, {}, QStringLiteral("Second"), QStringLiteral("Stop"));
  EXPECT_EQ(startPositions, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(CancelLongProcessForm->MessageLbl->text(), QStringLiteral("Second"));
  EXPECT_EQ(CancelLongProcessForm->CancelBut->text(), QStringLiteral("Stop"));
  EXPECT_EQ(CancelLongProcessForm->windowTitle(), QStringLiteral("Morvane 4"));
}

}  // namespace
