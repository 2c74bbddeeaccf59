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

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Once the window shows, its button has been painted and ready() holds, the user clicks
// Stop (a real click on the shown button); sinceClick runs from the click. Gives up after
// ten seconds.
class StopClicker {
public:
  StopClicker(const PaintCounter& painted, std::function<bool()> ready = [] { return true; })
  {
    QObject::connect(&timer_, &QTimer::timeout, [this, &painted, ready] {
      QPushButton* stop = CancelLongProcessForm->CancelBut;
      if (++ticks_ > 1000 || clicked) return timer_.stop();
      if (!CancelLongProcessForm->isVisible() || painted.paints == 0 || !ready()) return;
      // The user tries to close the window first: it stays.
      CancelLongProcessForm->close();
      stayedOpen = CancelLongProcessForm->isVisible();
      clicked = true;
      sinceClick.start();
      QTest::mouseClick(stop, Qt::LeftButton);
    });
    timer_.start(10);
  }
  bool clicked = false;
  bool stayedOpen = false;
  QElapsedTimer sinceClick;

private:
  QTimer timer_;
  int ticks_ = 0;
};

// The job never pumps events itself: it only asks its progress object, whose steps let the
// click through. Stop ends it within a second; the window cannot be closed meanwhile and
// the results come back through the window.
TEST_F(CancelWindow, StopClickedOnTheShownWindowEndsAJobThatOnlyStepsWithinASecond)
{
  PaintCounter painted(CancelLongProcessForm->CancelBut);
  StopClicker user(painted);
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
        stoppedAfterMs = user.clicked ? user.sinceClick.elapsed() : -1;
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
TEST_F(CancelWindow, StopEndsWorkOnAWorkerThreadWhoseProgressTheWindowShows)
{
  PaintCounter painted(CancelLongProcessForm->CancelBut);
  int32_t shownBeforeStop = 0;
  StopClicker user(painted, [&shownBeforeStop] {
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
  stoppedAfterMs = user.sinceClick.elapsed();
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
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        other.update();
        QElapsedTimer spent;
        spent.start();
        while (spent.elapsed() < 300) s.gauge->Step(1);
        paintsDuringRun = otherPaints.paints;
      },
      {}, {.message = "Working", .butCaption = "Stop"});
  EXPECT_EQ(paintsDuringRun, 0);
  QElapsedTimer wait;
  wait.start();
  while (otherPaints.paints == 0 && wait.elapsed() < 5000) QApplication::processEvents();
  EXPECT_GT(otherPaints.paints, 0);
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
