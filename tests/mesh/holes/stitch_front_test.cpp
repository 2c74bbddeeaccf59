// The stitch's shrinking loop: the cheapest corner is the first of equal ones in loop order,
// as a scan from the loop's first corner finds it, also after corners went; costs at the
// Double maximum, infinite or NaN are never cut.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/holes/stitch_front.h"

namespace {

TEST(StitchFront, TheCheapestIsTheFirstOfEqualCostsInLoopOrder)
{
  TStitchFront front({10, 11, 12, 13, 14});
  const double costs[] = {3, 1, 2, 1, 5};
  for (int32_t c = 0; c < 5; ++c) front.SetCost(c, costs[c]);
  EXPECT_EQ(front.Cheapest(), 1);
  front.Remove(1);
  EXPECT_EQ(front.Next(0), 2);
  EXPECT_EQ(front.Previous(2), 0);
  EXPECT_EQ(front.Cheapest(), 3);
  front.SetCost(0, 1);  // equal to corner 3's, and earlier in the loop
  EXPECT_EQ(front.Cheapest(), 0);
  front.Remove(0);  // the loop now starts at corner 2
  T1DIntegerArray left;
  front.Remaining(left);
  EXPECT_EQ(left, (T1DIntegerArray{12, 13, 14}));
  EXPECT_EQ(front.Count(), 3);
  EXPECT_EQ(front.Previous(2), 4) << "the loop closes round";
  front.SetCost(3, 2);  // now equal to corner 2's
  EXPECT_EQ(front.Cheapest(), 2);
}

TEST(StitchFront, CornersThatMustNotBeCutAreNeverCheapest)
{
  TStitchFront front({0, 1, 2, 3});
  const double never[] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                          std::nan(""), std::numeric_limits<double>::max()};
  for (int32_t c = 0; c < 4; ++c) front.SetCost(c, never[c]);
  EXPECT_EQ(front.Cheapest(), -1);
  front.SetCost(2, 7);
  EXPECT_EQ(front.Cheapest(), 2);
  front.Remove(2);
  EXPECT_EQ(front.Cheapest(), -1);
}

}  // namespace
