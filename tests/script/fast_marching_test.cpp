// The fast-marching front over a constant cost approaches the Euclidean distance: it lies
// above it and, away from the diagonal, below the 8-neighbour graph distance (scipy's
// Dijkstra, saved as a fixture), and converges to it as the grid refines; equal outlines match point for point.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

#include "script/fast_marching.h"

namespace {

// The front over an n x n grid of spacing h with cost h per cell.
T2DRealArray Front(int n, double h)
{
  TFastMarchingSC fm;
  fm.F.assign(static_cast<size_t>(n), std::vector<double>(static_cast<size_t>(n), h));
  fm.PrepareFront();
  EXPECT_TRUE(fm.FastMarch([] { return true; }));
  return fm.T;
}

TEST(FastMarching, LiesBetweenEuclideanAndGraphDistance)
{
  std::ifstream in(MORVANE_TEST_DATA "/script/grid_dijkstra.txt");
  ASSERT_TRUE(in);
  const int n = 16;
  const T2DRealArray T = Front(n, 1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      double dijkstra = 0;
      ASSERT_TRUE(in >> dijkstra);
      const double euclid = std::hypot(i, j);
      const double t = T[static_cast<size_t>(i)][static_cast<size_t>(j)];
      EXPECT_GE(t, euclid - 1e-9) << i << "," << j;
      // Nearer an axis than the diagonal the graph's detour is the larger error. Along
      // the diagonal, which the graph follows exactly, the four-neighbour front's
      // first-order error (growing like log n) puts it above the graph by less than a cell.
      if (std::max(i, j) >= 4 && 2 * std::min(i, j) < std::max(i, j)) {
        EXPECT_LE(t, dijkstra + 1e-9) << i << "," << j;
      } else {
        EXPECT_LE(t, dijkstra + 1) << i << "," << j;
      }
    }
  }
  // Off the axes and diagonals the graph overestimates and the front does better.
  EXPECT_LT(T[15][6], 15 + 6 * (std::numbers::sqrt2 - 1));
}

TEST(FastMarching, ConvergesToTheEuclideanDistance)
{
  // The distance to the point (1, 0.5) of the unit square on grids of 17, 33 and 65 cells.
  double previous = 1e9;
  for (int n : {17, 33, 65, 129}) {
    const double h = 2.0 / (n - 1);
    const T2DRealArray T = Front(n, h);
    const double error = std::fabs(T[static_cast<size_t>(n - 1) / 2][static_cast<size_t>(n - 1) / 4] - std::hypot(1, 0.5));
    EXPECT_LT(error, previous) << n;
    previous = error;
  }
  EXPECT_LT(previous, 0.02);
}

TEST(FastMarching, EqualOutlinesMatchAlongTheDiagonal)
{
  TFastMarchingSC fm;
  for (int k = 0; k < 12; ++k) {
    const double a = 2 * std::numbers::pi * k / 12;
    fm.outlineA.push_back({100 * std::cos(a), 60 * std::sin(a), 0});
  }
  fm.outlineB = fm.outlineA;
  fm.Initialize();
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(fm.F[static_cast<size_t>(i)][static_cast<size_t>(i)], 0, 1e-9);
  ASSERT_TRUE(fm.FastMarch([] { return true; }));
  EXPECT_EQ(fm.T[0][0], 0);
  ASSERT_FALSE(fm.geo.empty());
  EXPECT_LE(fm.geo.size(), 24u);
  EXPECT_EQ(fm.geo.front(), (vectori2{11, 11}));
  EXPECT_EQ(fm.geo.back(), (vectori2{0, 0}));
  for (const vectori2& p : fm.geo) EXPECT_EQ(p[0], p[1]);
  EXPECT_GE(fm.SCdistance, 0);
}

// Worked by hand: every histogram holds two single counts, so the shape cost is
// 1 - (120 * shared - 4) / 236 with 0 or 1 bins shared; the normal of the last point
// turns the step back to point 1.
TEST(FastMarching, CostAddsShapeValueAndNormalTerms)
{
  TFastMarchingSC fm;
  fm.outlineA = {{0, 0, 0}, {100, 20, 0.5}, {60, 110, 0}};
  fm.outlineB = {{0, 0, 0.25}, {100, 20, 0}, {-50, 80, 1}};
  fm.Initialize();
  const double one = 120.0 / 236, none = 240.0 / 236;
  const double a01 = std::acos(-2200 / std::sqrt(10400.0 * 9700));  // (20, -100), (90, 40)
  const double a11 = std::acos(11400 / std::sqrt(9700.0 * 26100));  // (90, 40), (60, 150)
  const double a01b = std::acos(-13800 / std::sqrt(10400.0 * 26100));  // (20, -100), (60, 150)
  const double expected[3][3] = {
      {one + 0.5, none + 5 * a01b, none + 2 + 5 * (std::numbers::pi - a01b)},
      {none + 0.5 + 5 * a01, one + 1 + 5 * a11, none + 1 + 5 * (std::numbers::pi - a11)},
      {none + 0.5 + 5 * (std::numbers::pi - a01), none + 5 * (std::numbers::pi - a11),
       none + 2 + 5 * a11}};
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j) EXPECT_NEAR(fm.F[i][j], expected[i][j], 1e-9) << i << "," << j;
}

TEST(FastMarching, DegenerateOutlinesEnd)
{
  TFastMarchingSC fm;
  fm.outlineA = {{0, 0, 0}};  // one point: no normal
  fm.outlineB = {{5, 5, 0}, {5, 5, 0}, {400, 0, 1}};  // a repeated point, one far away
  fm.Initialize();
  ASSERT_TRUE(fm.FastMarch([] { return true; }));
  EXPECT_TRUE(std::isfinite(fm.SCdistance));
  EXPECT_EQ(fm.geo.back(), (vectori2{0, 0}));
  TFastMarchingSC empty;
  EXPECT_THROW(empty.Initialize(), std::invalid_argument);
}

TEST(FastMarching, StopsWhenAsked)
{
  TFastMarchingSC fm;
  fm.F.assign(64, std::vector<double>(64, 1));
  fm.PrepareFront();
  EXPECT_FALSE(fm.FastMarch([] { return false; }));
}

}  // namespace
