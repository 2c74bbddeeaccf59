// The blockwise split search of the minimum-area table against the plain scan it stands
// for, on spans of every length up to 40 with ties, weights left out, sums that differ
// below the rounding to Single, and padding past the loop that must not be taken.

#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "mesh/holes/min_area_split.h"

namespace {

constexpr float kNoSplitWeight = std::numeric_limits<float>::max();

// The plain scan: a candidate replaces the weight kept when it is below it.
float PlainSplitScan(TLoopCoordinates p, const float* left, const float* right, int32_t i, int32_t k, int32_t& split)
{
  float best = kNoSplitWeight;
  split = 0;
  for (int32_t m = i + 1; m < k; ++m) {
    const double ux = p.x[m] - p.x[i], uy = p.y[m] - p.y[i], uz = p.z[m] - p.z[i];
    const double vx = p.x[k] - p.x[i], vy = p.y[k] - p.y[i], vz = p.z[k] - p.z[i];
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double c = (cx * cx + cy * cy + cz * cz) + double(left[m]) + double(right[m]);
    if (double(best) > c) {
      best = float(c);
      split = m;
    }
  }
  return best;
}

TEST(MinimumAreaSplit, EverySpanSplitsAsThePlainScanDoes)
{
  constexpr int32_t n = 42;
  std::mt19937 random(3);
  std::uniform_int_distribution<int32_t> coarse(0, 3);
  std::uniform_real_distribution<double> fine(-1, 1);
  for (int32_t round = 0; round < 200; ++round) {
    // Coarse positions make equal triangles (ties); fine ones sums a hair apart.
    std::vector<double> x(n + SplitPadding), y(x.size()), z(x.size());
    for (int32_t v = 0; v < n; ++v) {
      x[size_t(v)] = round % 2 ? coarse(random) : fine(random);
      y[size_t(v)] = round % 2 ? coarse(random) : fine(random);
      z[size_t(v)] = round % 3 ? 0.0 : 1e-4 * fine(random);
    }
    std::vector<float> left(n + SplitPadding), right(left.size());
    for (int32_t v = 0; v < n; ++v) {
      left[size_t(v)] = coarse(random) == 0 ? kNoSplitWeight : float(round % 2 ? coarse(random) : 1 + 1e-7 * fine(random));
      right[size_t(v)] = coarse(random) == 0 ? kNoSplitWeight : float(round % 2 ? coarse(random) : 1 - 1e-7 * fine(random));
    }
    // The padding past the loop would win every split if it were read as candidates.
    for (size_t v = n; v < left.size(); ++v) left[v] = right[v] = -1e30f;
    const TLoopCoordinates p{x.data(), y.data(), z.data()};
    for (int32_t i = 0; i < n; ++i)
      for (int32_t k = i + 2; k < n; ++k) {
        int32_t expected = -1, split = -1;
        const float weight = PlainSplitScan(p, left.data(), right.data(), i, k, expected);
        EXPECT_EQ(CheapestSplit(p, left.data(), right.data(), i, k, kNoSplitWeight, split), weight);
        EXPECT_EQ(split, expected) << "round " << round << " span " << i << ", " << k;
      }
  }
}

}  // namespace
