/*
 * Checks curve sampling, interpolation and small number helpers against closed forms and
 * hand-worked values. Each test stands alone; exact comparison is used where the result must be
 * exact, and a tolerance where rounding or approximation enters.
 */
#include "math/geometry/curves.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

TEST(Curves, BezierSamplesTheClosedForm)
{
  TV2Array pts;
  CubicBezierPoints({0, 0}, {0, 1}, {1, 1}, {1, 0}, 11, pts);
  ASSERT_EQ(pts.size(), 11u);
  EXPECT_EQ(pts.front(), (vector2{0, 0}));
  EXPECT_EQ(pts.back(), (vector2{1, 0}));
  // Eleven samples include both ends, so index 5 is t = 0.5.
  EXPECT_FLOAT_EQ(pts[5][0], 0.5f);
  EXPECT_FLOAT_EQ(pts[5][1], 0.75f);
  // t = 0.2: x = 3(0.8)(0.04) + 0.008 = 0.104, y = 3(0.64)(0.2) + 3(0.8)(0.04) = 0.48.
  EXPECT_FLOAT_EQ(pts[2][0], 0.104f);
  EXPECT_FLOAT_EQ(pts[2][1], 0.48f);
  // A count of zero must also clear the points left by the previous call.
  CubicBezierPoints({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0, pts);
  EXPECT_TRUE(pts.empty());
  CubicBezierPoints({3, 4}, {0, 1}, {1, 1}, {1, 0}, 1, pts);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], (vector2{3, 4}));
}

TEST(Curves, SmoothStepAndMinMax)
{
  EXPECT_EQ(SmoothStep(1, 3, 0), 0.0);
  EXPECT_EQ(SmoothStep(1, 3, 4), 1.0);
  EXPECT_EQ(SmoothStep(1, 3, 2), 0.5);
  // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125.
  EXPECT_DOUBLE_EQ(SmoothStep(0, 1, 0.25), 0.15625);
  double mn, mx;
  MinMax3(2, -1, 5, mn, mx);
  EXPECT_EQ(mn, -1);
  EXPECT_EQ(mx, 5);
  MinMax3(7, 7, 7, mn, mx);
  EXPECT_EQ(mn, 7);
  EXPECT_EQ(mx, 7);
}

TEST(Curves, FastInvSqrtIsWithinItsKnownError)
{
  // One Newton step leaves a relative error below 0.18 %.
  for (float x : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 4.0f, 1234.5f, 3e20f}) {
    const double exact = 1.0 / std::sqrt(double(x));
    EXPECT_NEAR(FastInvSqrt(x) / exact, 1.0, 0.0018) << x;
  }
}

TEST(Curves, NiceNumbers)
{
  struct Case {
    double x;
    bool rounding;
    double expected;
  } cases[] = {
      {0.23, true, 0.2}, {0.23, false, 0.5}, {7, true, 10},  {-3, true, 0},   {0, false, 0},
      {140, true, 100},  {140, false, 200},  {4.2, true, 5}, {1.0, false, 1}, {55, false, 100},
  };
  // With rounding 0.23 goes to the near 0.2, without it up to 0.5. The tolerance scales with the
  // expected value, so zero must match exactly.
  for (const auto& c : cases)
    EXPECT_NEAR(NiceNumber(c.x, c.rounding), c.expected, 1e-12 * c.expected) << c.x;
}

TEST(Curves, RadicalInverseFractions)
{
  struct Case {
    int32_t i, b, p, q;
  } cases[] = {{6, 2, 3, 8}, {5, 3, 7, 9}, {0, 2, 0, 1}, {1, 2, 1, 2}, {4, 2, 1, 8}};
  for (const auto& c : cases) {
    int32_t p = -1, q = -1;
    // Digits are mirrored about the point: 6 is 110 in base 2, giving 0.011 = 3/8.
    RadicalInverseFraction(c.i, c.b, p, q);
    EXPECT_EQ(p, c.p);
    EXPECT_EQ(q, c.q);
  }
  int32_t p, q;
  EXPECT_THROW(RadicalInverseFraction(5, 1, p, q), std::invalid_argument);
  EXPECT_THROW(RadicalInverseFraction(-1, 2, p, q), std::invalid_argument);
  // This number has 20 digits in base 3, and 3^20 = 3486784401 does not fit an int32_t
  // denominator.
  EXPECT_THROW(RadicalInverseFraction(2000000000, 3, p, q), std::overflow_error);
}
