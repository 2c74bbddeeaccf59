/*
 * Compares the program's thin-plate spline with numpy's, first at probe points with stored
 * results, then at the nodes of a grid laid out by the program, where the expected values are
 * computed here from numpy's coefficients. The reference file is a bare run of numbers, so the
 * reads must keep its order: count, S, T, W, a, amount, probe count, probes, results.
 */
#include <cmath>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "document/patient/rad_child.h"
#include "document/patient/tps_grids.h"

namespace {

// The spline of tests/tools/stats_warp_reference.py (numpy's solve) evaluated at its probe
// points by numpy, and at the nodes of a laid-out grid from numpy's coefficients.
TEST(TPSGridReference, GridNodesFollowTheNumpySpline)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/stats/warp/tps_grid_case.txt");
  ASSERT_TRUE(in);
  // Counts are read as doubles so that one written with a decimal point does not derail the reads
  // after it.
  double count = 0;
  in >> count;
  const size_t n = size_t(count);
  T2DRealArray S(n, T1DRealVector(3, 0.0)), T(n, T1DRealVector(3, 0.0)), W(n, T1DRealVector(2));
  T2DRealArray a(3, T1DRealVector(2));
  for (T2DRealArray* m : {&S, &T})
    for (auto& row : *m) in >> row[0] >> row[1];
  for (T2DRealArray* m : {&W, &a})
    for (auto& row : *m) in >> row[0] >> row[1];
  double amount = 0, probes = 0;
  in >> amount >> probes;
  T2DRealArray points(size_t(probes), T1DRealVector(3, 0.0)), want(size_t(probes), T1DRealVector(2));
  for (auto& row : points) in >> row[0] >> row[1];
  for (auto& row : want) in >> row[0] >> row[1];
  // A failed read makes all later ones fail too, so this one check covers the whole file.
  ASSERT_TRUE(in);

  // CalculateTPSGrid overwrites the points it is given, so it works on a copy.
  T2DRealArray warped = points;
  ASSERT_EQ(TRadChild::CalculateTPSGrid(2, S, T, warped, amount), 0);
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t e = 0; e < 2; ++e) EXPECT_NEAR(warped[i][e], want[i][e], 1e-9) << i;

  TTPSGridRec grid;
  grid.numOfLinesX = 7;
  grid.numOfPoints = 3;
  TTPSGridGeometry geo = BuildTPSGrids({grid}, S, 0.2);
  // Keeps the node loop below from passing on an empty or tiny grid.
  ASSERT_GT(geo.points.size(), 40u);
  T2DRealArray nodes = geo.points;
  ASSERT_EQ(TRadChild::CalculateTPSGrid(2, S, T, nodes, amount), 0);
  auto spline = [&](const T1DRealVector& p, size_t e) {
    double v = a[0][e] + p[0] * a[1][e] + p[1] * a[2][e];
    for (size_t i = 0; i < n; ++i) {
      const double r = std::hypot(p[0] - S[i][0], p[1] - S[i][1]);
      // At a landmark r is 0 and log(r) is infinite, which would make the product NaN; the term's
      // limit there is 0.
      if (r > 0) v += W[i][e] * r * r * std::log(r);
    }
    return v;
  };
  for (size_t k = 0; k < nodes.size(); ++k)
    for (size_t e = 0; e < 2; ++e) {
      // amount blends between the unwarped node and its spline image: 0 leaves the node in place
      // and 1 moves it fully.
      const double p = geo.points[k][e];
      EXPECT_NEAR(nodes[k][e], p + amount * (spline(geo.points[k], e) - p), 1e-9) << k;
    }
}

}  // namespace
