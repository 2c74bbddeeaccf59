/*
 * Searches for the box grid that covers a point set with the fewest boxes by trying rotations and,
 * within each, shifted grid origins. Each rotation turns the points rather than the grid, measures
 * their bounding box and sizes one occupancy bit array that its offset trials reuse. A trial
 * counts the distinct boxes hit and replaces the cover when it needs fewer. The run can end early
 * between trials or when a grid is too large, and the cover then keeps the best trial so far.
 */
#include "image/analysis/fractal_box_counting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <vector>

#include "framework/program/long_process.h"
#include "framework/program/progress_bar_step.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/curves.h"
#include "math/geometry/matrix_ops.h"

namespace {

double RadicalInverse(int32_t r, int32_t base)
{
  int32_t p = 0, q = 1;
  RadicalInverseFraction(r, base, p, q);
  // Converting p first avoids an integer division; r = 3 in base 2 gives 3/4 = 0.75.
  return static_cast<double>(p) / q;
}

}  // namespace

TMatrix3d BoxCountRotation(int32_t r, int32_t n, bool planar)
{
  if (planar) {
    // The angles stop short of a half turn: n = 4 gives 0, 45, 90 and 135 degrees.
    const double a = std::numbers::pi * r / n;
    return {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
  }
  const double phi = 2 * std::numbers::pi * RadicalInverse(r, 2);
  const double theta = 2 * std::numbers::pi * RadicalInverse(r, 3);
  // v has length 1 because its squared parts add up to r/n + (1 - r/n). This needs r between 0 and
  // n, otherwise a square root gets a negative argument.
  const double v[3] = {std::sqrt(static_cast<double>(r) / n) * std::cos(phi),
                       std::sqrt(static_cast<double>(r) / n) * std::sin(phi),
                       std::sqrt(1 - static_cast<double>(r) / n)};
  TMatrix3d h{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) h[i * 3 + j] = 2 * v[i] * v[j] - (i == j ? 1 : 0);
  const TMatrix3d z{
      std::cos(theta), std::sin(theta), 0, -std::sin(theta), std::cos(theta), 0, 0, 0, 1};
  return MatrixMultiply3x3D(h, z);
}

TReturnStruct FractalBoxCounting(TProgressGauge* gauge, const TVd3Array& points, double boxSize,
                                 int32_t nOff, int32_t nRot, bool planarOffsets,
                                 bool planarRotations, TBoxCover& cover)
{
  TReturnStruct result;
  result.returnType = rtFatal;
  // Written as a negated comparison so that a NaN box size is refused too. The result is already
  // rtFatal here, and each early return relies on that.
  if (!(boxSize > 0) || points.size() < 3 || nOff < 1 || nRot < 1) return result;
  const int64_t total = static_cast<int64_t>(nOff) * nOff * nRot * (planarOffsets ? 1 : nOff);
  if (gauge) {
    gauge->SetMax(64);
    ProgressBarStep(gauge, 0);
  }
  // Starting at the maximum lets the first finished trial fill the cover; until then its origin,
  // rotation and grid keep the caller's values.
  cover.count = std::numeric_limits<int32_t>::max();
  const double f = 1 / boxSize;
  const int nz2 = planarOffsets ? 1 : nOff;
  const double step = boxSize / nOff;
  std::vector<bool> bits;
  TVd3Array rotated(points.size());
  int64_t done = 0;
  for (int r = 0; r < nRot; ++r) {
    const TMatrix3d rot = BoxCountRotation(r, nRot, planarRotations);
    vectord3 lo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::max()};
    vectord3 hi{-lo[0], -lo[1], -lo[2]};
    for (size_t i = 0; i < points.size(); ++i) {
      rotated[i] = Matrix3x3TransformVector3D(rot, points[i]);
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], rotated[i][k]);
        hi[k] = std::max(hi[k], rotated[i][k]);
      }
    }
    const vectord3 d{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    const double estimate = (d[0] / boxSize) * (d[1] / boxSize) * (d[2] / boxSize);
    // The extra box per axis leaves room for the origin to slide down by almost one box: extent 10
    // with side 4 gives ceil(2.5) + 1 = 4 boxes.
    const vectori3 n{static_cast<int32_t>(std::max(std::ceil(d[0] * f) + 1, 1.0)),
                     static_cast<int32_t>(std::max(std::ceil(d[1] * f) + 1, 1.0)),
                     static_cast<int32_t>(std::max(std::ceil(d[2] * f) + 1, 1.0))};
    int32_t cells = 0;
    bool overflow =
        __builtin_mul_overflow(n[0], n[1], &cells) || __builtin_mul_overflow(cells, n[2], &cells);
    if (!overflow) {
      try {
        // The grid size depends on the rotated bounding box, so the array is sized anew for each
        // rotation. A failed allocation is reported like an overflow.
        bits.assign(static_cast<size_t>(cells), false);
      } catch (const std::bad_alloc&) {
        overflow = true;
      }
    }
    if (overflow) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "Too many boxes. Current settings result in more than %.0f boxes.", estimate);
      result.title = "Error in calculating box counts.";
      result.subtitle = text;
      return result;
    }
    for (int k = 1; k <= nz2; ++k)
      for (int j = 1; j <= nOff; ++j)
        for (int i = 1; i <= nOff; ++i) {
          if (!LongProcessGoOn()) {
            result.title = "Box counting interrupted by user.";
            return result;
          }
          std::fill(bits.begin(), bits.end(), false);
          // With side 8 and nOff 4 the step is 2, and the origin lies 6, 4, 2, then 0 below the
          // low corner. With planar offsets nz2 and k are both 1, so z does not shift.
          const vectord3 o{lo[0] - (nOff - i) * step, lo[1] - (nOff - j) * step,
                           lo[2] - (nz2 - k) * step};
          int32_t c = 0;
          for (const vectord3& p : rotated) {
            // Clamped against rounding at the bounding box's far faces.
            const int ix = std::clamp(static_cast<int>(std::floor((p[0] - o[0]) * f)), 0, n[0] - 1);
            const int iy = std::clamp(static_cast<int>(std::floor((p[1] - o[1]) * f)), 0, n[1] - 1);
            const int iz = std::clamp(static_cast<int>(std::floor((p[2] - o[2]) * f)), 0, n[2] - 1);
            // x runs fastest, then y, then z; the order only has to be unique per box.
            const size_t bit =
                static_cast<size_t>(n[0]) * n[1] * iz + static_cast<size_t>(n[0]) * iy + ix;
            if (!bits[bit]) {
              bits[bit] = true;
              ++c;
            }
          }
          // The strict comparison keeps the earliest of equal trials. The origin is in rotated
          // coordinates, so it is meaningful only together with rot.
          if (c < cover.count) {
            cover.count = c;
            cover.origin = o;
            cover.rotMatrix = rot;
            cover.gridLength = n;
          }
          ++done;
          const int32_t pos = static_cast<int32_t>(done * 64 / total);
          if (gauge && gauge->Position() < pos) ProgressBarStep(gauge, pos);
        }
  }
  result.returnType = rtOK;
  return result;
}
