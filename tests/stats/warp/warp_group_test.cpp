/*
 * Checks the helpers around a sliding run: the step fraction of each repetition, the choice of the
 * best trial, and the order in which a group's points are handed to projection and to sliding. The
 * last test builds a small template in memory, with group order deliberately different from
 * template order so that the two cannot be confused.
 */
#include "stats/warp/warp_group.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "document/tracing/xray_type.h"

namespace {

// The step schedules, each against its closed form at the repetitions that show it.
TEST(WarpGroup, StepSchedules)
{
  struct TCase {
    int32_t schedule, n;
    std::vector<double> fractions;
  };
  const double last = 0.95 * std::exp(-4.0) + 0.05;
  // Schedules 3 and 4 drop to 0.1 after a half and a third of the repetitions. Schedule 5 falls
  // linearly from 1 to 0.05, and 6 follows 0.95 exp(-4 (j - 1) / (n - 1)) + 0.05. With n = 1 that
  // quotient would be 0 / 0, so a full step is expected; the unknown schedule 9 gives full steps
  // too.
  const TCase cases[] = {
      {0, 3, {1, 1, 1}},
      {1, 2, {0.1, 0.1}},
      {2, 2, {0.05, 0.05}},
      {3, 6, {1, 1, 1, 0.1, 0.1, 0.1}},
      {4, 6, {1, 1, 0.1, 0.1, 0.1, 0.1}},
      {5, 3, {1, 1 - 0.95 / 2, 0.05}},
      {5, 1, {1}},
      {6, 6, {1, 0.95 * std::exp(-0.8) + 0.05, 0.95 * std::exp(-1.6) + 0.05,
              0.95 * std::exp(-2.4) + 0.05, 0.95 * std::exp(-3.2) + 0.05, last}},
      {6, 1, {1}},
      {9, 2, {1, 1}},
  };
  for (const TCase& c : cases)
    for (int32_t j = 1; j <= c.n; ++j)
      EXPECT_NEAR(SlidingStepFraction(c.schedule, j, c.n), c.fractions[size_t(j - 1)], 1e-15)
          << "schedule " << c.schedule << " j " << j;
}

// Ties keep the earlier trial; values that are not numbers are never the best.
TEST(WarpGroup, BestTrial)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(BestTrial({}), -1);
  EXPECT_EQ(BestTrial({3, 1, 2, 1}), 1);
  EXPECT_EQ(BestTrial({nan, 5, nan}), 1);
  EXPECT_EQ(BestTrial({nan}), -1);
  // A lone value equal to the float maximum does not win either: a trial has to lie below it to be
  // chosen.
  EXPECT_EQ(BestTrial({std::numeric_limits<float>::max()}), -1);
}

// Group order for projection; Fixed, Curve, Surface, Free for sliding, ignored members out.
TEST(WarpGroup, ConfigurationsInGroupAndTypeOrder)
{
  TXRayType t;
  for (int i = 0; i < 6; ++i) t.AddElement("P" + std::to_string(i), xrDigPoint);
  t.AddElement("C", xrDigSnake);
  t.AddElement("G", xrSlidingGroup);
  auto& g = *static_cast<TXRSlidingGroup*>(t.FindElement("G", xrSlidingGroup));
  for (size_t i : {5, 3, 1, 0, 2}) g.AddPoint(t.DigPointAt(i));
  // Modes and curves go by position in the group, not by template index: point 5 is free, 3 on a
  // curve, 1 ignored, 0 fixed and 2 on a surface. P4 is not in the group.
  g.slidingModes = {3, 1, 4, 0, 2};
  g.slidingCurves[1] = t.DigSnakeAt(0);
  const TSlidingArrays all = GroupConfiguration(g, t);
  EXPECT_EQ(all.landmarks, (T1DIntegerArray{5, 3, 1, 0, 2}));
  EXPECT_EQ(all.slidingAr, (T1DIntegerArray{3, 1, 4, 0, 2}));
  const TSlidingArrays ordered = SlidingArraysOf(g, t);
  EXPECT_EQ(ordered.landmarks, (T1DIntegerArray{0, 3, 2, 5}));
  EXPECT_EQ(ordered.slidingAr, (T1DIntegerArray{0, 1, 2, 3}));
  EXPECT_EQ(ordered.slidingObjAr[1], t.DigSnakeAt(0));
  T1DIntegerArray fixedPts, affected;
  SplitFixedAffected(g, t, fixedPts, affected);
  EXPECT_EQ(fixedPts, (T1DIntegerArray{0}));
  // The ignored point 1 is left out of the sliding arrays but still counts as affected here, and
  // group order is kept.
  EXPECT_EQ(affected, (T1DIntegerArray{5, 3, 1, 2}));
}

}  // namespace
