#include "stats/pca/component_variances.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"
#include "math/linalg/svd.h"

bool CenteredCrossProduct(const T2DRealArray& X, T2DRealArray& C, unsigned threads)
{
  const size_t n = X.size(), m = n ? X[0].size() : 0;
  T1DRealVector mean(m, 0.0);
  for (const auto& row : X)
    for (size_t j = 0; j < m; ++j) mean[j] += row[j];
  for (double& v : mean) v /= static_cast<double>(std::max<size_t>(n, 1));

  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(n / 64 + 1)));
  std::vector<T1DRealVector> parts(threads, T1DRealVector(m * m, 0.0));
  auto work = [&](unsigned part) {
    T1DRealVector& acc = parts[part];
    T1DRealVector centred(m);
    for (size_t r = part; r < n; r += threads) {
      for (size_t j = 0; j < m; ++j) centred[j] = X[r][j] - mean[j];
      for (size_t i = 0; i < m; ++i) {
        const double a = centred[i];
        double* out = &acc[i * m];
        for (size_t j = i; j < m; ++j) out[j] += a * centred[j];
      }
    }
  };
  if (threads == 1) {
    work(0);
  } else {
    std::vector<std::jthread> pool;
    for (unsigned p = 0; p < threads; ++p) pool.emplace_back(work, p);
  }
  C.assign(m, T1DRealVector(m, 0.0));
  for (const auto& acc : parts)
    for (size_t i = 0; i < m; ++i)
      for (size_t j = i; j < m; ++j) C[i][j] += acc[i * m + j];
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < i; ++j) C[i][j] = C[j][i];
  return LongProcessGoOn();
}

void SymmetricEigen(const T2DRealArray& C, T1DRealVector& values, T2DRealArray* vectors)
{
  // For a symmetric positive semi-definite matrix the singular values are the
  // eigenvalues and V holds the eigenvectors.
  T2DRealArray U = C, V;
  RealMatrixSVD(U, values, V, true);
  if (!vectors) return;
  const size_t m = V.size();
  for (size_t k = 0; k < m; ++k) {
    size_t big = 0;
    for (size_t i = 1; i < m; ++i)
      if (std::fabs(V[i][k]) > std::fabs(V[big][k])) big = i;
    if (V[big][k] < 0)
      for (size_t i = 0; i < m; ++i) V[i][k] = -V[i][k];
  }
  *vectors = std::move(V);
}
