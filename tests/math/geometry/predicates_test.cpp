/*
 * Checks the orientation and in-circle predicates, whose signs must be exact even where rounding
 * would hide them, and the triangle crossing test. The arithmetic constants and the expansions,
 * sums of doubles that hold a value without rounding, are tested first. Fixture rows then give the
 * true sign of hard cases for both the ordinary and the Exact forms, and small integer points fix
 * the sign conventions.
 */
#include "math/geometry/predicates.h"

#include <cmath>

#include <gtest/gtest.h>

#include "fixture_lines.h"

namespace {

// Predicates return a magnitude as well, so the fixture comparisons reduce it to -1, 0 or 1. NaN
// would also give 0.
int Sign(double v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

}  // namespace

TEST(Predicates, ConstantsFromTheArithmetic)
{
  ExactInit();
  const TExactConstants& c = ExactConstants();
  EXPECT_EQ(c.epsilon, std::ldexp(1.0, -53));
  // The splitter is 2^27 + 1, which cuts a 53-bit significand into two halves whose products are
  // exact. With e = 2^-53 the bounds below match (3 + 16e)e and (7 + 56e)e.
  EXPECT_EQ(c.splitter, 134217729.0);
  EXPECT_EQ(c.bound2D, 3.3306690738754716e-16);
  EXPECT_EQ(c.bound3D, 7.771561172376103e-16);
}

TEST(Predicates, ExpansionArithmeticIsExact)
{
  T1DDoubleVector h;
  // A sum that cancels completely still has one component, 0.0, so an expansion is not empty.
  EXPECT_EQ(ExpansionSumZeroElim(1, {0.3}, 1, {-0.3}, h), 1);
  EXPECT_EQ(h[0], 0.0);
  const double tiny = std::ldexp(1.0, -60);
  // 1 + 2^-60 does not fit in one double. Components are stored from smallest to largest, so the
  // last one approximates the whole value.
  ASSERT_EQ(ExpansionSumZeroElim(1, {1.0}, 1, {tiny}, h), 2);
  EXPECT_EQ(h[0], tiny);
  EXPECT_EQ(h[1], 1.0);
  // (1 + 2^-52)^2 = 1 + 2^-51 + 2^-104, which needs two components.
  const double u = std::ldexp(1.0, -52);
  const int n = ScaleExpansionZeroElim(2, {u, 1.0}, 1.0 + u, h);
  ASSERT_GE(n, 2);
  EXPECT_EQ(h[n - 1], 1.0 + 2 * u);
  // The lower part may be spread over several components, so their sum is compared and not a
  // single entry.
  double rest = 0;
  for (int i = 0; i < n - 1; ++i) rest += h[i];
  EXPECT_EQ(rest, std::ldexp(1.0, -104));
  EXPECT_EQ(ScaleExpansionZeroElim(2, {u, 1.0}, 0.0, h), 1);
  EXPECT_EQ(h[0], 0.0);
}

TEST(Predicates, HandWorkedOrientations)
{
  // Counterclockwise points give a positive value, twice the triangle's area: 1 for this half unit
  // square.
  EXPECT_EQ(Orient2D({0, 0}, {1, 0}, {0, 1}), 1.0);
  EXPECT_EQ(Orient2D({0, 0}, {0, 1}, {1, 0}), -1.0);
  EXPECT_EQ(Orient2D({0, 0}, {1, 1}, {2, 2}), 0.0);
  // With a, b, c counterclockwise seen from above, a point d above their plane gives a negative
  // value and one below a positive value.
  EXPECT_EQ(Orient3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), -1.0);
  EXPECT_EQ(Orient3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}), 1.0);
  EXPECT_EQ(Orient3D({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 7, 0}), 0.0);
  EXPECT_EQ(Orient3DSign({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), -1);
}

TEST(Predicates, SignsAgreeWithExactRationalArithmetic)
{
  const auto o2 = FixtureRows("geometry_predicates.txt", "o2");
  const auto o3 = FixtureRows("geometry_predicates.txt", "o3");
  ASSERT_FALSE(o2.empty());
  ASSERT_FALSE(o3.empty());
  int naiveWrong = 0;
  for (const auto& r : o2) {
    const vectord2 a{r[0], r[1]}, b{r[2], r[3]}, c{r[4], r[5]};
    const int expected = static_cast<int>(r[6]);
    EXPECT_EQ(Sign(Orient2D(a, b, c)), expected);
    EXPECT_EQ(Sign(Orient2DExact(a, b, c)), expected);
    // Counts the rows where the plain determinant gets the sign wrong.
    naiveWrong += Sign((a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0])) != expected;
  }
  for (const auto& r : o3) {
    const vectord3 a{r[0], r[1], r[2]}, b{r[3], r[4], r[5]}, c{r[6], r[7], r[8]},
        d{r[9], r[10], r[11]};
    const int expected = static_cast<int>(r[12]);
    EXPECT_EQ(Sign(Orient3D(a, b, c, d)), expected);
    EXPECT_EQ(Sign(Orient3DExact(a, b, c, d)), expected);
    EXPECT_EQ(Orient3DSign(a, b, c, d), expected);
    // Same tetrahedron with two points exchanged: the sign flips.
    EXPECT_EQ(Orient3DSign(b, a, c, d), -expected);
  }
  // The fixture is only a test if plain floating point gets some of it wrong.
  EXPECT_GT(naiveWrong, 0);
}

TEST(TriTri, CrossingTouchingCoplanarAndApart)
{
  const vectord3 a0{0, 0, 0}, a1{4, 0, 0}, a2{0, 4, 0};
  // Only a real crossing counts: sharing a plane or touching at a corner is expected to give
  // false.
  struct Case {
    vectord3 b0, b1, b2;
    bool expected;
  } cases[] = {
      {{1, 1, -1}, {1, 1, 1}, {1, 3, 1}, true},  // crosses A
      {{1, 1, 0}, {3, 1, 0}, {1, 3, 0}, false},  // coplanar, overlapping
      {{1, 1, 0}, {1, 1, 1}, {2, 1, 1}, false},  // touches A at one vertex
      {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, false},  // apart
      {{5, 5, -1}, {5, 5, 1}, {6, 5, 1}, false},  // crosses A's plane beside A
      {{-1, 1, -1}, {3, 1, -1}, {1, 1, 2}, true},  // A's edge pierces B and B's edge pierces A
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TriTriIntersectRobust(a0, a1, a2, c.b0, c.b1, c.b2), c.expected);
    // Exchanging the two triangles must not change the answer.
    EXPECT_EQ(TriTriIntersectRobust(c.b0, c.b1, c.b2, a0, a1, a2), c.expected);
  }
}

TEST(Predicates, InCircleSignIsExactNearTheCircle)
{
  const auto rows = FixtureRows("geometry_delaunay.txt", "incircle");
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) {
    const vectord2 a{r[0], r[1]}, b{r[2], r[3]}, c{r[4], r[5]}, d{r[6], r[7]};
    EXPECT_EQ(Sign(InCircle(a, b, c, d)), int(r[8]));
    EXPECT_EQ(Sign(InCircleExact(a, b, c, d)), int(r[8]));
  }
  // Exactly co-circular lattice points; the sign flips with the orientation.
  EXPECT_EQ(InCircle({3, 4}, {-5, 0}, {0, -5}, {4, -3}), 0);
  // For counterclockwise a, b, c the value is positive when d is inside. (1, 1) lies inside the
  // circle of radius 5 and (5, 5) outside it; the middle call lists the points clockwise, which
  // reverses the sign.
  EXPECT_GT(InCircle({5, 0}, {0, 5}, {-5, 0}, {1, 1}), 0);
  EXPECT_LT(InCircle({5, 0}, {-5, 0}, {0, 5}, {1, 1}), 0);
  EXPECT_LT(InCircle({5, 0}, {0, 5}, {-5, 0}, {5, 5}), 0);
}
