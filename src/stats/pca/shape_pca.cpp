#include "stats/pca/shape_pca.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"
#include "stats/pca/component_variances.h"

double TableVariable(const TDatasetTable& table, size_t r, int32_t j, TShapeSpace space)
{
  return table.rows[r][static_cast<size_t>(j + 1 - static_cast<int32_t>(space))];
}

bool ComputeShapePCA(const TDatasetTable& table, TShapeSpace space, TShapePCA& pca)
{
  const size_t n = static_cast<size_t>(table.Count());
  if (n < 2) throw std::invalid_argument("principal components need at least two datasets");
  const int32_t s = static_cast<int32_t>(space);
  const size_t m = static_cast<size_t>(table.Width() + s);
  pca = TShapePCA();
  pca.space = space;
  pca.PCCount = static_cast<int32_t>(std::min(n, m));
  pca.data.assign(n, T1DRealVector(m));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < m; ++j)
      pca.data[i][j] = TableVariable(table, i + 1, static_cast<int32_t>(j), space);

  T2DRealArray C;
  if (!CenteredCrossProduct(pca.data, C, std::max(1u, std::thread::hardware_concurrency())))
    return false;
  T1DRealVector eigen;
  SymmetricEigen(C, eigen, &pca.loadings);

  T1DRealVector mean(m, 0.0);
  for (const auto& row : pca.data)
    for (size_t j = 0; j < m; ++j) mean[j] += row[j];
  for (double& v : mean) v /= static_cast<double>(n);
  pca.scores.assign(n, T1DRealVector(m, 0.0));
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  {
    std::vector<std::jthread> pool;
    for (unsigned part = 0; part < threads; ++part)
      pool.emplace_back([&, part] {
        for (size_t i = part; i < n; i += threads) {
          T1DRealVector& score = pca.scores[i];
          for (size_t j = 0; j < m; ++j) {
            const double centred = pca.data[i][j] - mean[j];
            const double* loading = pca.loadings[j].data();
            for (size_t k = 0; k < m; ++k) score[k] += centred * loading[k];
          }
        }
      });
  }
  if (!LongProcessGoOn()) return false;

  pca.VarianceTable.assign(m, T1DRealVector(5, 0.0));
  double total = 0;
  for (size_t k = 0; k < m; ++k) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
      if (!std::isnan(pca.scores[i][k])) sum += pca.scores[i][k] * pca.scores[i][k];
    pca.VarianceTable[k][vcVariance] = sum / static_cast<double>(n - 1);
    total += pca.VarianceTable[k][vcVariance];
  }
  for (auto& row : pca.VarianceTable) row[vcPercent] = total > 0 ? row[vcVariance] / total * 100 : 0;

  const int32_t w = table.Width();
  for (size_t r = 1; r <= n; ++r) {
    double d2 = 0;
    for (int32_t j = 0; j < w; ++j) {
      const double diff = table.Coord(r, j) - table.Coord(0, j);
      d2 += diff * diff;
    }
    if (space == TShapeSpace::Form) {
      const double diff = table.rows[r][0] - table.rows[0][0];
      d2 += diff * diff;
    }
    pca.SumProcDistances += std::sqrt(d2);
    pca.SumSqProcDistances += d2;
    pca.MeanLnCentroidSize += table.rows[r][0];
  }
  pca.MeanLnCentroidSize /= static_cast<double>(n);
  return true;
}
