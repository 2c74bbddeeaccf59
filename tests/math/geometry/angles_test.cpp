/*
 * Checks angle, wrapping, power-of-two and rotation helpers against hand-worked values, in two
 * tests that share no state. Line angles grow counter-clockwise on a screen whose y points down,
 * while the rotation takes (1, 0) to (0, 1), so the two conventions must not be mixed.
 */
#include "math/geometry/angles.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

using std::numbers::pi;

namespace {

TFloatPoint P(double x, double y)
{
  return {x, y};
}

}  // namespace

TEST(Angles, LinesWrapsAndPowersOfTwo)
{
  // Screen coordinates: y points down, so (0, -1) is straight up.
  struct Case {
    TFloatPoint to;
    double angle;
  };
  for (const Case& c :
       {Case{P(1, 0), 0}, Case{P(0, -1), pi / 2}, Case{P(-1, 0), pi}, Case{P(0, 1), 3 * pi / 2},
        Case{P(1, -1), pi / 4}, Case{P(-1, -1), 3 * pi / 4}, Case{P(-1, 1), 5 * pi / 4},
        Case{P(1, 1), 7 * pi / 4}})
    EXPECT_NEAR(LineAngleFP(P(0, 0), c.to), c.angle, 1e-15) << c.to.x << " " << c.to.y;

  // Negating the sine gives the y-down direction: 90 degrees lands at about (0, -1).
  const auto line = [](double deg) {
    return P(std::cos(DegreesToRadians(deg)), -std::sin(DegreesToRadians(deg)));
  };
  // The result is the first angle minus the second, taken the short way: 350 - 10 = 340 becomes
  // -20.
  EXPECT_NEAR(RadiansToDegrees(AngleBetweenLinesFP(P(0, 0), line(350), P(0, 0), line(10))), -20,
              1e-9);
  EXPECT_NEAR(RadiansToDegrees(AngleBetweenLinesFP(P(0, 0), line(10), P(0, 0), line(350))), 20,
              1e-9);
  EXPECT_NEAR(AngleBetweenLinesFP(P(0, 0), P(-1, 0), P(0, 0), P(1, 0)), pi, 1e-15);

  EXPECT_NEAR(WrapAngle2Pi(-pi / 2), 3 * pi / 2, 1e-15);
  // The range is half-open, so a full turn gives exactly 0.
  EXPECT_EQ(WrapAngle2Pi(2 * pi), 0);
  EXPECT_NEAR(WrapAngle2Pi(7 * pi), pi, 1e-14);
  EXPECT_TRUE(std::isfinite(WrapAngle2Pi(1e300)));

  for (const auto& [n, p] : {std::pair{0, 0},
                             {1, 1},
                             {2, 2},
                             {5, 8},
                             {64, 64},
                             {65, 128},
                             {(1 << 30) - 1, 1 << 30},
                             {1 << 30, 1 << 30}})
    EXPECT_EQ(NextPowerOfTwo(n), p) << n;
}

TEST(Angles, RotateFloatPoints)
{
  TVd2Array pts{{1, 0}, {3, 2}};
  // The list is turned in place, and angle 0 must keep the coordinates exactly, even about (5, 5).
  RotateFloatPoints2D(pts, 0, 5, 5);
  EXPECT_EQ(pts, (TVd2Array{{1, 0}, {3, 2}}));
  RotateFloatPoints2D(pts, pi / 2, 0, 0);
  EXPECT_NEAR(pts[0][0], 0, 1e-15);
  EXPECT_NEAR(pts[0][1], 1, 1e-15);
  // A quarter turn about (2, 1) takes (3, 2) -> offset (1, 1) -> (-1, 1) -> (1, 2);
  // it was at (-2, 3) after the first turn, offset (-4, 2) -> (-2, -4) -> (0, -3).
  RotateFloatPoints2D(pts, pi / 2, 2, 1);
  EXPECT_NEAR(pts[1][0], 0, 1e-14);
  EXPECT_NEAR(pts[1][1], -3, 1e-14);
}
