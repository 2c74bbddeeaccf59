#include "document/construct/fitted_axes.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "construct_fixtures.h"

namespace {

struct BestFitCase {
  std::vector<TXRPoint*> points;
  TXRPoint* P = nullptr;
  std::vector<double> row;
};

// The cases of the numpy reference: count, P, line foot, first axis, normal turned to
// P, projection onto the plane, foot on the normal axis, then the points.
std::vector<BestFitCase> ReferenceCases(TPointPool& pool)
{
  std::vector<BestFitCase> cases;
  for (const auto& row : ReadReferenceRows("best_fits")) {
    BestFitCase c;
    c.row = row;
    c.P = pool.Pt(row, 1);
    for (size_t i = 0; i < static_cast<size_t>(row[0]); ++i)
      c.points.push_back(pool.Pt(row, 19 + 3 * i));
    cases.push_back(std::move(c));
  }
  return cases;
}

TEST(FittedAxes, AverageAndAreaCentroids)
{
  TOutlines o;
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(AverageOfCurvePoints(o.Drawing(gk_Line, {{0, 0, 1}, {4, 0, 2}, {4, 6, 3}}), x, y, z));
  EXPECT_DOUBLE_EQ(x, 8.0 / 3);
  EXPECT_DOUBLE_EQ(y, 2);
  EXPECT_DOUBLE_EQ(z, 2);

  ASSERT_TRUE(AreaCentroid2D(
      o.Drawing(gk_Polygon, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), x, y));
  EXPECT_DOUBLE_EQ(x, 5);
  EXPECT_DOUBLE_EQ(y, 5);
  // An L of a 20 x 10 block (centroid (10, 5)) and a 10 x 10 block (centroid (5, 15)),
  // traced the other way round: (200 * 10 + 100 * 5) / 300 = 25 / 3 in both.
  ASSERT_TRUE(AreaCentroid2D(
      o.Drawing(gk_Line,
                {{0, 0, 0}, {0, 20, 0}, {10, 20, 0}, {10, 10, 0}, {20, 10, 0}, {20, 0, 0}}),
      x, y));
  EXPECT_NEAR(x, 25.0 / 3, 1e-12);
  EXPECT_NEAR(y, 25.0 / 3, 1e-12);
  // A closed curve of eight vertices on a circle: its spline is symmetric about the
  // centre, up to the rounding of the vertices to single precision.
  std::vector<vectord3> ring;
  for (int i = 0; i < 8; ++i)
    ring.push_back({100 + 50 * std::cos(i * std::numbers::pi / 4),
                    200 + 50 * std::sin(i * std::numbers::pi / 4), 0});
  ASSERT_TRUE(AreaCentroid2D(o.Curve(ring, true), x, y));
  EXPECT_NEAR(x, 100, 1e-5);
  EXPECT_NEAR(y, 200, 1e-5);

  EXPECT_FALSE(
      AreaCentroid2D(o.Drawing(gk_Polygon, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {2}), x, y));
  EXPECT_FALSE(AreaCentroid2D(o.Drawing(gk_Line, {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}), x, y));
  EXPECT_FALSE(AreaCentroid2D(o.Drawing(gk_PCAJoinPoints, {}), x, y));
}

TEST(FittedAxes, BestFitLineMatchesSingularVectors)
{
  TPointPool pool;
  for (const BestFitCase& c : ReferenceCases(pool)) {
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(ProjectOnBestFitLine(c.points, c.P, 3, x, y, z));
    EXPECT_NEAR(x, c.row[4], 1e-8);
    EXPECT_NEAR(y, c.row[5], 1e-8);
    EXPECT_NEAR(z, c.row[6], 1e-8);
    EXPECT_FALSE(
        ProjectOnBestFitLine(c.points, c.P, static_cast<int>(c.points.size()) + 1, x, y, z));
  }
  double x, y, z;
  TXRPoint* p = pool.Pt(5, 0);
  EXPECT_FALSE(ProjectOnBestFitLine({pool.Pt(1, 1), nullptr, pool.Invalid(3, 3)}, p, 0, x, y, z));
  EXPECT_FALSE(ProjectOnBestFitLine({pool.Pt(1, 1), pool.Pt(1, 1)}, p, 0, x, y, z));
  EXPECT_FALSE(ProjectOnBestFitLine({pool.Pt(1, 1), pool.Pt(2, 2)}, pool.Invalid(), 0, x, y, z));

  // On a drawing: points on y = 2x; (5, 0) falls at (1, 2).
  TOutlines o;
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}});
  ASSERT_TRUE(ProjectOnBestFitLineOfElement(g, p, 2, x, y, z));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  EXPECT_FALSE(ProjectOnBestFitLineOfElement(g, p, 5, x, y, z));
}

TEST(FittedAxes, BestFitPlaneMatchesSingularVectors)
{
  TPointPool pool;
  for (const BestFitCase& c : ReferenceCases(pool)) {
    for (int mode = 0; mode <= 2; ++mode) {
      vector3 v{};
      ASSERT_TRUE(BestFitPlaneOfPoints(c.points, c.P, mode, v)) << mode;
      const size_t first = mode == 0 ? 10 : mode == 1 ? 13 : 16;
      const double tol = mode == 0 ? 1e-6 : 1e-4;  // single-precision results
      for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], c.row[first + i], tol) << "mode " << mode << " axis " << i;
    }
  }
}

TEST(FittedAxes, BestFitPlaneSmallAndFlatSets)
{
  TPointPool pool;
  vector3 v{};
  TXRPoint* below = pool.Pt(1, 1, -3);
  // Exactly three points: the cross product of the two axes, turned to P's side.
  const std::vector<TXRPoint*> three{pool.Pt(0, 0), pool.Pt(10, 0), pool.Pt(0, 5)};
  ASSERT_TRUE(BestFitPlaneOfPoints(three, below, 0, v));
  EXPECT_NEAR(v[0], 0, 1e-7);
  EXPECT_NEAR(v[1], 0, 1e-7);
  EXPECT_NEAR(v[2], -1, 1e-7);
  // A flat tracing of many points: the normal is the z axis, P projects into z = 0.
  std::vector<TXRPoint*> flat;
  for (int i = 0; i < 9; ++i) flat.push_back(pool.Pt(3 * i, (i * i) % 7, 0));
  TXRPoint* above = pool.Pt(4, 5, 6);
  ASSERT_TRUE(BestFitPlaneOfPoints(flat, above, 0, v));
  EXPECT_NEAR(v[2], 1, 1e-7);
  ASSERT_TRUE(BestFitPlaneOfPoints(flat, nullptr, 0, v));
  EXPECT_NEAR(std::fabs(v[2]), 1, 1e-7);
  ASSERT_TRUE(BestFitPlaneOfPoints(flat, above, 1, v));
  EXPECT_NEAR(v[0], 4, 1e-5);
  EXPECT_NEAR(v[1], 5, 1e-5);
  EXPECT_NEAR(v[2], 0, 1e-5);
  ASSERT_TRUE(BestFitPlaneOfPoints(flat, above, 2, v));
  EXPECT_NEAR(v[2], 6, 1e-5);

  EXPECT_FALSE(BestFitPlaneOfPoints({pool.Pt(0, 0), pool.Pt(1, 1), nullptr}, below, 0, v));
  EXPECT_FALSE(BestFitPlaneOfPoints(flat, nullptr, 1, v));
  EXPECT_FALSE(BestFitPlaneOfPoints(flat, pool.Invalid(), 2, v));
  EXPECT_FALSE(BestFitPlaneOfPoints(flat, above, 3, v));
  EXPECT_FALSE(BestFitPlaneOfPoints({pool.Pt(0, 0), pool.Pt(1, 1), pool.Pt(2, 2), pool.Pt(5, 5)},
                                    above, 0, v));

  // On a drawing lying in the plane z = x.
  TOutlines o;
  TXRGraphic* tilted =
      o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 10}, {10, 10, 10}, {0, 10, 0}, {5, 3, 5}});
  ASSERT_TRUE(BestFitPlaneOfElement(tilted, o.points.Pt(10, 0, 0), 0, v));
  EXPECT_NEAR(v[0], 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(v[1], 0, 1e-6);
  EXPECT_NEAR(v[2], -1 / std::sqrt(2.0), 1e-6);
}

}  // namespace
