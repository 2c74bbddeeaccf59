/*
 * Chooses grey-level thresholds by scoring the possible splits of a histogram and keeping the
 * best. The entropy and correlation routines first turn counts into probabilities, while
 * OtsuThresholdSingle works on the raw counts. Running sums give the class totals without adding
 * up the levels again for each split. A split replaces the best one only with a strictly greater
 * score, so ties keep the earlier split and the starting value is returned when nothing scores
 * above 0.
 */
#include "image/processing/auto_thresholds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Gives p ln p its limit 0 at p = 0. The plain logarithm is minus infinity there, and 0 times that
// is not a number, which would spoil every later running sum.
double LnOrZero(double v)
{
  return v == 0.0 ? 0.0 : std::log(v);
}

// Probabilities of the counts; all zero for an empty histogram.
std::vector<double> Probabilities(const std::vector<double>& counts)
{
  double n = 0.0;
  for (double c : counts) n += c;
  std::vector<double> p(counts.size(), 0.0);
  if (n > 0.0)
    for (size_t i = 0; i < counts.size(); ++i) p[i] = counts[i] / n;
  return p;
}

// Brings a histogram to exactly 256 entries: a shorter one is padded with zeros, and entries from
// 256 on are dropped.
std::vector<double> Counts256(const T1DIntegerArray& histogram)
{
  std::vector<double> counts(256, 0.0);
  for (size_t i = 0; i < std::min<size_t>(256, histogram.size()); ++i) counts[i] = histogram[i];
  return counts;
}

// Kapur's criterion over the bins: the last level of the lower class that maximises the
// sum of both classes' entropies (ties keep the lowest). Entropies come from running sums
// of p ln p: H = ln P - (sum of p ln p) / P, the same value as summing p/P ln(p/P).
int MaxEntropyBins(const std::vector<double>& counts)
{
  const std::vector<double> p = Probabilities(counts);
  const int n = static_cast<int>(p.size());
  // Starting at the first occupied level keeps the lower class non-empty, so its logarithm and
  // division below are defined.
  int first = 0;
  while (first < n && p[first] == 0.0) ++first;
  if (first == n) return 0;
  int last = n - 1;
  while (last > first && p[last] == 0.0) --last;

  double totalPLnP = 0.0;
  for (int i = first; i <= last; ++i)
    if (p[i] != 0.0) totalPLnP += p[i] * std::log(p[i]);
  double cumP = 0.0;
  for (int i = 0; i < first; ++i) cumP += p[i];
  double cumPLnP = 0.0;
  int best = first;
  double max = 0.0;
  for (int s = first; s <= last; ++s) {
    cumP += p[s];
    if (p[s] != 0.0) cumPLnP += p[s] * std::log(p[s]);
    const double lower = cumP;
    const double upper = 1.0 - cumP;
    // Two levels of probability 0.25 give P = 0.5 and a sum of p ln p of -0.693, hence H = -0.693
    // + 1.386 = 0.693, which is ln 2.
    const double hb = std::log(lower) - cumPLnP / lower;
    // At the last occupied level the upper class is empty; its entropy is taken as 0 instead of
    // evaluating ln 0.
    const double hw = s < last ? std::log(upper) - (totalPLnP - cumPLnP) / upper : 0.0;
    if (hb + hw > max) {
      max = hb + hw;
      best = s;
    }
  }
  return best;
}

}  // namespace

int32_t MaxEntropyThreshold256(const T1DIntegerArray& histogram)
{
  return MaxEntropyBins(Counts256(histogram));
}

int32_t MaxEntropyThreshold(const T1DIntegerArray& histogram, int32_t lo, int32_t hi)
{
  if (hi < lo) std::swap(lo, hi);
  const int m = hi - lo + 1;
  std::vector<double> bins(m, 0.0);
  for (size_t i = 0; i < histogram.size(); ++i) {
    const int64_t level = static_cast<int64_t>(i);
    // With lo 10 and hi 20 there are 11 bins: level 3 falls into bin 0, level 25 into bin 10. The
    // result is a bin number, so lo is added back on return.
    const int64_t bin = std::clamp<int64_t>(level - lo, 0, m - 1);
    bins[bin] += histogram[i];
  }
  return lo + MaxEntropyBins(bins);
}

int32_t YenThreshold(const T1DIntegerArray& histogram)
{
  const std::vector<double> p = Probabilities(Counts256(histogram));
  std::array<double, 256> p1{}, p1sq{}, p2sq{};
  double c = 0.0, csq = 0.0;
  for (int i = 0; i < 256; ++i) {
    c += p[i];
    csq += p[i] * p[i];
    p1[i] = c;
    p1sq[i] = csq;
  }
  p2sq[255] = 0.0;
  // Sums the squares above each level, from the top down because each entry builds on the next;
  // nothing lies above level 255.
  for (int i = 254; i >= 0; --i) p2sq[i] = p2sq[i + 1] + p[i + 1] * p[i + 1];
  int best = 0;
  double max = 0.0;
  for (int t = 0; t < 256; ++t) {
    double a = p1sq[t] * p2sq[t];
    double b = p1[t] * (1.0 - p1[t]);
    // Only positive products are replaced by their logarithm; a product of 0 stays 0. Four equal
    // levels split in the middle give a = 0.125 * 0.125 and b = 0.25, so the criterion is 4.159 -
    // 2.773 = 1.386.
    if (a > 0.0) a = std::log(a);
    if (b > 0.0) b = std::log(b);
    const double criterion = -a + 2.0 * b;
    if (criterion > max) {
      max = criterion;
      best = t;
    }
  }
  return best;
}

int32_t OtsuThresholdSingle(const T1DIntegerArray& histogram)
{
  double n = 0.0, s = 0.0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    n += histogram[i];
    s += static_cast<double>(i) * histogram[i];
  }
  double w0 = 0.0, s0 = 0.0, max = 0.0;
  int32_t best = 0;
  for (size_t i = 0; i < histogram.size(); ++i) {
    w0 += histogram[i];
    // Empty levels at the start have no lower mean yet; skipping them before s0 is updated loses
    // nothing, as they would add 0.
    if (w0 == 0.0) continue;
    const double w1 = n - w0;
    if (w1 == 0.0) break;
    s0 += static_cast<double>(i) * histogram[i];
    const double m1 = (s - s0) / w1;
    const double d = s0 / w0 - m1;
    // Between-class variance times the squared total count, a constant factor that leaves the
    // position of the maximum alone. Counts 4, 0, 4 score 4 * 4 * 2 * 2 = 64 at levels 0 and 1,
    // and level 0 is kept.
    const double v = w0 * w1 * d * d;
    if (v > max) {
      max = v;
      best = static_cast<int32_t>(i);
    }
  }
  return best;
}

void MaxEntropyThresholds2(const T1DIntegerArray& histogram, int32_t& t1, int32_t& t2)
{
  std::vector<double> counts(histogram.begin(), histogram.end());
  const std::vector<double> p = Probabilities(counts);
  const int n = static_cast<int>(p.size());
  int first = 0;
  while (first < n && p[first] == 0.0) ++first;
  int last = n - 1;
  while (last >= 0 && p[last] == 0.0) --last;
  if (first == n) {
    first = 0;
    last = n - 1;
  }
  t1 = t2 = first;
  if (first >= last) return;

  // Class u..v: weight w = sum of p and entropy -sum p/w ln(p/w) = ln w - (sum p ln p) / w,
  // both from running sums, so that each pair costs the same whatever the class widths.
  std::vector<double> cumP(n + 1, 0.0), cumPLnP(n + 1, 0.0);
  // Entry i holds the sum over the levels before i, so a class u..v is entry v + 1 minus entry u,
  // with no special case for u = 0.
  for (int i = 0; i < n; ++i) {
    cumP[i + 1] = cumP[i] + p[i];
    cumPLnP[i + 1] = cumPLnP[i] + p[i] * LnOrZero(p[i]);
  }
  auto weight = [&](int from, int to) { return cumP[to + 1] - cumP[from]; };
  auto entropy = [&](int from, int to, double w) {
    return std::log(w) - (cumPLnP[to + 1] - cumPLnP[from]) / w;
  };
  double max = 0.0;
  // The lowest class spans at least two levels and the others at least one. For an occupied range
  // 2..6 the pairs tried are (3, 4), (3, 5) and (4, 5).
  for (int a = first + 1; a <= last - 1; ++a) {
    const double w1 = weight(first, a);
    if (w1 == 0.0) continue;
    const double h1 = entropy(first, a, w1);
    for (int b = a + 1; b <= last - 1; ++b) {
      const double w2 = weight(a + 1, b);
      const double w3 = weight(b + 1, last);
      // Empty levels leave the running sum exactly as it was, so the weight of an empty class is
      // exactly 0.0 and can be tested before the division.
      if (w2 == 0.0 || w3 == 0.0) continue;
      const double e = h1 + entropy(a + 1, b, w2) + entropy(b + 1, last, w3);
      if (e > max) {
        max = e;
        t1 = a;
        t2 = b;
      }
    }
  }
}
