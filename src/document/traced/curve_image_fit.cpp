// "Image Gradient" relocation: each vertex of a curve moves along its normal onto the
// strongest grey edge of an image within the curve's hot zone.
//
// The work is done in the image's plane at the image's own scale (its placement with the
// scale kept and the turn and shift undone), where the display bitmap is sampled
// directly: a strip of kWidth x kRows square samples across the vertex, spanning the hot
// zone to either side along the normal.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "document/construct/point_lists.h"
#include "document/patient/image_plane.h"
#include "document/traced/dig_snake.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"

namespace {

constexpr int kWidth = 100;  // samples along the normal
constexpr int kHalfRows = 10;  // Gaussian weights and strip rows: 2 x 10 + 1
constexpr int kRows = 2 * kHalfRows + 1;
constexpr double kZero = 1e-10;  // smaller derivative magnitudes count as 0
constexpr int32_t kWhiteToBlack = 0, kAnyTransition = 1;

using TWeights = std::array<double, kRows>;
using TProfile = std::vector<double>;

// exp(-k^2 / f^2) for k = -10..10 with f = kWidth x 0.2 / 6, summing to 1.
TWeights GaussianWeights()
{
  const double f = kWidth * 0.2 / 6;
  TWeights g{};
  double sum = 0;
  for (int k = -kHalfRows; k <= kHalfRows; ++k)
    sum += g[k + kHalfRows] = std::exp(-k * k / (f * f));
  for (double& w : g) w /= sum;
  return g;
}

// The profile smoothed by the weights, renormalised where they run past either end.
TProfile Smooth(const TProfile& p, const TWeights& g)
{
  TProfile s(p.size());
  for (int c = 0; c < kWidth; ++c) {
    double sum = 0, weight = 0;
    for (int k = -kHalfRows; k <= kHalfRows; ++k) {
      if (c + k < 0 || c + k >= kWidth) continue;
      sum += p[c + k] * g[k + kHalfRows];
      weight += g[k + kHalfRows];
    }
    s[c] = sum / weight;
  }
  return s;
}

// Central differences inside, one-sided at the ends; magnitudes below kZero become 0.
TProfile Derivative(const TProfile& s)
{
  TProfile e(s.size());
  for (int c = 0; c < kWidth; ++c) {
    const int a = std::max(c - 1, 0), b = std::min(c + 1, kWidth - 1);
    e[c] = s[b] - s[a];
    if (std::fabs(e[c]) < kZero) e[c] = 0;
  }
  return e;
}

// The column moved lockBias per cent of the way towards the neighbouring extreme of the
// second derivative e2: its maximum for a positive bias, its minimum for a negative one.
int LockToExtreme(int c, const TProfile& e2, int32_t lockBias)
{
  int hi = c, lo = c;
  if (e2[c + 1] > e2[c]) {
    for (int i = c; i <= kWidth - 2 && !(e2[i - 1] > e2[i]); ++i)
      if (e2[i] > e2[i - 1]) hi = i;
    for (int j = c; j >= 1 && !(e2[j] > e2[j + 1]); --j)
      if (e2[j + 1] > e2[j]) lo = j;
  } else {
    for (int i = c; i <= kWidth - 2 && !(e2[i] > e2[i - 1]); ++i)
      if (e2[i - 1] > e2[i]) lo = i;
    for (int j = c; j >= 1 && !(e2[j + 1] > e2[j]); --j)
      if (e2[j] > e2[j + 1]) hi = j;
  }
  const int target = lockBias > 0 ? hi : lo;
  return c + int(std::nearbyint((target - c) * std::abs(lockBias) / 100.0));
}

// The column of the strongest edge of the profile (column 0 at A, the last at B), or -1.
int EdgeColumn(const TProfile& profile, const TWeights& g, int32_t edgeTrans, int32_t lockBias)
{
  TProfile e1 = Derivative(Smooth(profile, g));
  const TProfile e2 = Derivative(e1);
  for (double& v : e1) {
    if (edgeTrans == kWhiteToBlack)
      v = -v;
    else if (edgeTrans == kAnyTransition)
      v = std::fabs(v);
  }
  // Edge strength where the second derivative changes sign between c and c + 1, or
  // passes through 0 at c itself (an edge centred on a sample, as a symmetric one is),
  // then its local maxima.
  TProfile q(kWidth, 0), r(kWidth, 0);
  for (int c = 0; c + 1 < kWidth; ++c) {
    const bool zeroAtC = c > 0 && e2[c] == 0 && e2[c - 1] * e2[c + 1] < 0;
    if (e2[c] * e2[c + 1] < 0 || zeroAtC) q[c] = e1[c];
  }
  for (int c = 1; c + 1 < kWidth; ++c)
    if (q[c] >= q[c - 1] && q[c] >= q[c + 1]) r[c] = q[c];
  int best = -1;
  for (int c = 0; c < kWidth; ++c)
    if (r[c] > 0 && (best < 0 || r[c] > r[best])) best = c;
  if (best >= 2 && best <= kWidth - 3 && lockBias != 0) best = LockToExtreme(best, e2, lockBias);
  return best;
}

// The display bitmap as the plane frame sees it: plane point (u, v) is image point
// (u / sx, v / sy).
struct TPlaneSampler {
  const TImagePlane& image;
  double sx, sy;
  double GreyAt(double u, double v) const { return image.DisplayGreyAt(u / sx, v / sy); }
};

// The strip about p across the unit normal n (tangent t): column c lies (c - kWidth / 2)
// samples from p along n, row r (r - kHalfRows) samples along t; rows weighted by g.
TProfile StripProfile(const TPlaneSampler& sampler, const vectord2& p, const vectord2& n,
                      const vectord2& t, double step, const TWeights& g)
{
  TProfile profile(kWidth, 0);
  for (int c = 0; c < kWidth; ++c) {
    const double a = (c - kWidth / 2) * step;
    for (int r = 0; r < kRows; ++r) {
      const double b = (r - kHalfRows) * step;
      const double grey = sampler.GreyAt(p[0] + a * n[0] + b * t[0], p[1] + a * n[1] + b * t[1]);
      profile[c] += grey * g[r];
    }
  }
  return profile;
}

// The search segment from a to b of the image's plane, shown on the 2D display in data
// units as feedback while the relocation runs.
void ShowSearch(const TMatrix4d& fromPlane, const vectord2& a, const vectord2& b)
{
  const vector3 p = MatrixTransformToSingle(a[0], a[1], 0, fromPlane);
  const vector3 q = MatrixTransformToSingle(b[0], b[1], 0, fromPlane);
  MainServices().ShowSearchSegment(p[0], p[1], q[0], q[1], TSearchSegmentStyle::CurveDottedGreen);
}

}  // namespace

int32_t TDigSnake::AdaptToImage(TRadChild* aChild)
{
  const TImagePlane* image = ImagePlaneOf(aChild);
  if (!image || hotZone == 0 || activePoints.empty()) return 0;
  const TMatrix4d M = image->Placement();
  const vectord3 scale = MatrixDecompose4x4D(M).scale;
  if (scale[0] == 0 || scale[1] == 0) return 0;
  TMatrix4d S = MatrixIdentity4x4D();
  S[0] = scale[0];
  S[5] = scale[1];
  const TMatrix4d toPlane = MatrixMultiply4x4D(MatrixInverse4x4D(M), S);
  const TMatrix4d fromPlane = MatrixInverse4x4D(toPlane);

  const size_t n = activePoints.size();
  std::vector<vectord2> start(n);
  for (size_t i = 0; i < n; ++i) {
    TXROwnedPoint& v = *activePoints[i];
    const vector3 q = MatrixTransformToSingle(v.GetX(), v.GetY(), v.GetZ(), toPlane);
    start[i] = {q[0], q[1]};
  }
  const TWeights g = GaussianWeights();
  const TPlaneSampler sampler{*image, scale[0], scale[1]};
  const double step = 2.0 * hotZone / kWidth;
  std::vector<vectord2> moved = start;
  for (size_t i = 0; i < n; ++i) {
    const vectord2& prev = i > 0 ? start[i - 1] : (isClosed ? start[n - 1] : start[i]);
    const vectord2& next = i + 1 < n ? start[i + 1] : (isClosed ? start[0] : start[i]);
    if (prev[0] == next[0] && prev[1] == next[1]) continue;
    const double len = std::hypot(next[0] - prev[0], next[1] - prev[1]);
    const vectord2 t{(next[0] - prev[0]) / len, (next[1] - prev[1]) / len};
    const vectord2 normal{-t[1], t[0]};
    ShowSearch(fromPlane, {start[i][0] - hotZone * normal[0], start[i][1] - hotZone * normal[1]},
               {start[i][0] + hotZone * normal[0], start[i][1] + hotZone * normal[1]});
    const TProfile profile = StripProfile(sampler, start[i], normal, t, step, g);
    const int c = EdgeColumn(profile, g, edgeTrans, lockBias);
    if (c < 0) continue;
    const double o = (c - kWidth / 2) * step;
    moved[i] = {start[i][0] + o * normal[0], start[i][1] + o * normal[1]};
  }
  for (size_t i = 0; i < n; ++i) {
    const vector3 w = MatrixTransformToSingle(moved[i][0], moved[i][1], 0, fromPlane);
    activePoints[i]->SetXYZ(w[0], w[1], w[2]);
  }
  return 0;
}
