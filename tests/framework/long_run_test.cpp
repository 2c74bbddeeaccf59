#include "framework/program/long_run.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "framework/program/long_worker.h"
#include "framework/program/progress_gauge.h"
#include "framework/program/services.h"
#include "support/recording_gauge.h"

namespace {

class ConsoleServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override
  {
    lines.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t) override
  {
    captions.push_back(caption);
    return &gauge;
  }
  std::vector<std::string> lines;
  std::vector<std::thread::id> threads;
  std::vector<std::string> captions;
  TRecordingGauge gauge{0, 100};
};

// Work held for the end of a run is done at once only when no run is under way.
bool NoRunUnderWay()
{
  bool done = false;
  WhenLongRunEnds([&done] { done = true; });
  return done;
}

class LongRun : public ::testing::Test {
protected:
  void SetUp() override { InstallMainServices(&services_); }
  void TearDown() override
  {
    InstallMainServices(nullptr);
    LongProcessStop = false;
  }
  ConsoleServices services_;
};

// Without a window the run steps the status bar's gauge; a stop asked before it starts
// does not reach it, and one asked during it ends the loop and is cleared afterwards, so
// work started later is not stopped.
TEST_F(LongRun, WithoutWindowTheOperationStepsTheStatusGaugeAndAStopEndsOnlyItsRun)
{
  LongProcessStop = true;
  TLongProcessStruct in;
  in.int1 = 40;
  const TLongProcessStruct out = RunLongProcess(
      [](TLongProcessStruct& s) {
        int32_t step = 0;
        while (LongProcessStep(s.gauge, step)) {
          if (++step == s.int1) LongProcessStop = true;
        }
        s.int2 = step;
      },
      in, {.message = " Filtering... "});
  EXPECT_EQ(out.int2, 40);
  EXPECT_EQ(out.gauge, nullptr);
  EXPECT_EQ(services_.captions, std::vector<std::string>{" Filtering... "});
  EXPECT_EQ(services_.gauge.position, 40);
  EXPECT_FALSE(LongProcessStop);
  EXPECT_TRUE(LongProcessGoOn());
  EXPECT_TRUE(NoRunUnderWay());
}

// A run asked inside a run is part of it: it steps the same bar, and what the window layer
// holds for the end of the run waits for the outer run.
TEST_F(LongRun, ARunInsideARunSharesItsBarAndHeldWorkWaitsForTheOuterEnd)
{
  std::vector<std::string> order;
  TProgressGauge* inner = nullptr;
  TProgressGauge* outer = nullptr;
  RunLongProcess(
      [&](TLongProcessStruct& s) {
        outer = s.gauge;
        WhenLongRunEnds([&] { order.push_back("held"); });
        RunLongProcess([&](TLongProcessStruct& t) { inner = t.gauge; }, {}, {.message = "inner"});
        order.push_back("outer done");
      },
      {}, {.message = "outer"});
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(inner, outer);
  EXPECT_EQ(order, (std::vector<std::string>{"outer done", "held"}));
  WhenLongRunEnds([&] { order.push_back("now"); });
  EXPECT_EQ(order.back(), "now");
}

// A gauge scope opened inside a run is the run's bar, its caption the run's message; the
// status bar's gauge is left alone.
TEST_F(LongRun, AGaugeScopeInsideARunIsTheRunsBarAndMessage)
{
  TRecordingGauge bar{0, 100};
  std::vector<std::string> messages;
  TProgressGauge* scoped = nullptr;
  {
    TLongRunFrame frame(&bar, {});
    frame.SetShowMessage([&messages](const std::string& m) { messages.push_back(m); });
    const TGaugeScope gauge(" Voxelizing: Mesh 1... ", 100);
    scoped = gauge.Bar();
  }
  EXPECT_EQ(scoped, &bar);
  EXPECT_EQ(bar.max, 100);
  EXPECT_EQ(messages, std::vector<std::string>{" Voxelizing: Mesh 1... "});
  EXPECT_TRUE(services_.captions.empty());
}

TEST_F(LongRun, WithoutWindowAnExceptionOfTheOperationReachesTheCaller)
{
  EXPECT_THROW(RunLongProcess([](TLongProcessStruct&) { throw std::runtime_error("no memory"); },
                              {}, {.message = "x"}),
               std::runtime_error);
  EXPECT_TRUE(NoRunUnderWay());
}

// Off the calling thread: the operation sees the worker's gauge, its console lines reach
// the console on the calling thread in order once it ends, and the block comes back.
TEST_F(LongRun, OffThreadWorkPostsItsConsoleLinesOnTheCallingThreadWhenItEnds)
{
  std::thread::id worker;
  const TLongProcessStruct out = RunLongProcess(
      [&](TLongProcessStruct& s) {
        worker = std::this_thread::get_id();
        MainServices().PostToConsole("first", 0, -1);
        s.gauge->Step(7);
        MainServices().PostToConsole("second", 0, -1);
        s.int3 = s.gauge->Position();
      },
      {}, {.message = "x", .offThread = true});
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(out.int3, 7);
  EXPECT_EQ(services_.lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(services_.threads,
            (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

// The worker stops when its stop token is asked; its lines are posted, its block and its
// exception kept.
TEST_F(LongRun, AWorkerStopsOnRequestAndKeepsItsLinesBlockAndException)
{
  const TLongRunFrame frame(nullptr, {});
  TLongWorker worker(
      [](TLongProcessStruct& s) {
        int32_t steps = 0;
        while (s.gauge->Step(steps)) ++steps;
        MainServices().PostToConsole("stopped after " + std::string(steps > 0 ? "steps" : "none"),
                                     0, -1);
        s.int1 = steps;
        throw std::runtime_error("stopped");
      },
      {});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(worker.Done());
  EXPECT_FALSE(LongProcessStop);
  worker.RequestStop();
  const auto asked = std::chrono::steady_clock::now();
  const TLongProcessStruct out = worker.Finish();
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  EXPECT_GT(out.int1, 0);
  ASSERT_TRUE(worker.Error());
  EXPECT_THROW(std::rethrow_exception(worker.Error()), std::runtime_error);
  EXPECT_EQ(services_.lines, std::vector<std::string>{"stopped after steps"});
}

// Steps let events through on the run's own thread at most every ~50 ms, and at once on the
// first step so that the window is drawn before the work.
TEST_F(LongRun, StepsLetEventsThroughAtMostEveryFiftyMilliseconds)
{
  int32_t pumps = 0;
  const auto start = std::chrono::steady_clock::now();
  {
    const TLongRunFrame frame(nullptr, [&pumps] { ++pumps; });
    EXPECT_TRUE(LongProcessStep(nullptr, 0));
    EXPECT_EQ(pumps, 1);
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300))
      LongProcessStep(nullptr, 1);
    // Another thread's steps never pump this thread's events.
    std::thread([] { LongProcessStep(nullptr, 2); }).join();
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_GE(pumps, 2);
  EXPECT_LE(pumps, ms / 50 + 1);
}

// The tick count comes from the system clock; a call in a run lets its events through.
TEST_F(LongRun, KeepingTheWindowResponsiveReadsTheClockAndLetsTheRunsEventsThrough)
{
  int32_t pumps = 0;
  const TLongRunFrame frame(nullptr, [&pumps] { ++pumps; });
  KeepUIResponsive();
  EXPECT_EQ(pumps, 1);
  auto clockMs = [] {
    return static_cast<int32_t>(
        static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count()));
  };
  int32_t before = 0, tick = 0, after = 1;
  for (int attempt = 0; attempt < 100 && before != after; ++attempt) {
    before = clockMs();
    tick = KeepUIResponsive();
    after = clockMs();
  }
  ASSERT_EQ(before, after) << "the clock never held still for one call";
  EXPECT_EQ(tick, before);
}

}  // namespace
