#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "stats/pca/component_variances.h"

namespace {

// Q = H1 H2 H3 of three Householder reflections of fixed vectors: orthogonal, known.
T2DRealArray KnownOrthogonal(size_t n)
{
  T2DRealArray q(n, T1DRealVector(n, 0.0));
  for (size_t i = 0; i < n; ++i) q[i][i] = 1;
  for (int h = 1; h <= 3; ++h) {
    T1DRealVector v(n);
    double vv = 0;
    for (size_t i = 0; i < n; ++i) {
      v[i] = std::sin(h * 1.7 * static_cast<double>(i + 1)) + 0.1 * h;
      vv += v[i] * v[i];
    }
    for (auto& row : q) {  // row <- row (I - 2 v v^T / v^T v)
      double dot = 0;
      for (size_t i = 0; i < n; ++i) dot += row[i] * v[i];
      for (size_t i = 0; i < n; ++i) row[i] -= 2 * dot / vv * v[i];
    }
  }
  return q;
}

}  // namespace

// A = Q diag(l) Q^T with a pair of equal values and a null space: the values come back
// largest first, the vectors are orthonormal eigenvectors with their largest entry
// positive, and those of the distinct values are Q's columns up to sign.
TEST(SymmetricEigen, RecoversAKnownDecomposition)
{
  for (size_t n : {1u, 2u, 7u, 37u}) {
    SCOPED_TRACE(n);
    const T2DRealArray q = KnownOrthogonal(n);
    T1DRealVector lambda(n);
    for (size_t k = 0; k < n; ++k) lambda[k] = k < 2 ? 50.0 - 30 * k : k == 2 ? 20 : k + 4 < n ? 15.0 / k : 0;
    T2DRealArray a(n, T1DRealVector(n, 0.0));
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j)
        for (size_t k = 0; k < n; ++k) a[i][j] += q[i][k] * lambda[k] * q[j][k];
    T1DRealVector values, valuesOnly;
    T2DRealArray v;
    ASSERT_EQ(SymmetricEigen(a, values, &v), TEigenInfo::Success);
    ASSERT_EQ(SymmetricEigen(a, valuesOnly, nullptr), TEigenInfo::Success);
    ASSERT_EQ(values.size(), n);
    for (size_t k = 0; k < n; ++k) {
      EXPECT_NEAR(values[k], lambda[k], 1e-12 * 50);
      EXPECT_NEAR(valuesOnly[k], lambda[k], 1e-12 * 50);
      size_t big = 0;
      for (size_t i = 0; i < n; ++i) {
        double av = 0;
        for (size_t j = 0; j < n; ++j) av += a[i][j] * v[j][k];
        EXPECT_NEAR(av, values[k] * v[i][k], 1e-12 * 50);
        if (std::fabs(v[i][k]) > std::fabs(v[big][k])) big = i;
      }
      EXPECT_GT(v[big][k], 0);
      for (size_t l = 0; l <= k; ++l) {
        double dot = 0;
        for (size_t i = 0; i < n; ++i) dot += v[i][k] * v[i][l];
        EXPECT_NEAR(dot, k == l ? 1 : 0, 1e-13);
      }
      const bool distinct = (k == 0 || lambda[k - 1] != lambda[k]) && (k + 1 == n || lambda[k + 1] != lambda[k]);
      if (!distinct) continue;
      const double sign = v[0][k] * q[0][k] < 0 ? -1 : 1;
      for (size_t i = 0; i < n; ++i) EXPECT_NEAR(v[i][k], sign * q[i][k], 1e-10);
    }
  }
}

// A NaN or an infinity in the matrix is reported, not decomposed; the callers raise the
// reason. Entries near the top and the bottom of the range of numbers give the values of
// the same matrix at ordinary size, scaled.
TEST(SymmetricEigen, ReportsNonFiniteInputAndWorksAtAnyScale)
{
  const T2DRealArray a{{2, 1, 0}, {1, 2, 0}, {0, 0, 5}};  // eigenvalues 5, 3, 1
  T1DRealVector values;
  T2DRealArray vectors;
  for (double bad : {NAN, INFINITY, -INFINITY}) {
    T2DRealArray b = a;
    b[1][2] = b[2][1] = bad;
    EXPECT_EQ(SymmetricEigen(b, values, &vectors), TEigenInfo::InvalidInput) << bad;
    EXPECT_EQ(values, T1DRealVector(3, 0.0));
  }
  for (double scale : {1e300, 1e-300}) {
    T2DRealArray b = a;
    for (auto& row : b)
      for (double& v : row) v *= scale;
    ASSERT_EQ(SymmetricEigen(b, values, &vectors), TEigenInfo::Success) << scale;
    EXPECT_NEAR(values[0] / scale, 5, 1e-13);
    EXPECT_NEAR(values[1] / scale, 3, 1e-13);
    EXPECT_NEAR(values[2] / scale, 1, 1e-13);
    EXPECT_NEAR(std::fabs(vectors[0][1]), std::sqrt(0.5), 1e-13);
  }

  // A matrix that needs sweeps does not converge within none, or within one; the default
  // limit converges it. A diagonal one needs none.
  const T2DRealArray c{{4, 1, 0.5, 0.2}, {1, 3, 0.3, 0.1}, {0.5, 0.3, 2, 0.7}, {0.2, 0.1, 0.7, 1}};
  EXPECT_EQ(SymmetricEigen(c, values, &vectors, 0), TEigenInfo::NoConvergence);
  EXPECT_EQ(SymmetricEigen(c, values, nullptr, 1), TEigenInfo::NoConvergence);
  EXPECT_EQ(SymmetricEigen(c, values, &vectors), TEigenInfo::Success);
  EXPECT_EQ(SymmetricEigen(T2DRealArray{{3, 0}, {0, 1}}, values, &vectors, 0), TEigenInfo::Success);

  EXPECT_NO_THROW(RequireEigenSuccess(TEigenInfo::Success, "The components"));
  const std::pair<TEigenInfo, const char*> failures[] = {
      {TEigenInfo::InvalidInput,
       "The components could not be computed: the data hold a value that is not a finite number."},
      {TEigenInfo::NoConvergence,
       "The components could not be computed: the eigenvalues did not converge."}};
  for (const auto& [info, text] : failures) {
    try {
      RequireEigenSuccess(info, "The components");
      ADD_FAILURE() << text;
    } catch (const EEigenFailure& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
}

// The blocked, shared cross product equals the sums of its definition on sizes that
// leave partial tiles and blocks, without a crew and on crews of one and several helpers.
TEST(CenteredCrossProduct, EqualsItsDefinition)
{
  std::mt19937 random(64);
  std::normal_distribution<double> normal(3, 2);
  for (const auto& [rows, cols] : {std::pair<size_t, size_t>{5, 9}, {130, 13}, {301, 37}}) {
    T2DRealArray x(rows, T1DRealVector(cols));
    for (auto& row : x)
      for (double& v : row) v = normal(random);
    T1DRealVector mean(cols, 0.0);
    for (const auto& row : x)
      for (size_t j = 0; j < cols; ++j) mean[j] += row[j] / static_cast<double>(rows);
    for (int32_t threads : {0, 1, 3}) {  // 0: no crew
      SCOPED_TRACE(testing::Message() << rows << " x " << cols << ", threads " << threads);
      TWorkCrew crew(threads);
      T2DRealArray c;
      ASSERT_TRUE(CenteredCrossProduct(x, c, threads > 0 ? &crew : nullptr));
      ASSERT_EQ(c.size(), cols);
      for (size_t i = 0; i < cols; ++i)
        for (size_t j = 0; j < cols; ++j) {
          double sum = 0;
          for (const auto& row : x) sum += (row[i] - mean[i]) * (row[j] - mean[j]);
          EXPECT_NEAR(c[i][j], sum, 1e-11 * rows);
        }
    }
  }
}
