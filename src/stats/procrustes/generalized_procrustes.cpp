#include "stats/procrustes/generalized_procrustes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/work_crew.h"
#include "framework/text/format_settings.h"
#include "math/linalg/procrustes.h"

namespace {

// Work below this many coordinates runs on the calling thread: handing it to the crew's
// helpers would cost more than it saves (about a quarter of a millisecond of fits).
constexpr size_t kCoordinatesPerBlock = 1 << 15;

// Runs work for every dataset row, blocks of rows shared among the crew (each row is
// written by one thread only). The first exception of any row is raised again here.
void ForEachDatasetRow(TWorkCrew& crew, const TDatasetTable& t,
                       const std::function<void(size_t)>& work)
{
  const size_t rowsPerBlock =
      std::max<size_t>(1, kCoordinatesPerBlock / static_cast<size_t>(std::max(1, t.Width())));
  crew.Share(static_cast<size_t>(t.Count()), rowsPerBlock, TShareWatch{},
             [&work](int32_t, size_t i) { work(i + 1); });
}

// Row 0 := the mean of the dataset rows, every column summed in row order; blocks of
// columns shared among the crew.
void MeanOfDatasetRows(TWorkCrew& crew, TDatasetTable& t)
{
  const size_t n = static_cast<size_t>(t.Count());
  T1DRealVector& mean = t.rows[0];
  constexpr size_t kColumns = 16;  // two cache lines of a row
  const size_t blocks = (mean.size() + kColumns - 1) / kColumns;
  const size_t blocksPerShare = std::max<size_t>(1, kCoordinatesPerBlock / (n * kColumns));
  crew.Share(blocks, blocksPerShare, TShareWatch{}, [&](int32_t, size_t b) {
    const size_t first = b * kColumns, last = std::min(mean.size(), first + kColumns);
    std::fill(mean.begin() + first, mean.begin() + last, 0.0);
    for (size_t r = 1; r <= n; ++r) {
      const double* row = t.rows[r].data();
      for (size_t j = first; j < last; ++j) mean[j] += row[j];
    }
    for (size_t j = first; j < last; ++j) mean[j] /= static_cast<double>(n);
  });
}

// "Dataset 3" with its label in quotes when it has one.
std::string DatasetName(const TDatasetTable& t, size_t r)
{
  const std::string name = "Dataset " + std::to_string(r);
  return r < t.labels.size() && !t.labels[r].empty() ? name + " (\"" + t.labels[r] + "\")" : name;
}

// A NaN or infinite coordinate would spread into the consensus and every fit.
void RequireFiniteCoordinates(const TDatasetTable& t)
{
  for (size_t r = 1; r <= static_cast<size_t>(t.Count()); ++r)
    for (int32_t j = 0; j < t.Width(); ++j)
      if (!std::isfinite(t.Coord(r, j)))
        throw EProcrustesInput(Format("%s, point %d: a coordinate is not a finite number.",
                                      {DatasetName(t, r), j / t.Dims + 1}));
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
  // Worked on at a power of two near the largest coordinate: exact, and the sums of huge
  // configurations do not overflow nor those of tiny ones underflow.
  double largest = 0;
  for (size_t j = 1; j <= n * d; ++j) largest = std::max(largest, std::fabs(row[j]));
  int exponent = 0;
  std::frexp(largest, &exponent);
  for (size_t j = 1; j <= n * d; ++j) row[j] = std::ldexp(row[j], -exponent);
  for (size_t c = 0; c < d; ++c) {
    double mean = 0;
    for (size_t i = 0; i < n; ++i) mean += row[1 + i * d + c];
    mean /= static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) row[1 + i * d + c] -= mean;
  }
  double sum = 0;
  for (size_t j = 1; j <= n * d; ++j) sum += row[j] * row[j];
  const double unit = std::sqrt(sum);
  const double size = std::ldexp(unit, exponent);
  if (!(unit > 0) || !std::isfinite(size) || size == 0)
    throw EProcrustesInput((r > 0 ? DatasetName(t, r) : std::string("The consensus")) +
                           (unit > 0 ? " is too large or too small to be measured."
                                     : " has all its points at one place."));
  const size_t last = row.size() - 1;
  if (row[last] == 0) {
    row[0] = std::log(size);
    row[last] = size;
  }
  for (size_t j = 1; j <= n * d; ++j) row[j] /= unit;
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
  RequireFiniteCoordinates(t);
  TProcrustesResult result;
  TWorkCrew crew;
  ForEachDatasetRow(crew, t, [&t](size_t r) { CenterAndScaleTableRow(t, r); });
  t.rows[0] = t.rows[1];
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
    ForEachDatasetRow(crew, t, [&t, kind](size_t r) {
      FitTableRowToRow(t, r, 0);
      if (kind == TProcrustesKind::Full) ScaleTableRowByCosRho(t, r, 0, false);
    });
    MeanOfDatasetRows(crew, t);
    CenterAndScaleTableRow(t, 0);
    ++result.iterations;
    result.change = 0;
    for (size_t j = 0; j < w; ++j) {
      const double diff = previous[j] - t.rows[0][j + 1];
      result.change += diff * diff;
    }
  } while (result.change >= kProcrustesTolerance && result.iterations < kProcrustesMaxIterations);

  if (projection == TTangentProjection::Orthogonal)
    ForEachDatasetRow(crew, t, [&t](size_t r) { ProjectRowOrthogonally(t, r); });
  else if (projection == TTangentProjection::Stereographic)
    ForEachDatasetRow(crew, t, [&t](size_t r) { ScaleTableRowByCosRho(t, r, 0, true); });
  return result;
}
