#include <cmath>

#include <gtest/gtest.h>

#include "document/patient/rad_child.h"

namespace {

TTPSGridRec Grid(int32_t axis, bool square, int32_t linesX, int32_t linesY, int32_t points)
{
  TTPSGridRec g;
  g.squareLines = square;
  g.numOfLinesX = linesX;
  g.numOfLinesY = linesY;
  g.numOfPoints = points;
  g.axis = axis;
  return g;
}

// Reference landmarks spanning the box [0, 100] x [0, 50] x [z0, z1].
T2DRealArray Box(double z0 = 0, double z1 = 0)
{
  return {{0, 0, z0}, {100, 50, z1}, {30, 20, z0}};
}

TEST(TPSGrids, SquareCellsOnAHundredByFiftyBox)
{
  // s = sqrt(5000) = 70.7107, m = 14.1421, S = 84.8528, step = S / 10 = 8.48528;
  // L1 = round(114.142 / 8.485) + 1 = 14, L2 = round(64.142 / 8.485) + 1 = 9.
  const auto geo = BuildTPSGrids({Grid(0, true, 11, 0, 2)}, Box(), 0.2);
  ASSERT_EQ(geo.grids.size(), 1u);
  EXPECT_EQ(geo.grids[0].firstLine, 0);
  EXPECT_EQ(geo.grids[0].endLine, 14 + 9);
  EXPECT_EQ(geo.points.size(), 14u * (8 * 3 + 1) + 9u * (13 * 3 + 1));
  const double step = 8.485281374;
  const double start1 = 50 - 6.5 * step;
  const double start2 = 25 - 4 * step;
  // First line of constant x: its points run up y in thirds of a step.
  const auto first = geo.lines[0];
  EXPECT_EQ(first[1] - first[0] + 1, 8 * 3 + 1);
  EXPECT_NEAR(geo.points[first[0]][0], start1, 1e-6);
  EXPECT_NEAR(geo.points[first[0]][1], start2, 1e-6);
  EXPECT_NEAR(geo.points[first[0] + 1][1], start2 + step / 3, 1e-6);
  EXPECT_NEAR(geo.points[first[1]][1], start2 + 8 * step, 1e-6);
  // Last line of constant x, then the last line of constant y.
  EXPECT_NEAR(geo.points[geo.lines[13][0]][0], start1 + 13 * step, 1e-6);
  const auto last = geo.lines[22];
  EXPECT_EQ(last[1] - last[0] + 1, 13 * 3 + 1);
  EXPECT_NEAR(geo.points[last[0]][1], start2 + 8 * step, 1e-6);
  EXPECT_NEAR(geo.points[last[1]][0], start1 + 13 * step, 1e-6);
  EXPECT_EQ(last[1], static_cast<int32_t>(geo.points.size()) - 1);
}

TEST(TPSGrids, SingleLineCountSpansTheEnlargedExtent)
{
  // Free cells, one line in x: step1 = a = 100 + 14.1421, so two lines at the ends.
  const auto geo = BuildTPSGrids({Grid(0, false, 1, 3, 0)}, Box(), 0.2);
  ASSERT_EQ(geo.lines.size(), 2u + 3u);
  const double m = std::sqrt(5000.0) * 0.2;
  EXPECT_NEAR(geo.points[geo.lines[0][0]][0], 50 - (100 + m) / 2, 1e-9);
  EXPECT_NEAR(geo.points[geo.lines[1][0]][0], 50 + (100 + m) / 2, 1e-9);
  // Three lines of constant y, half of b = 50 + m apart.
  EXPECT_NEAR(geo.points[geo.lines[2][0]][1], 25 - (50 + m) / 2, 1e-9);
  EXPECT_NEAR(geo.points[geo.lines[3][0]][1], 25, 1e-9);
}

TEST(TPSGrids, PlanePositionAndAxes)
{
  struct Case {
    int32_t axis;
    double position;
    int third;  // the coordinate held by the plane
    double expected;
  };
  for (const Case& c : {Case{0, 0.0, 2, 2.0}, Case{0, 1.0, 2, 12.0}, Case{0, 0.25, 2, 4.5},
                        Case{1, 0.0, 1, 0.0}, Case{2, 1.0, 0, 100.0}}) {
    TTPSGridRec g = Grid(c.axis, true, 5, 0, 1);
    g.position = c.position;
    const auto geo = BuildTPSGrids({g}, Box(2, 12), 0.2);
    ASSERT_FALSE(geo.points.empty()) << c.axis;
    for (const auto& p : geo.points)
      ASSERT_DOUBLE_EQ(p[c.third], c.expected) << c.axis << " " << c.position;
  }
}

TEST(TPSGrids, FlatReferencesAndHiddenGrids)
{
  const auto hidden = [] {
    TTPSGridRec g = Grid(0, true, 5, 0, 1);
    g.visible = false;
    return g;
  }();
  // x or y extent 0: only the grids across the flat axis get no lines; a tracing draws
  // none over such a shape.
  const T2DRealArray flatX{{1, 0, 0}, {1, 5, 3}}, flatY{{0, 2, 0}, {4, 2, 3}};
  EXPECT_TRUE(BuildTPSGrids({Grid(0, true, 5, 0, 1)}, flatX, 0.2).lines.empty());
  EXPECT_FALSE(BuildTPSGrids({Grid(2, true, 5, 0, 1)}, flatX, 0.2).lines.empty());
  EXPECT_FALSE(BuildTPSGrids({Grid(1, true, 5, 0, 1)}, flatY, 0.2).lines.empty());
  EXPECT_TRUE(BuildTPSGrids({Grid(2, true, 5, 0, 1)}, flatY, 0.2).lines.empty());
  EXPECT_FALSE(TPSReferenceSpansXAndY(flatX));
  EXPECT_FALSE(TPSReferenceSpansXAndY(flatY));
  EXPECT_FALSE(TPSReferenceSpansXAndY({}));
  EXPECT_TRUE(TPSReferenceSpansXAndY(Box()));
  EXPECT_TRUE(BuildTPSGrids({Grid(0, true, 5, 0, 1)}, {}, 0.2).lines.empty());
  // z extent 0: the X-Z and Y-Z grids get no lines, the X-Y grid keeps its index.
  const auto geo = BuildTPSGrids(
      {Grid(1, true, 5, 0, 1), hidden, Grid(2, true, 5, 0, 1), Grid(0, true, 5, 0, 1)}, Box(), 0.2);
  ASSERT_EQ(geo.grids.size(), 1u);
  EXPECT_EQ(geo.grids[0].gridIndex, 3);
  EXPECT_EQ(geo.grids[0].firstLine, 0);
  EXPECT_EQ(geo.grids[0].endLine, static_cast<int32_t>(geo.lines.size()));
}

// An affine map of the landmarks makes the spline that affine map everywhere.
TEST(TPSGrids, WarpReproducesAnAffineMapScaledByAmount)
{
  const auto affine = [](const std::vector<double>& p) {
    return std::vector<double>{2 * p[0] - 0.5 * p[1] + 3, 0.25 * p[0] + 1.5 * p[1] - 7, p[2]};
  };
  const T2DRealArray init{{0, 0, 0}, {10, 0, 0}, {0, 8, 0}, {9, 7, 0}, {4, 3, 0}};
  T2DRealArray targ;
  for (const auto& p : init) targ.push_back(affine(p));
  const T2DRealArray grid{{-5, -5, 4}, {2.5, 7.5, 4}, {20, 1, 4}};
  for (double amount : {0.0, 0.5, 1.0, 2.0}) {
    T2DRealArray pts = grid;
    ASSERT_EQ(TRadChild::CalculateTPSGrid(2, init, targ, pts, amount), 0);
    for (size_t i = 0; i < grid.size(); ++i) {
      const auto full = affine(grid[i]);
      for (size_t c = 0; c < 2; ++c)
        EXPECT_NEAR(pts[i][c], grid[i][c] + (full[c] - grid[i][c]) * amount, 1e-9) << amount;
      EXPECT_EQ(pts[i][2], 4) << "z stays in 2D";
    }
  }
}

TEST(TPSGrids, WarpInterpolatesTheLandmarksIn2DAnd3D)
{
  const T2DRealArray init{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 10}, {5, 5, 3}};
  const T2DRealArray targ{{1, 0, 0}, {10, 2, 1}, {0, 12, 0}, {9, 9, 12}, {7, 4, 2}};
  for (int32_t dims : {2, 3}) {
    T2DRealArray pts = init;
    ASSERT_EQ(TRadChild::CalculateTPSGrid(dims, init, targ, pts, 1.0), 0);
    for (size_t i = 0; i < init.size(); ++i)
      for (int32_t c = 0; c < 3; ++c)
        EXPECT_NEAR(pts[i][c], c < dims ? targ[i][c] : init[i][c], 1e-9) << dims << " " << i;
  }
}

TEST(TPSGrids, CoincidentLandmarksLeaveThePointsUnwarped)
{
  const T2DRealArray init{{0, 0, 0}, {0, 0, 0}, {5, 1, 0}, {1, 6, 0}};
  const T2DRealArray targ{{1, 0, 0}, {2, 0, 0}, {5, 2, 0}, {1, 7, 0}};
  const T2DRealArray grid{{1, 1, 0}, {3, 3, 0}};
  T2DRealArray pts = grid;
  EXPECT_EQ(TRadChild::CalculateTPSGrid(2, init, targ, pts, 1.0), -1);
  EXPECT_EQ(pts, grid);
}

}  // namespace
