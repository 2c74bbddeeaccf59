/*
 * Checks the thin plate spline functions against hand-worked kernel values, stored reference
 * results and identities the mathematics guarantees. Most tests follow one path: TPSBuildMatrix
 * turns paired landmarks into weights and a second matrix, then TPSWarpPoint evaluates the spline
 * from the source landmarks and those weights. TPSBendingEnergy instead takes target coordinates
 * with the second matrix. A build result of 0 is asserted first, because a refused build leaves
 * the weights as they were.
 */
#include "math/linalg/thin_plate_spline.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "linalg_fixture.h"

TEST(ThinPlateSpline, KernelsByHand)
{
  // The distance is 5, so the 2D kernel r^2 * ln(r) gives 25 * ln(5).
  EXPECT_NEAR(TPSKernel2D(0, 0, 3, 4), 25 * std::log(5.0), 1e-12);
  EXPECT_EQ(TPSKernel2D(1, 1, 2, 1), 0.0);
  // At distance zero the formula is 0 * ln(0), which is NaN, so callers summing over landmarks
  // must skip a point paired with itself.
  EXPECT_TRUE(std::isnan(TPSKernel2D(2, 3, 2, 3)));
  EXPECT_EQ(TPSKernel3D(0, 0, 0, 2, 3, 6), 7.0);
}

TEST(ThinPlateSpline, WarpMatchesScipyRbfInterpolator)
{
  for (int d : {2, 3}) {
    SCOPED_TRACE(d);
    const std::string prefix = d == 2 ? "tps2_" : "tps3_";
    const T2DRealArray src = LinalgFixture(prefix + "src");
    const T2DRealArray query = LinalgFixture(prefix + "query");
    const T2DRealArray expected = LinalgFixture(prefix + "out");
    T2DRealArray w, l;
    ASSERT_EQ(TPSBuildMatrix(d, src, LinalgFixture(prefix + "dst"), w, l), 0);
    ASSERT_EQ(w.size(), src.size() + d + 1);
    for (size_t i = 0; i < query.size(); ++i) {
      double out[3] = {0, 0, -7};
      TPSWarpPoint(d, query[i][0], query[i][1], d == 3 ? query[i][2] : 0.0, out[0], out[1], out[2],
                   src, w);
      for (int c = 0; c < d; ++c) EXPECT_NEAR(out[c], expected[i][c], 1e-9) << "query " << i;
      if (d == 2) {
        EXPECT_EQ(out[2], -7);  // z untouched in 2D
      }
    }
  }
}

TEST(ThinPlateSpline, LandmarksMapExactlyOntoTheirTargets)
{
  const T2DRealArray src = LinalgFixture("tps2_src");
  const T2DRealArray dst = LinalgFixture("tps2_dst");
  T2DRealArray w, l;
  ASSERT_EQ(TPSBuildMatrix(2, src, dst, w, l), 0);
  for (size_t i = 0; i < src.size(); ++i) {
    // x and y are pure outputs, but z needs a starting value because a 2D warp does not write it.
    double x, y, z = 0;
    TPSWarpPoint(2, src[i][0], src[i][1], 0, x, y, z, src, w);
    EXPECT_NEAR(x, dst[i][0], 1e-10);
    EXPECT_NEAR(y, dst[i][1], 1e-10);
  }
}

TEST(ThinPlateSpline, SimilarityNeedsNoBending)
{
  const T2DRealArray src{{0, 0}, {5, 0}, {1, 4}};
  const double c = std::cos(0.7) * 1.5, s = std::sin(0.7) * 1.5;
  T2DRealArray dst;
  // Rotates by 0.7 rad, scales by 1.5 and shifts by (2, -3); an affine map like this lies wholly
  // in the polynomial part of the spline.
  for (const auto& p : src) dst.push_back({c * p[0] - s * p[1] + 2, s * p[0] + c * p[1] - 3});
  T2DRealArray w, b;
  ASSERT_EQ(TPSBuildMatrix(2, src, dst, w, b), 0);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(w[i][k], 0.0, 1e-12);
  // After the three landmark rows come the constant, the x and the y coefficients, with one column
  // per output coordinate: x' = 2 + c*x - s*y.
  ExpectMatrixNear({w[3], w[4], w[5]}, {{2, -3}, {c, s}, {-s, c}}, 1e-12);
  EXPECT_NEAR(TPSBendingEnergy(dst, b), 0.0, 1e-10);
}

TEST(ThinPlateSpline, BendingEnergyEqualsKernelFormOfTheWeights)
{
  // E = -X^T B X over the coordinates equals sum_c w_c^T K w_c of the spline to X.
  for (int d : {2, 3}) {
    SCOPED_TRACE(d);
    const std::string prefix = d == 2 ? "tps2_" : "tps3_";
    const T2DRealArray src = LinalgFixture(prefix + "src");
    const T2DRealArray dst = LinalgFixture(prefix + "dst");
    T2DRealArray w, b;
    ASSERT_EQ(TPSBuildMatrix(d, src, dst, w, b), 0);
    EXPECT_LE(b[0][0], 0.0);
    const size_t n = src.size();
    double form = 0;
    for (int c = 0; c < d; ++c)
      for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
          if (i == j) continue;
          const double k =
              d == 3 ? TPSKernel3D(src[i][0], src[i][1], src[i][2], src[j][0], src[j][1], src[j][2])
                     : TPSKernel2D(src[i][0], src[i][1], src[j][0], src[j][1]);
          form += w[i][c] * k * w[j][c];
        }
    const double e = TPSBendingEnergy(dst, b);
    EXPECT_GT(std::fabs(e), 1e-6);
    // Magnitudes are compared because the kernel form changes sign with the dimension: it is
    // positive for r^2 * ln(r) and negative for r.
    EXPECT_NEAR(std::fabs(e), std::fabs(form), 1e-9 * std::fabs(form));
  }
}

TEST(ThinPlateSpline, CoincidentLandmarksAreRefused)
{
  const T2DRealArray twice2{{0, 0}, {3, 1}, {3, 1}, {5, 5}};
  const T2DRealArray twice3{{0, 0, 0}, {3, 1, 2}, {3, 1, 2}, {5, 5, 1}};
  for (int d : {2, 3}) {
    T2DRealArray w{{42}}, l;
    EXPECT_EQ(TPSBuildMatrix(d, d == 2 ? twice2 : twice3, d == 2 ? twice2 : twice3, w, l), -2);
    // The marker 42 survives, so a refusal must come before the weights are written.
    EXPECT_EQ(w, (T2DRealArray{{42}}));
  }
  T2DRealArray w, l;
  EXPECT_THROW(TPSBuildMatrix(4, twice2, {}, w, l), std::out_of_range);
  EXPECT_THROW(TPSBuildMatrix(3, twice2, {}, w, l), std::out_of_range);  // rows of 2 values
}

TEST(ThinPlateSpline, CollinearLandmarksGiveTheLeastSquaresSpline)
{
  // The system is singular; the pseudo-inverse must still reproduce an affine target.
  const T2DRealArray src{{0, 0}, {2, 1}, {4, 2}, {7, 3.5}};
  T2DRealArray dst;
  for (const auto& p : src) dst.push_back({2 * p[0] + 1, -p[1] + 3});
  T2DRealArray w, l;
  // All points satisfy y = x/2, so single weights are not unique; only the warped landmarks are
  // compared, such as (4, 2) going to (9, 1).
  ASSERT_EQ(TPSBuildMatrix(2, src, dst, w, l), 0);
  for (size_t i = 0; i < src.size(); ++i) {
    double x, y, z = 0;
    TPSWarpPoint(2, src[i][0], src[i][1], 0, x, y, z, src, w);
    EXPECT_NEAR(x, dst[i][0], 1e-8);
    EXPECT_NEAR(y, dst[i][1], 1e-8);
  }
}
