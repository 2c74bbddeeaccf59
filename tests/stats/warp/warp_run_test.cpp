#include "stats/warp/warp_run.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/elements/movement.h"
#include "framework/program/services.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray.h"
#include "stats/warp/warp_group.h"
#include "stats/warp/warp_scene.h"

namespace {

class ConsoleServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t priority, int32_t) override
  {
    lines.push_back({text, priority});
  }
  std::vector<std::pair<std::string, uint8_t>> lines;
};

class WarpRunTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    InstallMainServices(&console_);
    type_ = MakeWarpTemplate();
    reference_ = MakeWarpDataset(*type_, case_.reference, case_.direction);
    target_ = MakeWarpDataset(*type_, case_.target, case_.direction);
    group_ = static_cast<TXRSlidingGroup*>(type_->FindElement("Group", xrSlidingGroup));
  }
  void TearDown() override { InstallMainServices(nullptr); }

  TWarpTarget Target() { return {target_.get(), reference_.get(), nullptr}; }

  void ExpectAt(const std::vector<vectord3>& want, double tol)
  {
    const std::vector<vectord3> got = PositionsOf(*target_);
    for (size_t i = 0; i < want.size(); ++i)
      for (size_t e = 0; e < 2; ++e) EXPECT_NEAR(got[i][e], want[i][e], tol) << i << "," << e;
  }

  ConsoleServices console_;
  TWarpCase case_ = LoadWarpCase();
  std::unique_ptr<TXRayType> type_;
  std::unique_ptr<TXRay> reference_, target_;
  TXRSlidingGroup* group_ = nullptr;
};

// One full step lands where the closed-form least bending energy along the curve puts the
// points, and reports numpy's energies before and after; Repeat stays there (the curve is
// straight, so the minimum does not move), and projection keeps the points on the line.
TEST_F(WarpRunTest, SlideAndRepeatReachTheClosedFormMinimum)
{
  TWarpRunOptions o;
  o.mode = wxmSlide;
  o.stepSchedule = 0;
  RunWarp(Target(), {group_}, group_, o, {});
  ExpectAt(case_.slid, 1e-5);
  ASSERT_FALSE(console_.lines.empty());
  double e0 = 0, e1 = 0;
  ASSERT_EQ(std::sscanf(console_.lines[0].first.c_str(),
                        "Group: Points relaxed. Bending Energy changed from: %lf to %lf.", &e0, &e1),
            2)
      << console_.lines[0].first;
  EXPECT_NEAR(e0, case_.e0, 1e-9 * case_.e0);
  EXPECT_NEAR(e1, case_.e1, 1e-5 * case_.e0);
  EXPECT_LT(e1, e0 / 40);

  o.mode = wxmRepeat;
  o.repetitions = 6;
  o.stepSchedule = 6;
  std::vector<int32_t> captions;
  TWarpRunHooks hooks;
  hooks.repeatCaption = [&captions](int32_t j) { captions.push_back(j); };
  RunWarp(Target(), {group_}, group_, o, hooks);
  ExpectAt(case_.slid, 1e-5);
  EXPECT_EQ(captions, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(console_.lines.back().first, "Points projected on their sliding curves and surfaces.");
}

// A small step moves the points by that fraction of the way (the energy is quadratic
// along a straight curve): 10 % of the closed-form displacement.
TEST_F(WarpRunTest, AStepScheduleScalesTheMove)
{
  TWarpRunOptions o;
  o.mode = wxmSlide;
  o.stepSchedule = 1;
  RunWarp(Target(), {group_}, group_, o, {});
  std::vector<vectord3> want = case_.target;
  for (size_t i = 0; i < want.size(); ++i)
    for (size_t e = 0; e < 2; ++e) want[i][e] += 0.1 * (case_.slid[i][e] - case_.target[i][e]);
  ExpectAt(want, 1e-5);
}

// A stop (and the solve's cancel) asked before the run leaves the points where they were;
// a stop while a solve runs fails that step and moves nothing; a failed step (a
// template as reference of another name) is reported and ends Repeat after its first
// repetition.
TEST_F(WarpRunTest, StopAndFailureEndTheRun)
{
  std::stop_source stop;
  stop.request_stop();
  TWarpRunHooks hooks;
  hooks.stop = stop.get_token();
  TWarpRunOptions o;
  o.mode = wxmRepeat;
  o.repetitions = 12;
  RunWarp(Target(), {group_}, group_, o, hooks);
  ExpectAt(case_.target, 0);
  EXPECT_TRUE(console_.lines.empty());

  std::stop_source during;
  std::atomic<bool> cancel{false};
  TWarpRunHooks stopping;
  stopping.stop = during.get_token();
  stopping.slide.cancel = &cancel;
  stopping.slide.runSolve = [&](const std::function<void()>& solve) {
    during.request_stop();
    cancel = true;
    solve();
  };
  RunWarp(Target(), {group_}, group_, o, stopping);
  ExpectAt(case_.target, 0);
  ASSERT_EQ(console_.lines.size(), 1u);
  console_.lines.clear();

  // Both the bending-energy and the Procrustes slide (which used to report a failed step
  // as relaxed and go on).
  TXRayType other;
  other.name = "Other";
  for (const int32_t minimize : {0, 1}) {
    SCOPED_TRACE(minimize);
    console_.lines.clear();
    o.minimize = minimize;
    std::vector<int32_t> captions;
    TWarpRunHooks counting;
    counting.repeatCaption = [&captions](int32_t j) { captions.push_back(j); };
    RunWarp({target_.get(), &other, nullptr}, {group_}, group_, o, counting);
    EXPECT_EQ(captions, (std::vector<int32_t>{1}));
    ASSERT_FALSE(console_.lines.empty());
    EXPECT_EQ(console_.lines.front().first, "Error in sliding. No movement applied.");
    EXPECT_EQ(console_.lines.front().second, 2);
    ExpectAt(case_.target, 0);
  }
}

// Randomize & Repeat: the first trial starts from the configuration as it is, so with one
// trial it reaches the closed-form minimum and records one undo step; with several the
// best (the least normalized energy) wins and each trial is reported.
TEST_F(WarpRunTest, RandomizeAndRepeatKeepsTheBestTrial)
{
  std::vector<TRadChild*> kept;
  TWarpRunHooks hooks;
  hooks.keep = [&kept](TMovement& m, TRadChild& r) {
    m.Keep(r);
    kept.push_back(&r);
  };
  hooks.seed = 7;
  TWarpRunOptions o;
  o.mode = wxmRndRepeat;
  o.repetitions = 3;
  o.trials = 1;
  o.stepSchedule = 0;
  RunWarp(Target(), {group_}, group_, o, hooks);
  ExpectAt(case_.slid, 1e-5);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(console_.lines.back().first, "Best Result: 1");

  console_.lines.clear();
  kept.clear();
  o.trials = 4;
  RunWarp(Target(), {group_}, group_, o, hooks);
  int results = 0;
  for (const auto& [text, priority] : console_.lines) results += text.rfind("Result ", 0) == 0;
  EXPECT_EQ(results, 4);
  // Every trial ends at the same minimum; the earliest is kept.
  EXPECT_EQ(console_.lines.back().first, "Best Result: 1");
  ExpectAt(case_.slid, 1e-4);
}

// With "Apply to all groups" each trial after the first randomizes every template group,
// as Randomize does, while only the chosen group slides: here the chosen group holds the
// fixed points only, so the curve point moves in the second trial's dataset just then.
TEST_F(WarpRunTest, RandomizeAndRepeatRandomizesTheGroupsRandomizeWould)
{
  TXRSlidingGroup fixedOnly, curveOnly;
  for (size_t i = 0; i < 4; ++i) fixedOnly.AddPoint(type_->DigPointAt(i));
  const size_t k = size_t(curveOnly.AddPoint(type_->DigPointAt(6)));
  curveOnly.slidingModes[k] = 1;
  curveOnly.slidingCurves[k] = type_->DigSnakeAt(0);
  const vectord3 start = PositionsOf(*target_)[6];
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all);
    std::vector<std::unique_ptr<TXRay>> made;
    TWarpRunHooks hooks;
    hooks.keep = [](TMovement& m, TRadChild& r) { m.Keep(r); };
    hooks.newDataset = [&made, this]() -> TXRay* {
      made.push_back(std::make_unique<TXRay>());
      made.back()->xRType = type_.get();
      made.back()->InitializeType();
      return made.back().get();
    };
    hooks.seed = 11;
    TWarpRunOptions o;
    o.mode = wxmRndRepeat;
    o.repetitions = 1;
    o.trials = 2;
    o.applyToAll = all;
    o.createDatasets = true;
    RunWarp(Target(), {&curveOnly}, &fixedOnly, o, hooks);
    ASSERT_EQ(made.size(), 2u);
    const vectord3 moved = PositionsOf(*made[1])[6];
    EXPECT_EQ(std::hypot(moved[0] - start[0], moved[1] - start[1]) > 1e-6, all);
    EXPECT_EQ(made[1]->Comments, "Randomized result 2");
  }
}

}  // namespace
