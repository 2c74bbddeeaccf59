#include "framework/program/work_crew.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"

namespace {

using Clock = std::chrono::steady_clock;

class WorkCrew : public ::testing::Test {
protected:
  void TearDown() override { LongProcessStop = false; }
};

// Every item is worked exactly once, by a helper whose number is in range, over several
// shares of one crew; a share of one block stays on the calling thread.
TEST_F(WorkCrew, EveryItemIsWorkedOnceOverRepeatedShares)
{
  TWorkCrew crew(4);
  for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}, size_t{4099}}) {
    std::vector<std::atomic<int32_t>> seen(count);
    std::atomic<bool> threadInRange{true};
    EXPECT_TRUE(crew.Share(count, 16, {}, [&](int32_t thread, size_t i) {
      if (thread < 0 || thread >= crew.Threads()) threadInRange = false;
      ++seen[i];
    }));
    EXPECT_TRUE(threadInRange);
    for (size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], 1) << "item " << i << " of " << count;
  }
  std::thread::id worker;
  crew.Share(3, 16, {}, [&](int32_t, size_t) { worker = std::this_thread::get_id(); });
  EXPECT_EQ(worker, std::this_thread::get_id());
}

// A work answering false stops the share: false comes back and later blocks are not taken.
TEST_F(WorkCrew, AWorkAnsweringFalseStopsTheShare)
{
  TWorkCrew crew(3);
  std::atomic<int32_t> worked{0};
  EXPECT_FALSE(crew.Share(100000, 10, {}, [&](int32_t, size_t i) {
    ++worked;
    return i != 50;
  }));
  EXPECT_LT(worked, 100000);
  EXPECT_TRUE(crew.Share(100, 10, {}, [](int32_t, size_t) { return true; }));
}

// An exception of one helper stops the others and reaches the caller; the crew works on.
TEST_F(WorkCrew, AnExceptionOfTheWorkReachesTheCaller)
{
  TWorkCrew crew(4);
  EXPECT_THROW(crew.Share(1000, 1, {},
                          [](int32_t, size_t i) {
                            if (i == 10) throw std::runtime_error("no room");
                          }),
               std::runtime_error);
  std::atomic<int32_t> worked{0};
  EXPECT_TRUE(crew.Share(1000, 1, {}, [&](int32_t, size_t) { ++worked; }));
  EXPECT_EQ(worked, 1000);
}

// Items far longer than a second still stop within one: the calling thread answers Stop
// while the helpers work, and the work reads Stopping between its steps. The bar follows
// the progress the work reports.
TEST_F(WorkCrew, AStopDuringLongItemsEndsTheShareWithinASecond)
{
  TWorkCrew crew(2);
  struct Bar : TProgressGauge {
    int32_t Position() const override { return position; }
    void SetPosition(int32_t p) override { position = p; }
    int32_t Max() const override { return 100; }
    void SetMax(int32_t) override {}
    std::atomic<int32_t> position{0};
  } bar;
  std::atomic<int32_t> steps{0};
  std::jthread stopper([&] {
    while (bar.position < 10) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    LongProcessStop = true;
  });
  const auto start = Clock::now();
  const bool done =
      crew.Share(4, 1, {.asks = true, .gauge = &bar, .progress = [&] { return steps.load(); }},
                 [&](int32_t, size_t) {
                   // 10 s of steps unless stopped
                   for (int32_t k = 0; k < 10000 && !crew.Stopping(); ++k) {
                     ++steps;
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                   }
                 });
  EXPECT_FALSE(done);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_GE(bar.position, 10);
}

}  // namespace
