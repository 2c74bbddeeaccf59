#include "stats/procrustes/generalized_procrustes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/program/long_process.h"
#include "math/linalg/procrustes.h"

namespace {

// Runs work for every dataset row, the rows shared among the cores (each row is
// written by one thread only). The first exception of any row is raised again here.
void ForEachDatasetRow(TDatasetTable& t, const std::function<void(size_t)>& work)
{
  const size_t n = static_cast<size_t>(t.Count());
  const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), n / 32 + 1);
  std::exception_ptr failure;
  std::mutex failureLock;
  {
    std::vector<std::jthread> pool;
    for (size_t part = 0; part < threads; ++part)
      pool.emplace_back([&, part] {
        try {
          const size_t first = 1 + part * n / threads, last = (part + 1) * n / threads;
          for (size_t r = first; r <= last; ++r) work(r);
        } catch (...) {
          const std::lock_guard lock(failureLock);
          if (!failure) failure = std::current_exception();
        }
      });
  }
  if (failure) std::rethrow_exception(failure);
}

// Row 0 := the mean of the dataset rows, every column summed in row order; the columns
// are shared among the cores.
void MeanOfDatasetRows(TDatasetTable& t)
{
  const size_t n = static_cast<size_t>(t.Count());
  T1DRealVector& mean = t.rows[0];
  const size_t width = mean.size();
  const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), width / 16 + 1);
  std::vector<std::jthread> pool;
  for (size_t part = 0; part < threads; ++part)
    pool.emplace_back([&, part] {
      const size_t first = part * width / threads, last = (part + 1) * width / threads;
      std::fill(mean.begin() + first, mean.begin() + last, 0.0);
      for (size_t r = 1; r <= n; ++r) {
        const double* row = t.rows[r].data();
        for (size_t j = first; j < last; ++j) mean[j] += row[j];
      }
      for (size_t j = first; j < last; ++j) mean[j] /= static_cast<double>(n);
    });
}

// Dataset row r becomes c + (x - c) P with P = I - c c^T, c the unit consensus.
void ProjectRowOrthogonally(TDatasetTable& t, size_t r)
{
  const int32_t w = t.Width();
  const T1DRealVector& c = t.rows[0];
  T1DRealVector& row = t.rows[r];
  double dot = 0;
  for (int32_t j = 1; j <= w; ++j) dot += row[j] * c[j];
  // x P = x - (x . c) c; the row is c + x P.
  for (int32_t j = 1; j <= w; ++j) row[j] = c[j] + row[j] - dot * c[j];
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
  // The steps of ProcrustesFit without its copies: the row is centred and scaled to
  // unit size, the reference is used as it stands (centred, unit size), and the
  // rotation comes from their cross-product matrix.
  const size_t d = static_cast<size_t>(t.Dims), n = static_cast<size_t>(t.PointCount);
  double* b = t.rows[r].data() + 1;
  const double* a = t.rows[ref].data() + 1;
  double centre[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < d; ++c) centre[c] += b[i * d + c];
  for (size_t c = 0; c < d; ++c) centre[c] /= static_cast<double>(n);
  double sum = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < d; ++c) {
      b[i * d + c] -= centre[c];
      sum += b[i * d + c] * b[i * d + c];
    }
  const double size = std::sqrt(sum);
  if (!(size > 0)) return;
  double cross[3][3] = {};
  for (size_t i = 0; i < n; ++i) {
    for (size_t c = 0; c < d; ++c) b[i * d + c] /= size;
    for (size_t p = 0; p < d; ++p)
      for (size_t q = 0; q < d; ++q) cross[p][q] += a[i * d + p] * b[i * d + q];
  }
  T2DRealArray C(d, T1DRealVector(d));
  for (size_t p = 0; p < d; ++p)
    for (size_t q = 0; q < d; ++q) C[p][q] = cross[p][q];
  const T2DRealArray rotation = ProcrustesRotation(std::move(C));
  for (size_t i = 0; i < n; ++i) {
    double moved[3] = {0, 0, 0};
    for (size_t c = 0; c < d; ++c)
      for (size_t q = 0; q < d; ++q) moved[c] += b[i * d + q] * rotation[q][c];
    for (size_t c = 0; c < d; ++c) b[i * d + c] = moved[c];
  }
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
  CenterAndScaleTableRow(t, 0);
  ForEachDatasetRow(t, [&t](size_t r) { CenterAndScaleTableRow(t, r); });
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
    ForEachDatasetRow(t, [&t](size_t r) { ProjectRowOrthogonally(t, r); });
  else if (projection == TTangentProjection::Stereographic)
    ForEachDatasetRow(t, [&t](size_t r) { ScaleTableRowByCosRho(t, r, 0, true); });
  return result;
}
