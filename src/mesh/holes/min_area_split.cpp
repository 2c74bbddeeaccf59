#include "mesh/holes/min_area_split.h"

#include <cstring>

// Built twice on x86-64, for AVX2 and for the baseline; the loader picks the one the
// processor runs. Neither contracts products into fused multiply-adds, so both give the
// sums of the plain loop.
#if defined(__x86_64__)
#define MORVANE_SPLIT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORVANE_SPLIT_CLONES
#endif

namespace {

using TDouble4 = double __attribute__((vector_size(32)));
using TFloat4 = float __attribute__((vector_size(16)));

}  // namespace

MORVANE_SPLIT_CLONES float CheapestSplit(TLoopCoordinates p, const float* left, const float* right,
                                         int32_t i, int32_t k, float none, int32_t& split)
{
  const double ax = p.x[i], ay = p.y[i], az = p.z[i];
  const double vx = p.x[k] - ax, vy = p.y[k] - ay, vz = p.z[k] - az;
  float best = none;
  split = 0;
  const auto take = [&](int32_t m, double candidate) {
    if (double(best) > candidate) {
      best = float(candidate);
      split = m;
    }
  };
  const auto candidateAt = [&](int32_t m) {
    const double ux = p.x[m] - ax, uy = p.y[m] - ay, uz = p.z[m] - az;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return (cx * cx + cy * cy + cz * cz) + double(left[m]) + double(right[m]);
  };
  int32_t m = i + 1;
  // Four splits at a time; only a block holding a candidate below the weight kept is
  // scanned one by one, so the splits taken are those of the plain scan.
  double candidates[4];
  for (; m + 4 <= k; m += 4) {
    TDouble4 ux, uy, uz;
    TFloat4 l, r;
    std::memcpy(&ux, p.x + m, sizeof ux);
    std::memcpy(&uy, p.y + m, sizeof uy);
    std::memcpy(&uz, p.z + m, sizeof uz);
    std::memcpy(&l, left + m, sizeof l);
    std::memcpy(&r, right + m, sizeof r);
    ux -= ax, uy -= ay, uz -= az;
    const TDouble4 cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const TDouble4 c = (cx * cx + cy * cy + cz * cz) + __builtin_convertvector(l, TDouble4) +
                       __builtin_convertvector(r, TDouble4);
    const auto below = c < double(best);
    if (!(below[0] | below[1] | below[2] | below[3])) continue;
    std::memcpy(candidates, &c, sizeof candidates);
    for (int32_t j = 0; j < 4; ++j) take(m + j, candidates[j]);
  }
  for (; m < k; ++m) take(m, candidateAt(m));
  return best;
}
