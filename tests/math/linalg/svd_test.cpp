#include "math/linalg/svd.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "linalg_fixture.h"
#include "math/linalg/dense_matrix.h"

namespace {

// Checks A = U*diag(w)*V^T, U^T*U = I on the columns with w > 0, V orthogonal,
// w sorted descending and the sign rule.
void ExpectValidSvd(const T2DRealArray& a, const T2DRealArray& u, const T1DRealVector& w,
                    const T2DRealArray& v, double tol)
{
  const size_t m = a.size(), n = a[0].size();
  ASSERT_EQ(u.size(), m);
  ASSERT_EQ(w.size(), n);
  ASSERT_EQ(v.size(), n);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) {
      double s = 0;
      for (size_t k = 0; k < n; ++k) s += u[i][k] * w[k] * v[j][k];
      EXPECT_NEAR(s, a[i][j], tol);
    }
  for (size_t p = 0; p < n; ++p)
    for (size_t q = 0; q < n; ++q) {
      double vv = 0, uu = 0;
      for (size_t k = 0; k < n; ++k) vv += v[k][p] * v[k][q];
      EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, tol);
      if (w[p] <= tol || w[q] <= tol) continue;
      for (size_t k = 0; k < m; ++k) uu += u[k][p] * u[k][q];
      EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, tol);
    }
  for (size_t k = 0; k + 1 < n; ++k) EXPECT_GE(w[k], w[k + 1]);
  for (size_t k = 0; k < n; ++k) {
    size_t negative = 0;
    for (size_t i = 0; i < m; ++i) negative += u[i][k] < 0;
    for (size_t j = 0; j < n; ++j) negative += v[j][k] < 0;
    EXPECT_LE(negative, (m + n) / 2) << "column " << k;
  }
}

}  // namespace

TEST(RealMatrixSVD, MatchesNumpySingularValues)
{
  for (const char* name : {"svd_tall", "svd_wide", "svd_rankdef"}) {
    SCOPED_TRACE(name);
    const T2DRealArray a = LinalgFixture(name);
    T1DRealVector expected = LinalgFixtureRow(std::string(name) + "_w");
    expected.resize(a[0].size(), 0.0);  // numpy gives min(m, n) values; ours has n
    T2DRealArray u = a, v;
    T1DRealVector w;
    RealMatrixSVD(u, w, v, true);
    for (size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(w[k], expected[k], 1e-12);
    ExpectValidSvd(a, u, w, v, 1e-12);
  }
}

// Products of two entries overflow above about 1e154 and underflow below 1e-154; the
// decomposition must not turn such matrices into NaN or zeros.
TEST(RealMatrixSVD, HugeAndTinyEntriesMatchNumpy)
{
  for (const auto& [name, scale] : {std::pair{"svd_huge", 1e200}, std::pair{"svd_tiny", 1e-200}}) {
    SCOPED_TRACE(name);
    const T2DRealArray a = LinalgFixture(name);
    const T1DRealVector expected = LinalgFixtureRow(std::string(name) + "_w");
    T2DRealArray u = a, v;
    T1DRealVector w;
    RealMatrixSVD(u, w, v, true);
    ASSERT_EQ(w.size(), expected.size());
    for (size_t k = 0; k < w.size(); ++k) EXPECT_NEAR(w[k] / expected[k], 1.0, 1e-12) << k;
    // At unit scale the factors must satisfy every property of a sorted decomposition.
    T2DRealArray unit = a;
    for (auto& row : unit)
      for (double& x : row) x /= scale;
    for (double& x : w) x /= scale;
    ExpectValidSvd(unit, u, w, v, 1e-12);
  }

  // Entries of very different magnitude in one matrix: the largest value is exact and
  // the others are negligible beside it, but nothing becomes NaN.
  const T2DRealArray mixed = LinalgFixture("svd_mixed");
  T2DRealArray u = mixed, v;
  T1DRealVector w;
  RealMatrixSVD(u, w, v, true);
  EXPECT_NEAR(w[0] / LinalgFixtureRow("svd_mixed_w")[0], 1.0, 1e-12);
  for (double x : w) EXPECT_TRUE(std::isfinite(x));
  for (const auto& row : u)
    for (double x : row) EXPECT_TRUE(std::isfinite(x));
}

TEST(RealMatrixSVD, ZeroColumnGivesLastValueZero)
{
  const T2DRealArray a{{1, 0, 2}, {3, 0, 4}, {5, 0, 6}, {7, 0, 8}};
  T2DRealArray u = a, v;
  T1DRealVector w;
  RealMatrixSVD(u, w, v, true);
  EXPECT_EQ(w.back(), 0.0);
  ExpectValidSvd(a, u, w, v, 1e-12);
}

TEST(RealMatrixSVD, UnsortedKeepsBidiagonalPositions)
{
  // A diagonal matrix is already bidiagonal: without sorting each value stays in its
  // own column.
  T2DRealArray u{{1, 0, 0}, {0, 3, 0}, {0, 0, 2}};
  T2DRealArray v;
  T1DRealVector w;
  RealMatrixSVD(u, w, v, false);
  EXPECT_EQ(w, (T1DRealVector{1, 3, 2}));
  T2DRealArray sorted{{1, 0, 0}, {0, 3, 0}, {0, 0, 2}};
  RealMatrixSVD(sorted, w, v, true);
  EXPECT_EQ(w, (T1DRealVector{3, 2, 1}));
}

TEST(RealMatrixSVD, DegenerateShapesDoNotFail)
{
  T2DRealArray zero(3, T1DRealVector(2, 0.0)), v;
  T1DRealVector w;
  RealMatrixSVD(zero, w, v, true);
  EXPECT_EQ(w, (T1DRealVector{0, 0}));
  T2DRealArray withNaN{{1, 2}, {std::nan(""), 3}, {4, 5}};
  RealMatrixSVD(withNaN, w, v, true);  // finishes; the values are simply not numbers
  EXPECT_EQ(w.size(), 2u);
  T2DRealArray empty;
  RealMatrixSVD(empty, w, v, true);
  EXPECT_TRUE(w.empty());
  EXPECT_TRUE(v.empty());
}

TEST(RealMatrixPseudoInverse, MatchesNumpyPinvAndHandCase)
{
  T2DRealArray a = LinalgFixture("pinv_in");
  RealMatrixPseudoInverse(a);
  ExpectMatrixNear(a, LinalgFixture("pinv_out"), 1e-12);

  T2DRealArray d{{2, 0}, {0, 0}};
  RealMatrixPseudoInverse(d);
  EXPECT_EQ(d, (T2DRealArray{{0.5, 0}, {0, 0}}));
}
