/*
 * Scores how well two images match by the mutual information of their grey values and searches for
 * the pose that maximises it. The moving image's sample pixels are optionally thinned, their mean
 * serves as the rotation centre, and each candidate pose is scored by reading the fixed image at
 * the places where the samples land. The search itself knows nothing of images: it calls the
 * evaluate hook and compares the numbers it returns.
 */
#include "image/analysis/mutual_information.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"

double MutualInformation(const T1DByteVector& a, const T1DByteVector& b)
{
  const size_t n = std::min(a.size(), b.size());
  if (n == 0) return 0;
  std::vector<int32_t> joint(64 * 64, 0);
  std::array<int32_t, 64> ha{}, hb{};
  for (size_t i = 0; i < n; ++i) {
    const int qa = a[i] >> 2, qb = b[i] >> 2;
    ++joint[qa * 64 + qb];
    ++ha[qa];
    ++hb[qb];
  }
  const double total = static_cast<double>(n);
  double mi = 0;
  for (int i = 0; i < 64; ++i)
    for (int j = 0; j < 64; ++j) {
      const int32_t h = joint[i * 64 + j];
      // Empty cells add nothing and would need log(0). A filled cell has non-zero marginals, so
      // the division below is defined. Two equal vectors {0, 255} fill two cells with p = 0.5,
      // each adding 0.5 ln 2, in total 0.693.
      if (h == 0) continue;
      const double p = h / total;
      mi += p * std::log(p / ((ha[i] / total) * (hb[j] / total)));
    }
  return mi;
}

void SubsampleCoords(TV2WordArray& coords, int32_t percentage, std::mt19937& random)
{
  const size_t n = coords.size();
  if (percentage == 100 || n <= 100) return;
  std::uniform_int_distribution<size_t> pick(0, n - 1);
  for (size_t i = 0; i < n; ++i) {
    const size_t a = pick(random), b = pick(random);
    std::swap(coords[a], coords[b]);
  }
  // The exchanges above make the kept head a random choice. 101 entries at 50 percent give 50.5,
  // which rounds to 50.
  coords.resize(static_cast<size_t>(std::nearbyint(n * percentage / 100.0)));
}

vectord2 CoordsCentre(const TV2WordArray& coords)
{
  double sx = 0, sy = 0;
  for (const auto& c : coords) {
    sx += c[0];
    sy += c[1];
  }
  const double n = coords.empty() ? 1.0 : static_cast<double>(coords.size());
  return {sx / n, sy / n};
}

double PoseMutualInformation(const TRawImage& fixed, const TV2WordArray& samples,
                             const T1DByteVector& a, const TMatrix4d& pose, int32_t method)
{
  T1DByteVector b;
  // The product applies the pose first, then the inverse placement: moving pixel to world to fixed
  // pixel. The values in b must line up with those in a, entry by entry.
  fixed.PixelValuesAtCoordsInterpolate(
      samples, b, MatrixMultiply4x4D(pose, MatrixInverse4x4D(fixed.theMatrix)), method);
  return MutualInformation(a, b);
}

TMatrix4d TAlignSearch::Run(const TMatrix4d& pose, double& best, int32_t* sweeps) const
{
  TMatrix4d current = pose;
  double s = 20, angle = 2;
  const int32_t k = (adjustX ? 3 : 1) * (adjustY ? 3 : 1) * (adjustR ? 3 : 1);
  int32_t i = 0;
  for (;;) {
    bool improved = false, stopped = false;
    TMatrix4d chosen = current;
    int32_t j = 1;
    // World position of the centre under the current pose, taken once per sweep so that its
    // candidates all turn about the same point.
    const vectord3 w = MatrixTransformPoint3D({centre[0], centre[1], 0}, current);
    for (int kr = adjustR ? -1 : 0; kr <= (adjustR ? 1 : 0) && !stopped; ++kr)
      for (int l = adjustY ? -1 : 0; l <= (adjustY ? 1 : 0) && !stopped; ++l)
        for (int m = adjustX ? -1 : 0; m <= (adjustX ? 1 : 0); ++m) {
          if (keepRunning && !keepRunning()) {
            stopped = true;
            break;
          }
          const double theta = kr * angle * std::numbers::pi / 180;
          TMatrix4d c = MatrixTranslate4x4D(current, m * s, l * s, 0, false);
          if (theta != 0)
            c = MatrixMultiply4x4D(c, MatrixRotationEulerAbout4x4D(0, 0, theta, w[0], w[1], w[2]));
          const double v = evaluate(c);
          if (candidateDone) candidateDone(j, k, v);
          ++j;
          // The caller must pass in best as the value of the starting pose. Candidates all start
          // from current while best rises during the sweep, so chosen ends as the best of them; a
          // tie keeps the earlier pose.
          if (v > best) {
            best = v;
            chosen = c;
            improved = true;
          }
        }
    if (improved)
      current = chosen;
    else {
      // From 20, fifteen sweeps without improvement bring the step to 0.0006 and end the search.
      s *= 0.5;
      angle *= 0.5;
    }
    ++i;
    if (sweepDone) sweepDone(current, best);
    if (stopped || s < 0.001) break;
    if ((keepRunning && !keepRunning()) || i > 1000) break;
  }
  if (sweeps) *sweeps = i;
  return current;
}
