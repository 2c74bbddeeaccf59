#include "stats/pca/component_variances.h"

#include <algorithm>
#include <vector>

#include "framework/program/long_process.h"
#include "stats/pca/block_products.h"

namespace {

// Rows centred together: small enough for the core's cache with the sums they feed.
constexpr size_t kRowsPerBlock = 128;

// Adds X^T X of the centred rows first..last-1 to the upper triangle of acc (m x m).
void AddCrossProducts(const T2DRealArray& X, const T1DRealVector& mean, size_t first, size_t last,
                      std::vector<double>& acc)
{
  const size_t m = mean.size();
  std::vector<double> block(kRowsPerBlock * m);
  for (size_t start = first; start < last; start += kRowsPerBlock) {
    const size_t rows = std::min(kRowsPerBlock, last - start);
    for (size_t r = 0; r < rows; ++r)
      for (size_t j = 0; j < m; ++j) block[r * m + j] = X[start + r][j] - mean[j];
    // Strips of four rows of the result from the diagonal to the right.
    for (size_t i = 0; i < m; i += 4) {
      const size_t strip = std::min<size_t>(4, m - i);
      BlockProductAdd({block.data() + i, m, 1}, block.data() + i, m, acc.data() + i * m + i, m,
                      strip, m - i, rows);
    }
  }
}

}  // namespace

bool CenteredCrossProduct(const T2DRealArray& X, T2DRealArray& C, TWorkCrew* crew)
{
  const size_t n = X.size(), m = n ? X[0].size() : 0;
  T1DRealVector mean(m, 0.0);
  for (const auto& row : X)
    for (size_t j = 0; j < m; ++j) mean[j] += row[j];
  for (double& v : mean) v /= static_cast<double>(std::max<size_t>(n, 1));

  const size_t helpers = crew ? static_cast<size_t>(crew->Threads()) : 1;
  const size_t parts = std::max<size_t>(1, std::min(helpers, n / kRowsPerBlock + 1));
  // Each part allocates its own sums, so that their first touches run in parallel.
  std::vector<std::vector<double>> sums(parts);
  const auto work = [&](int32_t, size_t part) {
    sums[part].assign(m * m, 0.0);
    AddCrossProducts(X, mean, part * n / parts, (part + 1) * n / parts, sums[part]);
  };
  if (crew)
    crew->Share(parts, 1, TShareWatch{}, work);
  else
    work(0, 0);
  C.assign(m, T1DRealVector(m, 0.0));
  for (const auto& acc : sums)
    for (size_t i = 0; i < m; ++i)
      for (size_t j = i; j < m; ++j) C[i][j] += acc[i * m + j];
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < i; ++j) C[i][j] = C[j][i];
  return LongProcessGoOn();
}
