#include "app/shell/cancel_long_process_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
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

TEST_F(CancelWindow, AnExceptionOfTheOperationIsDiscardedAndItsResultsKept)
{
  const TLongProcessStruct out = RunLongProcess(
      [](TLongProcessStruct& s) {
        s.int3 = 5;
        throw std::runtime_error("out of memory");
      },
      {}, QStringLiteral("Working"), QStringLiteral("Cancel"));
  EXPECT_EQ(out.int3, 5);
  EXPECT_TRUE(LongProcessStop);
  EXPECT_FALSE(CancelLongProcessForm->isVisible());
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
