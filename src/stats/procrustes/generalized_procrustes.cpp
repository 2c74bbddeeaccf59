#include "stats/procrustes/generalized_procrustes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"
#include "math/linalg/procrustes.h"

namespace {

T2DRealArray RowAsPoints(const TDatasetTable& t, size_t r)
{
  const size_t d = static_cast<size_t>(t.Dims);
  T2DRealArray points(static_cast<size_t>(t.PointCount), T1DRealVector(d));
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t c = 0; c < d; ++c) points[i][c] = t.rows[r][1 + i * d + c];
  return points;
}

// Runs work for every dataset row, the rows shared among the cores (each row is
// written by one thread only).
void ForEachDatasetRow(TDatasetTable& t, const std::function<void(size_t)>& work)
{
  const size_t n = static_cast<size_t>(t.Count());
  const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), n / 32 + 1);
  std::vector<std::jthread> pool;
  for (size_t part = 0; part < threads; ++part)
    pool.emplace_back([&, part] {
      for (size_t r = 1 + part; r <= n; r += threads) work(r);
    });
}

void MeanOfDatasetRows(TDatasetTable& t)
{
  const size_t n = static_cast<size_t>(t.Count());
  T1DRealVector& mean = t.rows[0];
  std::fill(mean.begin(), mean.end(), 0.0);
  for (size_t r = 1; r <= n; ++r)
    for (size_t j = 0; j < mean.size(); ++j) mean[j] += t.rows[r][j];
  for (double& v : mean) v /= static_cast<double>(n);
}

// Every dataset row becomes c + (x - c) P with P = I - c c^T, c the unit consensus.
void ProjectOrthogonally(TDatasetTable& t)
{
  const int32_t w = t.Width();
  const T1DRealVector& c = t.rows[0];
  for (int32_t r = 1; r <= t.Count(); ++r) {
    T1DRealVector& row = t.rows[static_cast<size_t>(r)];
    double dot = 0;
    for (int32_t j = 1; j <= w; ++j) dot += row[j] * c[j];
    // x P = x - (x . c) c; the row is c + x P.
    for (int32_t j = 1; j <= w; ++j) row[j] = c[j] + row[j] - dot * c[j];
  }
}

}  // namespace

double CenterAndScaleTableRow(TDatasetTable& t, size_t r)
{
  T1DRealVector& row = t.rows[r];
  const size_t d = static_cast<size_t>(t.Dims), n = static_cast<size_t>(t.PointCount);
  for (size_t c = 0; c < d; ++c) {
    double mean = 0;
    for (size_t i = 0; i < n; ++i) mean += row[1 + i * d + c];
    mean /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) row[1 + i * d + c] -= mean;
  }
  double sum = 0;
  for (size_t j = 1; j <= n * d; ++j) sum += row[j] * row[j];
  const double size = std::sqrt(sum);
  if (!(size > 0)) throw EProcrustesInput("A configuration has all its points at one place.");
  const size_t last = row.size() - 1;
  if (row[last] == 0) {
    row[0] = std::log(size);
    row[last] = size;
  }
  for (size_t j = 1; j <= n * d; ++j) row[j] /= size;
  return 1 / size;
}

void FitTableRowToRow(TDatasetTable& t, size_t r, size_t ref)
{
  T2DRealArray a = RowAsPoints(t, ref), b = RowAsPoints(t, r), rotation;
  double sizeA = 0, sizeB = 0;
  ProcrustesFit(a, b, rotation, sizeA, sizeB, 0);
  const size_t d = static_cast<size_t>(t.Dims);
  for (size_t i = 0; i < b.size(); ++i)
    for (size_t c = 0; c < d; ++c) t.rows[r][1 + i * d + c] = b[i][c];
}

void ScaleTableRowByCosRho(TDatasetTable& t, size_t r, size_t ref, bool inverse)
{
  const int32_t w = t.Width();
  double sum = 0;
  for (int32_t j = 1; j <= w; ++j) {
    const double diff = t.rows[r][j] - t.rows[ref][j];
    sum += diff * diff;
  }
  const double rho = 2 * std::asin(std::min(1.0, std::sqrt(sum) / 2));
  const double f = inverse ? 1 / std::cos(rho) : std::cos(rho);
  for (int32_t j = 1; j <= w; ++j) t.rows[r][j] *= f;
}

TProcrustesResult GeneralizedProcrustes(TDatasetTable& t, TProcrustesKind kind,
                                        TTangentProjection projection)
{
  const size_t n = static_cast<size_t>(t.Count());
  if (n < 2) throw EProcrustesInput("A superimposition needs at least two datasets.");
  TProcrustesResult result;
  t.rows[0] = t.rows[1];
  for (size_t r = 0; r <= n; ++r) CenterAndScaleTableRow(t, r);
  const size_t w = static_cast<size_t>(t.Width());
  // The previous consensus is kept at full precision: compared with a rounded copy
  // the change could never fall below the rounding error and the iteration would run
  // to its limit.
  T1DRealVector previous(w);
  do {
    if (!LongProcessGoOn()) {
      result.stopped = true;
      return result;
    }
    for (size_t j = 0; j < w; ++j) previous[j] = t.rows[0][j + 1];
    ForEachDatasetRow(t, [&t, kind](size_t r) {
      FitTableRowToRow(t, r, 0);
      if (kind == TProcrustesKind::Full) ScaleTableRowByCosRho(t, r, 0, false);
    });
    MeanOfDatasetRows(t);
    CenterAndScaleTableRow(t, 0);
    ++result.iterations;
    result.change = 0;
    for (size_t j = 0; j < w; ++j) {
      const double diff = previous[j] - t.rows[0][j + 1];
      result.change += diff * diff;
    }
  } while (result.change >= kProcrustesTolerance && result.iterations < kProcrustesMaxIterations);

  if (projection == TTangentProjection::Orthogonal)
    ProjectOrthogonally(t);
  else if (projection == TTangentProjection::Stereographic)
    for (size_t r = 1; r <= n; ++r) ScaleTableRowByCosRho(t, r, 0, true);
  return result;
}
