#include <algorithm>
#include <array>

#include "image/processing/auto_thresholds.h"

namespace {

constexpr int kMaxBins = 512;
constexpr int kMaxClasses = 5;

// Best split of bins 1..j into classes: the largest left-to-right sum of the classes'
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

// The histogram is merged into m <= 512 bins of k input bins; input bins from (m - 1) k on
// take no part. The two end bins, which in a windowed histogram gather every value beyond
// the window, are replaced by their neighbours, bin 0 belongs to no class and a class of
// a single bin scores 0. Dynamic programming over the class ends finds the same split as
// the exhaustive search of all threshold tuples (nested ascending, the first of equal sums
// kept) in O(classes * bins^2).
void OtsuThresholds(const T1DIntegerArray& histogram, int32_t classes, T1DIntegerArray& thresholds)
{
  thresholds.assign(classes > 1 ? classes - 1 : 0, 0);
  const int n = static_cast<int>(histogram.size());
  if (classes < 2 || classes > kMaxClasses || n < 2) return;
  int m = n;
  while (m > kMaxBins) m /= 2;
  const int k = n / m;

  std::vector<double> p(m, 0.0);
  double total = 0.0;
  for (int i = 0; i + 1 < m; ++i) {
    for (int j = i * k; j < i * k + k; ++j) p[i] += histogram[j];
    total += p[i];
  }
  if (total == 0.0) return;
  p[0] = p[1];
  p[m - 1] = p[m - 2];
  // Bins 1..m-1 hold the classes; at least one bin per class.
  if (m - 1 < classes) return;
  // Sums from bin 1: class u..v has P = cumP[v] - cumP[u - 1] and S likewise.
  std::vector<double> cumP(m, 0.0), cumS(m, 0.0);
  for (int i = 1; i < m; ++i) {
    cumP[i] = cumP[i - 1] + p[i] / total;
    cumS[i] = cumS[i - 1] + i * (p[i] / total);
  }
  auto score = [&](int u, int v) {
    if (u == v) return 0.0;
    const double pp = cumP[v] - cumP[u - 1];
    const double ss = cumS[v] - cumS[u - 1];
    return pp != 0.0 ? ss * ss / pp : 0.0;
  };

  // best[c][j]: split of bins 1..j into c + 1 classes, class ends in ends[0..c - 1].
  std::vector<std::vector<Split>> best(classes, std::vector<Split>(m));
  for (int j = 1; j < m; ++j) best[0][j].value = score(1, j);
  for (int c = 1; c < classes; ++c) {
    for (int j = c + 1; j < m; ++j) {
      Split& s = best[c][j];
      for (int i = c; i < j; ++i) {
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
  // The search keeps only a sum strictly above 0.
  const Split& answer = best[classes - 1][m - 1];
  if (!(answer.value > 0.0)) return;
  for (int c = 0; c < classes - 1; ++c) thresholds[c] = answer.ends[c] * k;
  std::sort(thresholds.begin(), thresholds.end());
}
