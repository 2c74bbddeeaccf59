#include "stats/pca/shape_pca.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/work_crew.h"
#include "stats/pca/block_products.h"
#include "stats/pca/component_variances.h"

namespace {

// Work below this many values read or products summed runs on the calling thread:
// handing it to the crew's helpers would cost more than it saves.
constexpr size_t kWorkPerRange = 1 << 16;
// A whole pass below this many (a few milliseconds on one core, the scores of a hundred
// specimens of a hundred 3D points) stays on the calling thread too: starting the crew's
// helpers for it costs more than they save once the machine is busy.
constexpr size_t kWorkForCrew = 1 << 24;

// Runs work(first, last) on contiguous ranges of n rows costing rowCost each, shared
// among the crew. The rows of the result tables are allocated by the thread that fills
// them, so that the first touches of their new memory are shared among the cores too.
void ForRowRanges(TWorkCrew& crew, size_t n, size_t rowCost,
                  const std::function<void(size_t, size_t)>& work)
{
  if (n * rowCost < kWorkForCrew) {
    work(0, n);
    return;
  }
  const size_t rowsPerRange = std::max<size_t>(4, kWorkPerRange / std::max<size_t>(rowCost, 1));
  const size_t ranges = (n + rowsPerRange - 1) / rowsPerRange;
  crew.Share(ranges, 1, TShareWatch{}, [&](int32_t, size_t r) {
    work(r * rowsPerRange, std::min(n, (r + 1) * rowsPerRange));
  });
}

// Scores = the centred data times the loadings, four datasets at a time, the datasets
// shared among the crew.
void ComputeScores(TWorkCrew& crew, TShapePCA& pca)
{
  const size_t n = pca.data.size(), m = pca.loadings.size();
  T1DRealVector mean(m, 0.0);
  for (const auto& row : pca.data)
    for (size_t j = 0; j < m; ++j) mean[j] += row[j];
  for (double& v : mean) v /= static_cast<double>(n);
  std::vector<double> loadings(m * m);
  for (size_t j = 0; j < m; ++j) std::copy(pca.loadings[j].begin(), pca.loadings[j].end(), &loadings[j * m]);
  pca.scores.resize(n);
  ForRowRanges(crew, n, m * m, [&](size_t first, size_t last) {
    constexpr size_t kRows = 4;
    std::vector<double> centred(kRows * m), scores(kRows * m);
    for (; first < last; first += kRows) {
      const size_t rows = std::min(kRows, last - first);
      for (size_t r = 0; r < rows; ++r)
        for (size_t j = 0; j < m; ++j) centred[r * m + j] = pca.data[first + r][j] - mean[j];
      std::fill(scores.begin(), scores.end(), 0.0);
      BlockProductAdd({centred.data(), 1, m}, loadings.data(), m, scores.data(), m, rows, m, m);
      for (size_t r = 0; r < rows; ++r)
        pca.scores[first + r].assign(&scores[r * m], &scores[r * m] + m);
    }
  });
}

}  // namespace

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
  pca.data.resize(n);
  TWorkCrew crew;
  ForRowRanges(crew, n, m, [&](size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
      const T1DRealVector& row = table.rows[i + 1];
      pca.data[i].assign(row.begin() + 1 - s, row.begin() + 1 - s + static_cast<std::ptrdiff_t>(m));
    }
  });

  T2DRealArray C;
  if (!CenteredCrossProduct(pca.data, C, &crew)) return false;
  T1DRealVector eigen;
  RequireEigenSuccess(SymmetricEigen(C, eigen, &pca.loadings), "The principal components");

  ComputeScores(crew, pca);
  if (!LongProcessGoOn()) return false;

  pca.VarianceTable.assign(m, T1DRealVector(5, 0.0));
  double total = 0;
  T1DRealVector sums(m, 0.0);
  for (const T1DRealVector& score : pca.scores)
    for (size_t k = 0; k < m; ++k)
      if (!std::isnan(score[k])) sums[k] += score[k] * score[k];
  for (size_t k = 0; k < m; ++k) {
    pca.VarianceTable[k][vcVariance] = sums[k] / static_cast<double>(n - 1);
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
