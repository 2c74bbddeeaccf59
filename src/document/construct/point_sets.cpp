/*
 * Reduces point lists and coordinate arrays to one position, direction or index. The averages and
 * boxes over TXRPoint lists skip entries that UsablePoint rejects, whereas NearestPointIndex
 * compares every entry. Both BoundingMarkerPos functions get their extent from BoundingBox and
 * then let HandleCoord pick a position on each axis. The array functions work on plain coordinates
 * and report by their result whether there was enough input.
 */
#include "document/construct/point_sets.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/elements/xray_point.h"
#include "math/linalg/pca_nipals.h"

namespace {

// Minimum and maximum of x, y, z over the valid points; false when there is none.
bool BoundingBox(const std::vector<TXRPoint*>& list, vectord3& lo, vectord3& hi)
{
  bool any = false;
  for (TXRPoint* p : list) {
    if (!UsablePoint(p)) continue;
    const vectord3 c{p->GetX(), p->GetY(), p->GetZ()};
    for (int i = 0; i < 3; ++i) {
      // The first usable point overwrites both ends, so whatever lo and hi held on entry does not
      // count.
      lo[i] = any ? std::min(lo[i], c[i]) : c[i];
      hi[i] = any ? std::max(hi[i], c[i]) : c[i];
    }
    any = true;
  }
  return any;
}

// Minimum, centre or maximum of one axis for a handle position 0, 1 or 2.
double HandleCoord(const vectord3& lo, const vectord3& hi, int axis, int position)
{
  switch (position) {
    case 0: return lo[axis];
    // Half the extent is added to the minimum: 10 and 30 give 20.
    case 1: return lo[axis] + (hi[axis] - lo[axis]) / 2;
    default: return hi[axis];
  }
}

}  // namespace

bool AverageOfValidPoints(const std::vector<TXRPoint*>& list, double& x, double& y, double& z)
{
  // The outputs double as running sums, so they must start at 0; that is also what the caller sees
  // when no point is usable.
  x = y = z = 0;
  int count = 0;
  for (TXRPoint* p : list) {
    if (!UsablePoint(p)) continue;
    x += p->GetX();
    y += p->GetY();
    z += p->GetZ();
    ++count;
  }
  if (count == 0) return false;
  x /= count;
  y /= count;
  z /= count;
  return true;
}

bool ArrayCentroid2D(const TVd2Array& points, double& x, double& y)
{
  if (points.empty()) return false;
  double sx = 0, sy = 0;
  for (const vectord2& p : points) {
    sx += p[0];
    sy += p[1];
  }
  x = sx / static_cast<double>(points.size());
  y = sy / static_cast<double>(points.size());
  return true;
}

bool ArrayCentroid3D(const TVd3Array& points, vectord3& centroid)
{
  if (points.empty()) return false;
  vectord3 sum{0, 0, 0};
  for (const vectord3& p : points)
    for (int i = 0; i < 3; ++i) sum[i] += p[i];
  // Written only after the whole sum is done, so centroid may even be an element of points.
  for (int i = 0; i < 3; ++i) centroid[i] = sum[i] / static_cast<double>(points.size());
  return true;
}

bool PrincipalAxis3D(const TVd3Array& points, vectord3& axis)
{
  if (points.size() < 2) return false;
  T2DRealArray table;
  table.reserve(points.size());
  for (const vectord3& p : points) table.push_back({p[0], p[1], p[2]});
  // One column each, for a single component: scores has a row per point, loadings a row per
  // coordinate. The axis is therefore column 0 read down the three rows of loadings.
  T2DRealArray scores(points.size(), T1DRealVector(1, 0.0));
  T2DRealArray loadings(3, T1DRealVector(1, 0.0));
  PCANipals(2, table, scores, loadings);
  const vectord3 a{loadings[0][0], loadings[1][0], loadings[2][0]};
  // Coincident points leave a zero loading: there is no axis.
  if (a[0] == 0 && a[1] == 0 && a[2] == 0) return false;
  axis = a;
  return true;
}

void RotatePoint2D(double& x, double& y, double theta, const TFloatPoint& centre)
{
  if (theta == 0) return;
  const double c = std::cos(theta), s = std::sin(theta);
  // Both offsets are saved first, since y still needs the old x after x has been overwritten.
  const double dx = x - centre.x, dy = y - centre.y;
  x = dx * c - dy * s + centre.x;
  y = dx * s + dy * c + centre.y;
}

bool BoundingMarkerPos2D(const std::vector<TXRPoint*>& list, int index, double& x, double& y)
{
  x = y = 0;
  vectord3 lo{}, hi{};
  if (!BoundingBox(list, lo, hi)) return false;
  if (index < 0 || index > 8) return true;
  // Index 5 gives column 2 and row 1: maximum x, middle y.
  x = HandleCoord(lo, hi, 0, index % 3);
  y = HandleCoord(lo, hi, 1, index / 3);
  return true;
}

bool BoundingMarkerPos3D(const std::vector<TXRPoint*>& list, int index, double& x, double& y,
                         double& z)
{
  x = y = z = 0;
  vectord3 lo{}, hi{};
  if (!BoundingBox(list, lo, hi)) return false;
  if (index >= 0 && index <= 26) {
    // Index 14 is 5 within its layer, so column 2 and row 1, and it lies in the middle layer:
    // maximum x, middle y, middle z.
    x = HandleCoord(lo, hi, 0, index % 9 % 3);
    y = HandleCoord(lo, hi, 1, index % 9 / 3);
  }
  z = HandleCoord(lo, hi, 2, index <= 8 ? 0 : index <= 17 ? 1 : 2);
  return true;
}

int NearestPointIndex(const std::vector<TXRPoint*>& list, TXRPoint* P, int defaultIndex)
{
  int best = defaultIndex;
  float bestDistance = 0;
  const double px = P->GetX(), py = P->GetY(), pz = P->GetZ();
  for (size_t i = 0; i < list.size(); ++i) {
    const double dx = list[i]->GetX() - px, dy = list[i]->GetY() - py, dz = list[i]->GetZ() - pz;
    // Distances that differ only beyond single precision become equal here, and the strict
    // comparison below then keeps the earlier entry.
    const float d = static_cast<float>(dx * dx + dy * dy + dz * dz);
    if (i == 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}
