/*
 * Finds the split of a span that adds least to the minimum-area table, by blocks of 4, 8 or 16
 * candidates according to what the processor supports. Each block version computes its candidates
 * with the scan's operations in the scan's order and compares them all with the weight kept so
 * far. Only a block holding a candidate below that weight is replayed one by one through
 * TakeSplitBlock, so the weight and split come out as a plain scan gives them. The weight and
 * split are carried from block to block, which therefore have to run upwards.
 */
#include "mesh/holes/min_area_split.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The candidates of the splits m from `from` to k - 1, one by one, into best and split.
void ScanSplits(TLoopCoordinates p, const float* left, const float* right, int32_t i, int32_t k, int32_t from,
                float& best, int32_t& split)
{
  // The cross product of i to m and i to k is twice the triangle's area long, so its squared
  // length is four times the squared area. With i at (0,0,0), m at (1,0,0) and k at (0,1,0) it is
  // (0,0,1): the term is 1 for an area of 0.5.
  const double ax = p.x[i], ay = p.y[i], az = p.z[i];
  const double vx = p.x[k] - ax, vy = p.y[k] - ay, vz = p.z[k] - az;
  for (int32_t m = from; m < k; ++m) {
    const double ux = p.x[m] - ax, uy = p.y[m] - ay, uz = p.z[m] - az;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double candidate = (cx * cx + cy * cy + cz * cz) + double(left[m]) + double(right[m]);
    // Strictly below, so a candidate equal to the kept weight leaves the earlier split, and a NaN
    // is not taken.
    if (double(best) > candidate) {
      // The rounding to Single decides later comparisons. Two candidates of 0.1 show it: the first
      // is kept as about 0.1000000015, the second lies below that and takes the split, though the
      // weight stays the same.
      best = float(candidate);
      split = m;
    }
  }
}

// Takes the block's candidates in order, as the scan would.
void TakeSplitBlock(const double* candidates, int32_t count, int32_t first, float& best, int32_t& split)
{
  // The kept weight changes inside the block, so picking the block's minimum would not do. From a
  // weight of 10, the candidates 7, 5, 6, 5 keep 7, then 5, and split ends at first + 1.
  for (int32_t j = 0; j < count; ++j)
    if (double(best) > candidates[j]) {
      best = float(candidates[j]);
      split = first + j;
    }
}

using TSplitDouble4 = double __attribute__((vector_size(32)));
using TSplitFloat4 = float __attribute__((vector_size(16)));

// Four candidates at a time in the baseline's vectors.
float SplitPlain(TLoopCoordinates p, const float* left, const float* right, int32_t i, int32_t k, float none,
                 int32_t& split)
{
  const double ax = p.x[i], ay = p.y[i], az = p.z[i];
  const double vx = p.x[k] - ax, vy = p.y[k] - ay, vz = p.z[k] - az;
  float best = none;
  // Splits start at i + 1, which is at least 1, so 0 can stand for no split found.
  split = 0;
  int32_t m = i + 1;
  // Whole blocks only, so nothing past k - 1 is read here. With i = 0 and k = 11 the blocks start
  // at 1 and 5, and the scan below takes 9 and 10.
  for (; m + 4 <= k; m += 4) {
    TSplitDouble4 ux, uy, uz;
    TSplitFloat4 l, r;
    // Copied rather than read through a vector pointer, since p.x + m need not be aligned for one.
    std::memcpy(&ux, p.x + m, sizeof ux);
    std::memcpy(&uy, p.y + m, sizeof uy);
    std::memcpy(&uz, p.z + m, sizeof uz);
    std::memcpy(&l, left + m, sizeof l);
    std::memcpy(&r, right + m, sizeof r);
    ux -= ax, uy -= ay, uz -= az;
    const TSplitDouble4 cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const TSplitDouble4 c = (cx * cx + cy * cy + cz * cz) + __builtin_convertvector(l, TSplitDouble4) +
                       __builtin_convertvector(r, TSplitDouble4);
    const auto below = c < double(best);
    // Skipping the block loses nothing: a replay can only lower the kept weight, so a candidate
    // not below it now would not be taken later in the block either.
    if (!(below[0] | below[1] | below[2] | below[3])) continue;
    double candidates[4];
    std::memcpy(candidates, &c, sizeof candidates);
    TakeSplitBlock(candidates, 4, m, best, split);
  }
  // The up to three splits left over, continuing from the weight and split the blocks kept.
  ScanSplits(p, left, right, i, k, m, best, split);
  return best;
}

#if defined(__x86_64__)
// Eight candidates at a time in 256-bit vectors (no fused products, which would round
// otherwise than the scan).
[[gnu::target("avx2")]] float SplitWide(TLoopCoordinates p, const float* left, const float* right, int32_t i,
                                        int32_t k, float none, int32_t& split)
{
  const double ax = p.x[i], ay = p.y[i], az = p.z[i];
  const double vx = p.x[k] - ax, vy = p.y[k] - ay, vz = p.z[k] - az;
  const __m256d Ax = _mm256_set1_pd(ax), Ay = _mm256_set1_pd(ay), Az = _mm256_set1_pd(az);
  const __m256d Vx = _mm256_set1_pd(vx), Vy = _mm256_set1_pd(vy), Vz = _mm256_set1_pd(vz);
  float best = none;
  split = 0;
  // The last block reads up to seven entries past k - 1 (the arrays are padded for it) and
  // masks off their lanes.
  for (int32_t m = i + 1; m < k; m += 8) {
    __m256d c[2];
    for (int32_t h = 0; h < 2; ++h) {
      const int32_t at = m + 4 * h;
      const __m256d ux = _mm256_sub_pd(_mm256_loadu_pd(p.x + at), Ax);
      const __m256d uy = _mm256_sub_pd(_mm256_loadu_pd(p.y + at), Ay);
      const __m256d uz = _mm256_sub_pd(_mm256_loadu_pd(p.z + at), Az);
      const __m256d cx = _mm256_sub_pd(_mm256_mul_pd(uy, Vz), _mm256_mul_pd(uz, Vy));
      const __m256d cy = _mm256_sub_pd(_mm256_mul_pd(uz, Vx), _mm256_mul_pd(ux, Vz));
      const __m256d cz = _mm256_sub_pd(_mm256_mul_pd(ux, Vy), _mm256_mul_pd(uy, Vx));
      const __m256d area = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(cx, cx), _mm256_mul_pd(cy, cy)),
                                         _mm256_mul_pd(cz, cz));
      // Area first, then left, then right, as in the scan: another order of additions could round
      // differently and change which split wins.
      c[h] = _mm256_add_pd(_mm256_add_pd(area, _mm256_cvtps_pd(_mm_loadu_ps(left + at))),
                           _mm256_cvtps_pd(_mm_loadu_ps(right + at)));
    }
    const int32_t count = k - m < 8 ? k - m : 8;
    const __m256d kept = _mm256_set1_pd(double(best));
    // Bit j stands for split m + j. With three splits left the mask is 7 and lanes 3 to 7 drop
    // out. This matters for the lane of k itself, whose triangle has no area and could otherwise
    // win. The ordered comparison is false for NaN, like the scan's.
    const int below = (_mm256_movemask_pd(_mm256_cmp_pd(c[0], kept, _CMP_LT_OQ)) |
                       _mm256_movemask_pd(_mm256_cmp_pd(c[1], kept, _CMP_LT_OQ)) << 4) &
                      ((1 << count) - 1);
    if (!below) continue;
    double candidates[8];
    _mm256_storeu_pd(candidates, c[0]);
    _mm256_storeu_pd(candidates + 4, c[1]);
    // Passing count keeps the lanes past the span out of the replay too, where the mask no longer
    // applies.
    TakeSplitBlock(candidates, count, m, best, split);
  }
  return best;
}

// Sixteen candidates at a time in 512-bit vectors, the lanes past the span masked off. The
// explicitly rounded forms keep each product and sum apart: plain ones could be fused into
// multiply-adds here, which round otherwise than the scan.
// The masked forms with every lane taken: the unmasked ones merge into an undefined vector,
// which GCC 12 reports as read uninitialised.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d SplitSub(__m512d a, __m512d b)
{
  return _mm512_mask_sub_round_pd(a, __mmask8(0xFF), a, b, _MM_FROUND_CUR_DIRECTION);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d SplitAdd(__m512d a, __m512d b)
{
  return _mm512_mask_add_round_pd(a, __mmask8(0xFF), a, b, _MM_FROUND_CUR_DIRECTION);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d SplitMul(__m512d a, __m512d b)
{
  return _mm512_mask_mul_round_pd(a, __mmask8(0xFF), a, b, _MM_FROUND_CUR_DIRECTION);
}

// Widening Single to Double is exact, so the weights enter the sum as the scan's do. The zeros are
// only a defined merge source; with all eight lanes taken none of them shows.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d SplitWiden(__m256 a)
{
  return _mm512_mask_cvtps_pd(_mm512_setzero_pd(), __mmask8(0xFF), a);
}

[[gnu::target("avx512f")]] float SplitWidest(TLoopCoordinates p, const float* left, const float* right,
                                             int32_t i, int32_t k, float none, int32_t& split)
{
  const double ax = p.x[i], ay = p.y[i], az = p.z[i];
  const double vx = p.x[k] - ax, vy = p.y[k] - ay, vz = p.z[k] - az;
  const __m512d Ax = _mm512_set1_pd(ax), Ay = _mm512_set1_pd(ay), Az = _mm512_set1_pd(az);
  const __m512d Vx = _mm512_set1_pd(vx), Vy = _mm512_set1_pd(vy), Vz = _mm512_set1_pd(vz);
  float best = none;
  split = 0;
  // A last block starting at k - 1 reads up to k + 14, fifteen entries past the span's last split,
  // which is the most that SplitPadding allows for.
  for (int32_t m = i + 1; m < k; m += 16) {
    __m512d c[2];
    for (int32_t h = 0; h < 2; ++h) {
      const int32_t at = m + 8 * h;
      const __m512d ux = SplitSub(_mm512_loadu_pd(p.x + at), Ax);
      const __m512d uy = SplitSub(_mm512_loadu_pd(p.y + at), Ay);
      const __m512d uz = SplitSub(_mm512_loadu_pd(p.z + at), Az);
      const __m512d cx = SplitSub(SplitMul(uy, Vz), SplitMul(uz, Vy));
      const __m512d cy = SplitSub(SplitMul(uz, Vx), SplitMul(ux, Vz));
      const __m512d cz = SplitSub(SplitMul(ux, Vy), SplitMul(uy, Vx));
      const __m512d area = SplitAdd(SplitAdd(SplitMul(cx, cx), SplitMul(cy, cy)), SplitMul(cz, cz));
      c[h] = SplitAdd(SplitAdd(area, SplitWiden(_mm256_loadu_ps(left + at))),
                      SplitWiden(_mm256_loadu_ps(right + at)));
    }
    const int32_t count = k - m < 16 ? k - m : 16;
    const __m512d kept = _mm512_set1_pd(double(best));
    // The first eight splits give bits 0 to 7 and the next eight bits 8 to 15, so a full block's
    // mask is 65535.
    const int below = (int(_mm512_cmp_pd_mask(c[0], kept, _CMP_LT_OQ)) |
                       int(_mm512_cmp_pd_mask(c[1], kept, _CMP_LT_OQ)) << 8) &
                      ((1 << count) - 1);
    if (!below) continue;
    double candidates[16];
    _mm512_storeu_pd(candidates, c[0]);
    _mm512_storeu_pd(candidates + 8, c[1]);
    TakeSplitBlock(candidates, count, m, best, split);
  }
  return best;
}
#endif

}  // namespace

float CheapestSplit(TLoopCoordinates p, const float* left, const float* right, int32_t i, int32_t k, float none,
                    int32_t& split)
{
#if defined(__x86_64__)
  // Asked once, on the first call, and kept. The wide versions use instructions that other
  // processors lack, so they may be called only behind these checks.
  static const bool widest = __builtin_cpu_supports("avx512f");
  static const bool wide = __builtin_cpu_supports("avx2");
  if (widest) return SplitWidest(p, left, right, i, k, none, split);
  if (wide) return SplitWide(p, left, right, i, k, none, split);
#endif
  return SplitPlain(p, left, right, i, k, none, split);
}
