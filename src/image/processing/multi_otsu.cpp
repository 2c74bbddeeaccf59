#include <algorithm>
#include <array>

#include "image/processing/auto_thresholds.h"

namespace {

constexpr int kMaxBins = 512;
constexpr int kMaxClasses = 5;

// Best split of bins 0..j into k classes: the largest left-to-right sum of the classes'
// S^2 / P and, among equal sums, the lexicographically first class ends.
struct Split {
  double value = -1.0;
  std::array<int, kMaxClasses> ends{};
};

bool Better(double value, const std::array<int, kMaxClasses>& ends, int count, const Split& than)
{
  if (value != than.value) return value > than.value;
  return std::lexicographical_compare(ends.begin(), ends.begin() + count, than.ends.begin(),
                                      than.ends.begin() + count);
}

}  // namespace

// Every input bin counts: the merged bins cover the whole histogram (the last one takes
// any remainder) and the classes cover every merged bin, so a single-bin class scores
// its own S^2 / P. Dynamic programming over the class ends finds the same maximum as an
// exhaustive search of all threshold tuples in O(classes * bins^2).
void OtsuThresholds(const T1DIntegerArray& histogram, int32_t classes, T1DIntegerArray& thresholds)
{
  thresholds.assign(classes > 1 ? classes - 1 : 0, 0);
  const int n = static_cast<int>(histogram.size());
  if (classes < 2 || classes > kMaxClasses || n < classes) return;
  int m = n;
  while (m > kMaxBins) m /= 2;
  const int k = n / m;

  std::vector<double> p(m, 0.0);
  double total = 0.0;
  for (int i = 0; i < n; ++i) {
    p[std::min(i / k, m - 1)] += histogram[i];
    total += histogram[i];
  }
  if (total == 0.0) return;
  // Prefix sums of probability and of bin-weighted probability; class u..v has
  // P = cumP[v + 1] - cumP[u] and S likewise.
  std::vector<double> cumP(m + 1, 0.0), cumS(m + 1, 0.0);
  for (int i = 0; i < m; ++i) {
    cumP[i + 1] = cumP[i] + p[i] / total;
    cumS[i + 1] = cumS[i] + i * (p[i] / total);
  }
  auto score = [&](int u, int v) {
    const double pp = cumP[v + 1] - cumP[u];
    const double ss = cumS[v + 1] - cumS[u];
    return pp > 0.0 ? ss * ss / pp : 0.0;
  };

  // best[c][j]: split of bins 0..j into c + 1 classes, class ends in ends[0..c - 1].
  std::vector<std::vector<Split>> best(classes, std::vector<Split>(m));
  for (int j = 0; j < m; ++j) best[0][j].value = score(0, j);
  for (int c = 1; c < classes; ++c) {
    for (int j = c; j < m; ++j) {
      Split& s = best[c][j];
      for (int i = c - 1; i < j; ++i) {
        const Split& prefix = best[c - 1][i];
        const double value = prefix.value + score(i + 1, j);
        std::array<int, kMaxClasses> ends = prefix.ends;
        ends[c - 1] = i;
        if (Better(value, ends, c, s)) {
          s.value = value;
          s.ends = ends;
        }
      }
    }
  }
  const Split& answer = best[classes - 1][m - 1];
  for (int c = 0; c < classes - 1; ++c) thresholds[c] = answer.ends[c] * k;
  std::sort(thresholds.begin(), thresholds.end());
}
