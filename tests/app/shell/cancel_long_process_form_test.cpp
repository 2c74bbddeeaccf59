#include "app/shell/cancel_long_process_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "framework/program/long_run.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/control_helpers.h"
#include "support/stop_clicker.h"

namespace {

class CancelWindow : public ::testing::Test {
protected:
  void SetUp() override
  {
    CancelLongProcessForm = CreateForm<TCancelLongProcessForm>();
    // Shown at once, so that the user can stop every run.
    CancelLongProcessForm->ShowAfterMs = 0;
  }
  void TearDown() override
  {
    delete CancelLongProcessForm;
    CancelLongProcessForm = nullptr;
  }
};

// The job never pumps events itself: it only asks its progress object, whose steps let the
// click through. Stop ends it within a second; the window cannot be closed meanwhile and
// the results come back through the window.
TEST_F(CancelWindow, StopClickedOnTheShownWindowEndsAJobThatOnlyStepsWithinASecond)
{
  StopClicker user;
  TLongProcessStruct in;
  in.int1 = 7;  // an input the operation reads
  bool stopClearAtStart = false;
  int64_t stoppedAfterMs = -1;
  const TLongProcessStruct out = RunLongProcess(
      [&](TLongProcessStruct& s) {
        stopClearAtStart = !LongProcessStop;
        EXPECT_EQ(s.int1, 7);
        int32_t step = 0;
        QElapsedTimer sinceStart;
        sinceStart.start();
        while (s.gauge->Step(step % 100) && sinceStart.elapsed() < 20000) ++step;
        stoppedAfterMs = user.SinceClick();
        s.int2 = step;
        s.returnType = rtWarning;
      },
      in, {.message = "Smoothing the mesh...", .butCaption = "Stop"});
  ASSERT_TRUE(user.clicked);
  EXPECT_TRUE(user.stayedOpen);
  EXPECT_GE(stoppedAfterMs, 0);
  EXPECT_LT(stoppedAfterMs, 1000);
  EXPECT_TRUE(stopClearAtStart);
  EXPECT_GT(out.int2, 0);
  EXPECT_EQ(out.returnType, rtWarning);
  EXPECT_EQ(out.int1, 7);
  EXPECT_FALSE(LongProcessStop);
  EXPECT_FALSE(CancelLongProcessForm->isVisible());
  EXPECT_EQ(CancelLongProcessForm->MessageLbl->text(), QStringLiteral("Smoothing the mesh..."));
}

// Work off the user-interface thread: the window shows the worker's progress, and Stop
// asks the worker's stop token; the worker ends within a second.
TEST_F(CancelWindow, StopEndsWorkOnAWorkerThreadWithinASecondAndTheWindowShowsItsProgress)
{
  int32_t shownBeforeStop = 0;
  StopClicker user([&shownBeforeStop] {
    shownBeforeStop = CancelLongProcessForm->MyGauge->value();
    return shownBeforeStop > 0;
  });
  std::atomic<bool> onWorker{false};
  const auto uiThread = std::this_thread::get_id();
  int64_t stoppedAfterMs = -1;
  const TLongProcessStruct out = RunLongProcess(
      [&](TLongProcessStruct& s) {
        onWorker = std::this_thread::get_id() != uiThread;
        s.gauge->SetMax(1000);
        int32_t step = 1;
        const auto start = std::chrono::steady_clock::now();
        while (s.gauge->Step(std::min(step, 1000)) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
          ++step;
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        s.int1 = step;
      },
      {}, {.message = "Building the isosurface...", .offThread = true});
  stoppedAfterMs = user.SinceClick();
  ASSERT_TRUE(user.clicked);
  EXPECT_TRUE(onWorker);
  EXPECT_LT(stoppedAfterMs, 1000);
  EXPECT_GT(shownBeforeStop, 0);
  EXPECT_GT(out.int1, 1);
  EXPECT_FALSE(CancelLongProcessForm->isVisible());
}

// While a run goes on, the other windows hold their picture: a repaint asked meanwhile is
// made once the run has ended.
TEST_F(CancelWindow, OtherWindowsHoldTheirPictureUntilTheRunEnds)
{
  QWidget other;
  other.resize(200, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  PaintCounter otherPaints(&other);
  int32_t paintsDuringRun = -1;
  bool heldDuringRun = false;
  const auto run = [&](TLongProcessStruct& s) {
    other.update();
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < 300) s.gauge->Step(1);
    paintsDuringRun = otherPaints.paints;
    heldDuringRun = LongProcessHoldsDisplays();
  };
  // A run that redraws at its own steps lets the others draw meanwhile.
  RunLongProcess(run, {}, {.message = "Working", .butCaption = "Stop", .drawsAsItGoes = true});
  EXPECT_GT(paintsDuringRun, 0);
  EXPECT_FALSE(heldDuringRun);
  otherPaints.paints = 0;
  RunLongProcess(run, {}, {.message = "Working", .butCaption = "Stop"});
  EXPECT_EQ(paintsDuringRun, 0);
  EXPECT_TRUE(heldDuringRun);
  QElapsedTimer wait;
  wait.start();
  while (otherPaints.paints == 0 && wait.elapsed() < 5000) QApplication::processEvents();
  EXPECT_GT(otherPaints.paints, 0);
}

// A run shorter than ShowAfterMs never shows the window; a longer one shows it once that
// time has passed.
TEST_F(CancelWindow, OnlyARunThatLastsShowsTheWindow)
{
  CancelLongProcessForm->ShowAfterMs = 300;
  const auto shownAfter = [](int64_t runMs) {
    int64_t shownAt = -1;
    RunLongProcess(
        [&](TLongProcessStruct& s) {
          QElapsedTimer spent;
          spent.start();
          while (spent.elapsed() < runMs) {
            s.gauge->Step(1);
            if (shownAt < 0 && CancelLongProcessForm->isVisible()) shownAt = spent.elapsed();
          }
        },
        {}, {.message = "Working"});
    return shownAt;
  };
  EXPECT_EQ(shownAfter(100), -1);
  const int64_t shown = shownAfter(800);
  EXPECT_GE(shown, 300);
  EXPECT_LT(shown, 800);
  EXPECT_FALSE(CancelLongProcessForm->isVisible());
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
      {}, {.message = "Working", .butCaption = ""});
  EXPECT_FALSE(cancelShown);
  EXPECT_TRUE(hourglass);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Inside a command's wait cursor: the hourglass until Stop shows, the normal cursor over
// the window with Stop, and the command's wait cursor again when the run is done.
TEST_F(CancelWindow, InsideAWaitCursorStopShowsTheNormalCursor)
{
  const auto shape = [] {
    return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                          : Qt::BlankCursor;
  };
  CancelLongProcessForm->ShowAfterMs = 200;
  const TWaitCursor wait;
  Qt::CursorShape before = Qt::BlankCursor, whileStopShown = Qt::BlankCursor;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        before = shape();
        QElapsedTimer spent;
        spent.start();
        while (!CancelLongProcessForm->isVisible() && spent.elapsed() < 5000) s.gauge->Step(1);
        whileStopShown = shape();
      },
      {}, {.message = "Working"});
  EXPECT_EQ(before, Qt::WaitCursor);
  EXPECT_EQ(whileStopShown, Qt::ArrowCursor);
  EXPECT_EQ(shape(), Qt::WaitCursor);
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
// results the operation left. The same for work on a worker thread.
TEST_F(CancelWindow, AnExceptionOfTheOperationIsReportedOnceTheWindowHasClosed)
{
  for (const bool offThread : {false, true}) {
    SCOPED_TRACE(offThread ? "worker thread" : "user-interface thread");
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
        {}, {.message = "Working", .butCaption = "", .offThread = offThread});
    InstallMainServices(nullptr);
    EXPECT_EQ(shown, QStringLiteral("Not enough vertices to decimate."));
    EXPECT_TRUE(windowGoneAtTheBox);
    EXPECT_EQ(console.lines, std::vector<std::string>{"2:Not enough vertices to decimate."});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(out.int3, 5);
  }
}

TEST_F(CancelWindow, EachRunStartsOnceWithAnEmptyBarAndItsOwnMessage)
{
  std::vector<int32_t> startPositions;
  auto operation = [&](TLongProcessStruct& s) {
    startPositions.push_back(s.gauge->Position());
    s.gauge->Step(60);
    // A start message arriving again during the run (a new activation) starts nothing.
    CancelLongProcessForm->WMRunProcess();
  };
  RunLongProcess(operation, {}, {.message = "First", .butCaption = "Cancel"});
  RunLongProcess(operation, {}, {.message = "Second", .butCaption = "Stop"});
  EXPECT_EQ(startPositions, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(CancelLongProcessForm->MessageLbl->text(), QStringLiteral("Second"));
  EXPECT_EQ(CancelLongProcessForm->CancelBut->text(), QStringLiteral("Stop"));
  EXPECT_EQ(CancelLongProcessForm->windowTitle(), QStringLiteral("Morvane 4"));
}

}  // namespace
