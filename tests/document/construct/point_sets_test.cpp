/*
 * Checks averages, the principal axis, rotation, marker positions on a bounding box and the
 * nearest-point search. Some functions take pointer lists, where null and invalid entries are to
 * be skipped, and others take plain coordinate arrays. The tests also pin down what the outputs
 * hold after a failure, which differs between functions: some write zeros, others leave the
 * caller's values alone. Outputs therefore often start at values that a correct result would not
 * have.
 */
#include "document/construct/point_sets.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "construct_fixtures.h"

namespace {

TEST(PointSets, AverageOfValidPoints)
{
  TPointPool p;
  // The nines show that a failed average overwrites its outputs with zeros.
  double x = 9, y = 9, z = 9;
  EXPECT_FALSE(AverageOfValidPoints({nullptr, p.Invalid(5, 5), nullptr}, x, y, z));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  ASSERT_TRUE(
      AverageOfValidPoints({p.Pt(0, 0, 3), nullptr, p.Invalid(100, 100), p.Pt(4, 6, 0)}, x, y, z));
  // The divisor is the number of valid points, 2, not the list length of 4: (0 + 4) / 2.
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 3);
  EXPECT_DOUBLE_EQ(z, 1.5);
}

TEST(PointSets, ArrayCentroids)
{
  double x = 7, y = 7;
  EXPECT_FALSE(ArrayCentroid2D({}, x, y));
  // Unlike AverageOfValidPoints, an empty array leaves the outputs as they were.
  EXPECT_EQ(x, 7);
  ASSERT_TRUE(ArrayCentroid2D({{0, 0}, {3, 0}, {0, 6}}, x, y));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 2);
  vectord3 c{7, 7, 7};
  EXPECT_FALSE(ArrayCentroid3D({}, c));
  EXPECT_EQ(c, (vectord3{7, 7, 7}));
  ASSERT_TRUE(ArrayCentroid3D({{1, 2, 3}, {3, 4, 5}}, c));
  EXPECT_EQ(c, (vectord3{2, 3, 4}));
}

TEST(PointSets, PrincipalAxisMatchesSingularVectors)
{
  for (const auto& row : ReadReferenceRows("best_fits")) {
    // Column 0 holds the number of points, 7 to 9 the reference axis, and the coordinates start at
    // column 19.
    const size_t count = static_cast<size_t>(row[0]);
    TVd3Array pts;
    for (size_t i = 0; i < count; ++i)
      pts.push_back({row[19 + 3 * i], row[20 + 3 * i], row[21 + 3 * i]});
    vectord3 axis{};
    ASSERT_TRUE(PrincipalAxis3D(pts, axis));
    // The sign is free: compare |a . v| with 1.
    const double dot = axis[0] * row[7] + axis[1] * row[8] + axis[2] * row[9];
    EXPECT_NEAR(std::fabs(dot), 1, 1e-9);
    EXPECT_NEAR(std::hypot(axis[0], axis[1], axis[2]), 1, 1e-12);
  }
  vectord3 axis{};
  EXPECT_FALSE(PrincipalAxis3D({{1, 2, 3}}, axis));
  // Coincident points have no spread and so no direction, however many there are.
  EXPECT_FALSE(PrincipalAxis3D({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, axis));
  ASSERT_TRUE(PrincipalAxis3D({{0, 0, 0}, {0, 0, 5}}, axis));
  EXPECT_NEAR(std::fabs(axis[2]), 1, 1e-12);
}

TEST(PointSets, RotatePoint2D)
{
  double x = 1, y = 0;
  RotatePoint2D(x, y, std::numbers::pi / 2, {0, 0});
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  x = 3, y = 2;
  RotatePoint2D(x, y, std::numbers::pi, {1, 1});
  // Relative to the centre (1, 1) the point is (2, 1); a half turn makes it (-2, -1), which is
  // (-1, 0) after adding the centre back.
  EXPECT_NEAR(x, -1, 1e-14);
  EXPECT_NEAR(y, 0, 1e-14);
  x = 0.1, y = 0.2;
  RotatePoint2D(x, y, 0, {5, 5});
  // An exact comparison: subtracting 5 from 0.1 and adding it again would already change the last
  // digits, so a zero angle has to leave the values alone.
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(y, 0.2);
}

TEST(PointSets, BoundingMarkerPositions)
{
  TPointPool p;
  // The invalid point lies outside the box of the other two and would shift the markers if it were
  // counted.
  const std::vector<TXRPoint*> flat{p.Pt(0, 0), nullptr, p.Invalid(-50, 99), p.Pt(10, 20)};
  struct Case {
    int index;
    double x, y;
  };
  // The index counts a 3 x 3 grid along x first: 4 is column 1, row 1, the middle (5, 10) of the
  // box. The indices 9 and -1, outside the grid, give the minimum corner.
  const Case cases2d[] = {{0, 0, 0},  {4, 5, 10}, {8, 10, 20}, {2, 10, 0},
                          {6, 0, 20}, {9, 0, 0},  {-1, 0, 0}};
  for (const Case& c : cases2d) {
    double x = -1, y = -1;
    EXPECT_TRUE(BoundingMarkerPos2D(flat, c.index, x, y)) << c.index;
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
  }

  const std::vector<TXRPoint*> deep{p.Pt(0, 0, 2), p.Pt(10, 20, 6), p.Pt(4, 4, 3)};
  struct Case3 {
    int index;
    double x, y, z;
  };
  // The index is x + 3 * y + 9 * z with steps 0 to 2 per axis: 11 = 2 + 0 + 9 gives maximum x,
  // minimum y and middle z. Outside 0 to 26, the index 27 gives minimum x and y with maximum z,
  // and -3 the minimum corner.
  const Case3 cases3d[] = {{13, 5, 10, 4}, {0, 0, 0, 2},  {26, 10, 20, 6},
                           {11, 10, 0, 4}, {27, 0, 0, 6}, {-3, 0, 0, 2}};
  for (const Case3& c : cases3d) {
    double x = -1, y = -1, z = -1;
    EXPECT_TRUE(BoundingMarkerPos3D(deep, c.index, x, y, z)) << c.index;
    EXPECT_EQ(x, c.x) << c.index;
    EXPECT_EQ(y, c.y) << c.index;
    EXPECT_EQ(z, c.z) << c.index;
  }

  double x = -1, y = -1, z = -1;
  EXPECT_FALSE(BoundingMarkerPos2D({nullptr, p.Invalid()}, 4, x, y));
  // Without a usable point the call fails, and the outputs are set to 0 rather than left at -1.
  EXPECT_EQ(x, 0);
  EXPECT_FALSE(BoundingMarkerPos3D({}, 13, x, y, z));
  EXPECT_EQ(z, 0);
}

// Ties go to the lowest index, and the last argument is returned for an empty list. The final
// check uses 1e300, whose square overflows even a double, and still expects index 0 instead of the
// fallback -1.
TEST(PointSets, NearestPointIndex)
{
  TPointPool p;
  const std::vector<TXRPoint*> list{p.Pt(0, 0), p.Pt(4, 0), p.Pt(2, 2), p.Pt(4, 0), p.Pt(2, -2)};
  EXPECT_EQ(NearestPointIndex(list, p.Pt(3.9, 0.2), -1), 1);  // first of the equal pair
  EXPECT_EQ(NearestPointIndex(list, p.Pt(2, 0), -1), 0);  // all at distance 2: the first
  EXPECT_EQ(NearestPointIndex(list, p.Pt(0, 0, 1), -1), 0);
  EXPECT_EQ(NearestPointIndex({}, p.Pt(0, 0), 7), 7);
  // Distances beyond the range of a Single still find a point.
  EXPECT_EQ(NearestPointIndex({p.Pt(1e300, 0)}, p.Pt(0, 0), -1), 0);
}

}  // namespace
