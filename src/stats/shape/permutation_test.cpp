#include "stats/shape/permutation_test.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "document/measure/shape_model.h"
#include "framework/program/long_process.h"
#include "framework/program/work_crew.h"
#include "framework/text/format_settings.h"
#include "math/text/sorting.h"
#include "stats/pca/stopping_criteria.h"
#include "stats/shape/column_sums.h"
#include "stats/shape/procrustes_helpers.h"

namespace {

constexpr const char* kNoSpecimens = "There are no valid specimens in the selected group(s)";

// Everything a regrouping reads, built once per run.
struct TTestData {
  TPermutationKind kind;
  size_t W = 0;  // columns of a configuration row: 1 + P * D
  size_t c0 = 1;  // first column of the distances (0 in form space)
  int32_t D = 2;
  bool formSpace = false;
  std::vector<double> configs;  // member r at r * W (means and distance tests)
  std::vector<double> total;  // column sums over all members
  std::vector<double> squares;  // per member, its sum of squares over columns c0..
  double totalSquares = 0;
  std::vector<double> x;  // X per specimen (angle and variance tests)
  std::vector<const T1DRealVector*> scores;  // score row per specimen
  T1DRealVector variances;
  int32_t M = 0;  // PCs of the angle test
  size_t nA = 0, nB = 0;
};

// Regroupings handled together: every configuration row is read once per batch while
// the batch's column sums stay in cache, which keeps the run off the memory bus.
constexpr size_t kBatch = 32;

// Members rebuilt below this many products run on the calling thread: handing them to the
// crew's helpers would cost more than it saves.
constexpr size_t kProductsPerBlock = 1 << 16;

// One worker's regrouping state and scratch.
struct TWorker {
  std::vector<int32_t> pool, A, B;
  TShuffleRandom random;
  std::vector<std::vector<int32_t>> batchA, batchB;
  std::vector<char> partition;  // per batch entry: A and B share out every member once
  std::vector<std::vector<uint16_t>> slots;  // per member, the batch entries it belongs to
  T2DRealArray sums;  // per batch entry, column sums of its members
  std::vector<double*> sumRows;  // their starts
  std::vector<double> sumSquares;
  T2DRealArray means;  // the two group means of the entry under way
  explicit TWorker(uint32_t seed) : random(seed) {}
};

// Column sums and sums of squares of every batch entry's members, row by row.
void BatchSums(const TTestData& d, TWorker& w, const std::vector<std::vector<int32_t>>& groups, size_t count)
{
  for (auto& list : w.slots) list.clear();
  for (size_t b = 0; b < count; ++b)
    for (int32_t r : groups[b]) w.slots[static_cast<size_t>(r)].push_back(static_cast<uint16_t>(b));
  for (size_t b = 0; b < count; ++b) {
    std::fill(w.sums[b].begin(), w.sums[b].end(), 0.0);
    w.sumSquares[b] = 0;
  }
  for (size_t r = 0; r < w.slots.size(); ++r) {
    const std::vector<uint16_t>& slots = w.slots[r];
    AddRowToSums(w.sumRows.data(), slots.data(), slots.size(), d.configs.data() + r * d.W, d.W);
    for (uint16_t b : slots) w.sumSquares[b] += d.squares[r];
  }
}

float SquaredDistance(const TTestData& d, const double* a, const double* b)
{
  float sum = 0;
  for (size_t c = d.c0; c < d.W; ++c) {
    const float diff = static_cast<float>(b[c] - a[c]);
    sum += diff * diff;
  }
  return sum;
}

// Sum of squared distances of members to mean m: from their column sums and sums of
// squares, so that m may differ from their average (ln(centroid size) in column 0).
double WithinSum(const TTestData& d, const double* sum, double squares, double n, const T1DRealVector& m)
{
  double cross = 0, mm = 0;
  for (size_t c = d.c0; c < d.W; ++c) {
    cross += m[c] * sum[c];
    mm += m[c] * m[c];
  }
  return std::max(0.0, squares - 2 * cross + n * mm);
}

// The statistic of a mean test from the column sums of group A (and of B, or the
// totals when A and B share out every member once).
float MeanStatistic(const TTestData& d, TWorker& w, const double* sumA, double squaresA, const double* sumB,
                    double squaresB, bool partition)
{
  const double nA = static_cast<double>(d.nA), nB = static_cast<double>(d.nB);
  double* a = w.means[0].data();
  double* b = w.means[1].data();
  for (size_t c = 0; c < d.W; ++c) {
    a[c] = sumA[c] / nA;
    b[c] = (partition ? d.total[c] - sumA[c] : sumB[c]) / nB;
  }
  if (partition) squaresB = d.totalSquares - squaresA;
  if (d.formSpace) {
    ComputeSize(w.means, d.D, 0);
    ComputeSize(w.means, d.D, 1);
  }
  const float D2 = SquaredDistance(d, a, b);
  if (d.kind != TPermutationKind::GoodallF) return std::sqrt(D2);
  std::vector<double> otherSum;
  if (partition) {
    otherSum.resize(d.W);
    for (size_t c = 0; c < d.W; ++c) otherSum[c] = d.total[c] - sumA[c];
    sumB = otherSum.data();
  }
  const double within = WithinSum(d, sumA, squaresA, nA, w.means[0]) + WithinSum(d, sumB, squaresB, nB, w.means[1]);
  if (within == 0) return 0;
  return static_cast<float>((nA + nB - 2) / (1 / nA + 1 / nB) * D2 / within);
}

// Unit vector of the group's regression line over its X range, PC by PC.
std::vector<double> TrajectoryVector(const TTestData& d, const std::vector<int32_t>& members)
{
  const double n = static_cast<double>(members.size());
  double xmin = 3.4e38, xmax = -3.4e38, Sx = 0, Sxx = 0;
  for (int32_t i : members) {
    const double x = d.x[static_cast<size_t>(i)];
    Sx += x;
    Sxx += x * x;
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
  }
  const double denominator = n * Sxx - Sx * Sx;
  std::vector<double> v(static_cast<size_t>(d.M), 0.0);
  double length = 0;
  for (size_t q = 0; q < v.size(); ++q) {
    double Sy = 0, Sxy = 0;
    for (int32_t i : members) {
      const double y = (*d.scores[static_cast<size_t>(i)])[q + 2];
      Sy += y;
      Sxy += d.x[static_cast<size_t>(i)] * y;
    }
    // Equal X values within the group give no direction: slope 0.
    const double b = denominator > 0 ? (n * Sxy - Sx * Sy) / denominator : 0.0;
    v[q] = b * (xmax - xmin);
    length += v[q] * v[q];
  }
  length = std::sqrt(length);
  for (double& c : v) c /= length == 0 ? 1.0 : length;
  return v;
}

double VariancePredicted(const TTestData& d, const std::vector<int32_t>& A, const std::vector<int32_t>& B)
{
  const double n = static_cast<double>(A.size());
  double W = 0;
  for (double v : d.variances) W += v;
  if (W <= 0 || A.size() < 2) return 0;
  double xm = 0, xs = 0;
  for (int32_t i : A) xm += d.x[static_cast<size_t>(i)];
  xm /= n;
  for (int32_t i : A) xs += (d.x[static_cast<size_t>(i)] - xm) * (d.x[static_cast<size_t>(i)] - xm);
  xs = std::sqrt(xs / (n - 1));
  float V = 0;
  for (size_t k = 0; k < d.variances.size(); ++k) {
    double ym = 0, ys = 0;
    for (int32_t i : B) ym += (*d.scores[static_cast<size_t>(i)])[k + 2];
    ym /= n;
    for (int32_t i : B) {
      const double e = (*d.scores[static_cast<size_t>(i)])[k + 2] - ym;
      ys += e * e;
    }
    ys = std::sqrt(ys / (n - 1));
    double r = 0;
    if (xs != 0 && ys != 0) {
      for (size_t i = 0; i < A.size(); ++i)
        r += (d.x[static_cast<size_t>(A[i])] - xm) / xs *
             (((*d.scores[static_cast<size_t>(B[i])])[k + 2] - ym) / ys);
      r /= n - 1;
    }
    V += static_cast<float>(r * r * d.variances[k] / W);
  }
  return 100.0 * V;
}

// The statistic of a regression test for w.A and w.B.
float RegressionStatistic(const TTestData& d, TWorker& w)
{
  if (d.kind == TPermutationKind::VariancePredicted) return static_cast<float>(VariancePredicted(d, w.A, w.B));
  const std::vector<double> a = TrajectoryVector(d, w.A), b = TrajectoryVector(d, w.B);
  double dot = 0;
  for (size_t q = 0; q < a.size(); ++q) dot += a[q] * b[q];
  return static_cast<float>(std::acos(std::clamp(dot, -1.0, 1.0)));
}

bool UsesMeans(TPermutationKind kind)
{
  return kind != TPermutationKind::VariancePredicted && kind != TPermutationKind::TrajectoryAngle;
}

// A new random grouping of w.A and w.B; answers whether they share out the pool.
bool Regroup(const TTestData& d, TWorker& w, bool withReplacement)
{
  const auto below = [&](size_t n) { return static_cast<int32_t>(w.random.Below(static_cast<uint32_t>(n))); };
  if (d.kind == TPermutationKind::PairedMeanDistance) {
    for (size_t i = 0; i < w.A.size(); ++i)
      if (w.random.Below(2) == 1) std::swap(w.A[i], w.B[i]);
    return true;
  }
  if (d.kind == TPermutationKind::VariancePredicted) {
    // Two independent orders of the same specimens break the pairing of X with shape.
    const size_t n = d.nA;
    if (withReplacement) {
      for (int32_t& i : w.A) i = w.pool[static_cast<size_t>(below(n))];
      for (int32_t& i : w.B) i = w.pool[static_cast<size_t>(below(n))];
      return false;
    }
    std::vector<uint32_t> order(n);
    for (std::vector<int32_t>* group : {&w.A, &w.B}) {
      for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
      ShuffleOrder(order, w.random);
      for (size_t i = 0; i < n; ++i) (*group)[i] = w.pool[order[i]];
    }
    return false;
  }
  const size_t T = w.pool.size();
  if (withReplacement) {
    for (int32_t& r : w.A) r = w.pool[static_cast<size_t>(below(T))];
    for (int32_t& r : w.B) r = w.pool[static_cast<size_t>(below(T))];
    return false;
  }
  for (size_t i = T; i > 1; --i) std::swap(w.pool[i - 1], w.pool[static_cast<size_t>(below(i))]);
  std::copy(w.pool.begin(), w.pool.begin() + static_cast<std::ptrdiff_t>(d.nA), w.A.begin());
  std::copy(w.pool.begin() + static_cast<std::ptrdiff_t>(d.nA), w.pool.end(), w.B.begin());
  return true;
}

// Statistics of iterations first..last (at most kBatch) into stats: iteration 0 for the
// groups as they are, every other one for a new random grouping.
void RunIterations(const TTestData& d, TWorker& w, int32_t first, int32_t last, bool withReplacement,
                   std::vector<float>& stats)
{
  const size_t count = static_cast<size_t>(last - first + 1);
  bool allPartition = true;
  for (size_t b = 0; b < count; ++b) {
    const int32_t it = first + static_cast<int32_t>(b);
    const bool partition = it == 0 || Regroup(d, w, withReplacement);
    if (!UsesMeans(d.kind)) {
      stats[static_cast<size_t>(it)] = RegressionStatistic(d, w);
      continue;
    }
    w.batchA[b] = w.A;
    w.batchB[b] = w.B;
    w.partition[b] = partition;
    allPartition = allPartition && partition;
  }
  if (!UsesMeans(d.kind)) return;
  BatchSums(d, w, w.batchA, count);
  T2DRealArray sumsA;
  std::vector<double> squaresA;
  if (!allPartition) {
    sumsA.assign(w.sums.begin(), w.sums.begin() + static_cast<std::ptrdiff_t>(count));
    squaresA.assign(w.sumSquares.begin(), w.sumSquares.begin() + static_cast<std::ptrdiff_t>(count));
    BatchSums(d, w, w.batchB, count);
  }
  for (size_t b = 0; b < count; ++b) {
    const double* sumA = allPartition ? w.sums[b].data() : sumsA[b].data();
    const double qA = allPartition ? w.sumSquares[b] : squaresA[b];
    stats[static_cast<size_t>(first) + b] =
        MeanStatistic(d, w, sumA, qA, w.sums[b].data(), w.sumSquares[b], w.partition[b] != 0);
  }
}

uint32_t WorkerSeed(uint32_t seed, uint32_t worker)
{
  uint64_t z = (static_cast<uint64_t>(seed) << 32 | worker) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

// Rebuilds the configuration of every member from the consensus and its scores, the
// members shared among the crew.
void BuildConfigurations(TWorkCrew& crew, TTestData& d, const TSpecimenTable& table,
                         const TXRPCA& pca, const std::vector<size_t>& specimens)
{
  const size_t coords = d.W - 1, K = pca.Variances.size(), offset = pca.formSpace ? 1 : 0;
  T2DRealArray columns(K, T1DRealVector(coords));  // loadings by PC
  for (size_t j = 0; j < coords; ++j)
    for (size_t k = 0; k < K; ++k) columns[k][j] = pca.PCs[j + offset][k];
  d.configs.assign(specimens.size() * d.W, 0.0);
  d.squares.assign(specimens.size(), 0.0);
  std::vector<T2DRealArray> rows(static_cast<size_t>(crew.Threads()));  // per helper
  const size_t perBlock = std::max<size_t>(1, kProductsPerBlock / std::max<size_t>(1, K * d.W));
  crew.Share(specimens.size(), perBlock, TShareWatch{}, [&](int32_t thread, size_t r) {
    T2DRealArray& row = rows[static_cast<size_t>(thread)];
    if (row.empty()) row.assign(1, T1DRealVector(d.W));
    const T1DRealVector& s = table.PCScoresData[specimens[r]];
    double* v = row[0].data() + 1;
    std::copy(pca.Consensus.begin(), pca.Consensus.end(), v);
    for (size_t k = 0; k < K && k + 2 < s.size(); ++k)
      AddScaledRow(v, columns[k].data(), s[k + 2], coords);
    const double f = pca.formSpace ? std::exp(s[1]) : 1.0;
    for (size_t j = 0; j < coords; ++j) v[j] *= f;
    row[0][0] = 0;
    // Members carry their own ln(centroid size) beside the means' in form space.
    if (pca.formSpace) ComputeSize(row, d.D, 0);
    double squares = 0;
    for (size_t c = d.c0; c < d.W; ++c) squares += row[0][c] * row[0][c];
    d.squares[r] = squares;
    std::copy(row[0].begin(), row[0].end(),
              d.configs.begin() + static_cast<std::ptrdiff_t>(r * d.W));
  });
  d.total.assign(d.W, 0.0);
  d.totalSquares = 0;
  for (size_t r = 0; r < specimens.size(); ++r) {
    for (size_t c = 0; c < d.W; ++c) d.total[c] += d.configs[r * d.W + c];
    d.totalSquares += d.squares[r];
  }
}

}  // namespace

int32_t PermutationRepetitions(std::string_view text)
{
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int64_t v = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && v < 10000000; ++i) v = v * 10 + (text[i] - '0');
  if (negative) v = -v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, 10, 1000000));
}

TPermutationResult RunPermutationTest(TSpecimenTable& table, const TXRPCA& pca,
                                      const TPermutationSettings& settings, TProgressGauge* gauge,
                                      const TPermutationCount& count)
{
  TPermutationResult result;
  const size_t S = table.Count();
  if (S == 0) return result;
  TTestData d;
  d.kind = settings.kind;
  d.D = pca.Dimensions();
  d.formSpace = pca.formSpace;
  d.c0 = pca.formSpace ? 0 : 1;
  d.W = 1 + pca.Consensus.size();
  d.variances = pca.Variances;
  const bool regression = d.kind == TPermutationKind::VariancePredicted;
  const bool trajectories = d.kind == TPermutationKind::TrajectoryAngle;

  // The groups are checked first: an empty group is reported even without X values.
  std::vector<int32_t> A, B;
  std::vector<size_t> members;  // specimens whose configurations are built
  if (!regression) {
    if (settings.groupA == settings.groupB) return result;
    for (size_t i = 0; i < S; ++i) {
      const int32_t g = i < table.GroupsData.size() ? table.GroupsData[i] : 0;
      if (g != settings.groupA && g != settings.groupB) continue;
      const int32_t id = trajectories ? static_cast<int32_t>(i) : static_cast<int32_t>(members.size());
      (g == settings.groupA ? A : B).push_back(id);
      members.push_back(i);
    }
    if (A.empty() || B.empty()) {
      result.message = kNoSpecimens;
      return result;
    }
    if (d.kind == TPermutationKind::PairedMeanDistance && A.size() != B.size()) {
      result.message = "The selected groups do not have the same number of specimens";
      result.detail = "For performing a paired test, the groups should have the same size";
      return result;
    }
  } else {
    for (size_t i = 0; i < S; ++i)
      if (settings.regressGroup < 0 ||
          (i < table.GroupsData.size() ? table.GroupsData[i] : 0) == settings.regressGroup)
        A.push_back(static_cast<int32_t>(i));
    if (A.empty()) {
      result.message = kNoSpecimens;
      return result;
    }
    if (A.size() < 2) {
      result.message = "The test needs at least two specimens";
      return result;
    }
    B = A;
  }
  if (regression || trajectories) {
    if (table.XData.empty()) return result;
    table.EqualizeLengths();
  }
  d.nA = A.size();
  d.nB = B.size();
  TWorkCrew crew;

  if (regression || trajectories) {
    d.x.assign(table.XData.begin(), table.XData.end());
    for (const auto& row : table.PCScoresData) d.scores.push_back(&row);
    const int32_t columns = static_cast<int32_t>(table.RowLength()) - 2;
    d.M = std::clamp(settings.pcsForAngle, 1, std::max(1, columns));
    d.variances.resize(std::min(d.variances.size(), static_cast<size_t>(std::max(0, columns))));
  } else {
    BuildConfigurations(crew, d, table, pca, members);
  }

  const int32_t R = std::clamp(settings.repetitions, 10, 1000000);
  std::vector<float> stats(static_cast<size_t>(R) + 1, 0.0f);
  std::vector<char> finished(stats.size(), 0);
  const size_t rows = d.configs.size() / std::max<size_t>(1, d.W);
  const auto makeWorker = [&](uint32_t seed) {
    TWorker w(seed);
    w.A = A;
    w.B = B;
    w.pool = A;
    if (!regression) w.pool.insert(w.pool.end(), B.begin(), B.end());
    w.means.assign(2, T1DRealVector(d.W, 0.0));
    w.batchA.resize(kBatch);
    w.batchB.resize(kBatch);
    w.partition.resize(kBatch);
    w.slots.resize(rows);
    w.sums.assign(kBatch, T1DRealVector(d.W, 0.0));
    for (auto& sum : w.sums) w.sumRows.push_back(sum.data());
    w.sumSquares.resize(kBatch);
    return w;
  };
  {
    TWorker w = makeWorker(settings.seed);
    RunIterations(d, w, 0, 0, settings.withReplacement, stats);
    result.PermutationObserved = stats[0];
    finished[0] = 1;
  }

  // Batch b holds regroupings 1 + b kBatch .. (b + 1) kBatch (at most R); each helper
  // keeps its own worker, seeded by its number.
  std::atomic<int32_t> done{1}, larger{0};
  std::vector<std::optional<TWorker>> workers(static_cast<size_t>(crew.Threads()));
  int32_t shownLarger = -1, shownDone = -1;
  const TShareWatch watch{
      .asks = true, .gauge = gauge, .progress = [&] {
        // Read on the calling thread: the count shown follows the bar.
        const int32_t above = larger, finishedNow = done - 1;
        if (count && finishedNow > 0 && (above != shownLarger || finishedNow != shownDone)) {
          shownLarger = above;
          shownDone = finishedNow;
          count(above, finishedNow);
        }
        return static_cast<int32_t>(std::nearbyint(100.0 * finishedNow / R));
      }};
  const size_t batches = (static_cast<size_t>(R) + kBatch - 1) / kBatch;
  crew.Share(batches, 1, watch, [&](int32_t thread, size_t b) {
    std::optional<TWorker>& w = workers[static_cast<size_t>(thread)];
    if (!w) w = makeWorker(WorkerSeed(settings.seed, static_cast<uint32_t>(thread) + 1));
    const int32_t first = 1 + static_cast<int32_t>(b * kBatch);
    const int32_t last = std::min<int32_t>(R, first + static_cast<int32_t>(kBatch) - 1);
    RunIterations(d, *w, first, last, settings.withReplacement, stats);
    int32_t above = 0;
    for (int32_t it = first; it <= last; ++it) {
      finished[static_cast<size_t>(it)] = 1;
      if (stats[static_cast<size_t>(it)] > result.PermutationObserved) ++above;
    }
    // Finished first: a count read before the number finished never runs ahead.
    done += last - first + 1;
    larger += above;
  });

  for (size_t i = 0; i < stats.size(); ++i)
    if (finished[i]) result.PermutationStats.push_back(stats[i]);
  std::vector<float>& sorted = result.PermutationStats;
  QuickSortSingles(sorted, 0, static_cast<int32_t>(sorted.size()) - 1);
  result.larger = larger;
  result.ran = true;
  return result;
}

std::string PermutationCountText(int32_t larger, int32_t regroupings, const TFormatSettings& settings)
{
  const double p = regroupings > 0 ? static_cast<double>(larger) / regroupings : 0.0;
  return Format("Permutations larger then original: %d out of %d: P = %.5f (%.2f%%)",
                {larger, regroupings, p, 100 * p}, settings);
}

std::vector<std::string> PermutationSummary(const TPermutationResult& result,
                                            const TFormatSettings& settings)
{
  std::vector<std::string> lines;
  lines.push_back(Format("Statistic for groups under testing: %.5f",
                         {static_cast<double>(result.PermutationObserved)}, settings));
  const int32_t R = result.Regroupings();
  if (R < 1) {
    lines.push_back("The test was stopped before any permutation was finished");
    return lines;
  }
  lines.push_back(PermutationCountText(result.larger, R, settings));
  const std::vector<float>& a = result.PermutationStats;
  const auto quantile = [&](double q) {
    return static_cast<double>(a[static_cast<size_t>(std::nearbyint((a.size() - 1) * q))]);
  };
  double sum = 0;
  for (float v : a) sum += v;
  lines.push_back(Format("95%% CI: %.5f to %.5f. Min: %.5f  5%%: %.5f  25%%: %.5f  50%%: %.5f  "
                         "75%%: %.5f  95%%: %.5f  Max: %.5f  Average: %.5f",
                         {quantile(0.025), quantile(0.975), static_cast<double>(a.front()),
                          quantile(0.05), quantile(0.25), quantile(0.5), quantile(0.75),
                          quantile(0.95), static_cast<double>(a.back()),
                          sum / static_cast<double>(a.size())},
                         settings));
  return lines;
}

TPermutationHistogram PermutationHistogram(const std::vector<float>& sortedStats)
{
  TPermutationHistogram h;
  const std::vector<float>& a = sortedStats;
  if (a.empty()) return h;
  const auto quantile = [&](double q) { return a[static_cast<size_t>(std::nearbyint((a.size() - 1) * q))]; };
  h.min = a.front();
  h.p5 = quantile(0.05);
  h.p50 = quantile(0.5);
  h.p95 = quantile(0.95);
  h.width = static_cast<float>((static_cast<double>(a.back()) - a.front()) * 1.01 / 200);
  if (h.width == 0) h.width = 1;
  for (size_t i = 1; i < a.size(); ++i) {
    const auto bin = static_cast<size_t>((a[i] - h.min) / h.width);
    ++h.counts[std::min<size_t>(bin, h.counts.size() - 1)];
  }
  return h;
}
