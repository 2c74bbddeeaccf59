/*
 * Two independent geometric tests without shared state. The overlap test tries to find an axis
 * that separates triangle and cube and reports overlap when none does; touching counts as overlap.
 */
#include "math/geometry/box_ray.h"

#include <cmath>

#include "math/geometry/curves.h"
#include "math/geometry/vector_ops.h"

namespace {

// Whether the axis e x (unit axis q) separates: projections of an endpoint a of
// edge e and of the opposite vertex b against the cube's projection radius.
bool EdgeAxisSeparates(const vectord3& e, int q, const vectord3& a, const vectord3& b, double h)
{
  vectord3 unit{0, 0, 0};
  unit[q] = 1.0;
  const vectord3 axis = VectorCross3D(e, unit);
  const double pa = VectorDot3D(a, axis), pb = VectorDot3D(b, axis);
  const double mn = std::fmin(pa, pb), mx = std::fmax(pa, pb);
  // The cross product with unit axis q has no q component and just swaps the other two in size, so
  // the radius needs only e[i] and e[j].
  const int i = (q + 1) % 3, j = (q + 2) % 3;
  const double rad = h * std::fabs(e[i]) + h * std::fabs(e[j]);
  return mn > rad || mx < -rad;
}

}  // namespace

bool TriangleBoxOverlap(const vectord3& v0, const vectord3& v1, const vectord3& v2,
                        const vectord3& c, double h)
{
  // Moving the cube's centre to the origin makes its projection on each axis symmetric, from -rad
  // to rad.
  const vectord3 p[3] = {VectorSub3D(v0, c), VectorSub3D(v1, c), VectorSub3D(v2, c)};
  const vectord3 e[3] = {VectorSub3D(p[1], p[0]), VectorSub3D(p[2], p[1]), VectorSub3D(p[0], p[2])};
  for (int k = 0; k < 3; ++k)
    for (int q = 0; q < 3; ++q)
      if (EdgeAxisSeparates(e[k], q, p[k], p[(k + 2) % 3], h)) return false;
  for (int q = 0; q < 3; ++q) {
    double mn, mx;
    MinMax3(p[0][q], p[1][q], p[2][q], mn, mx);
    if (mn > h || mx < -h) return false;
  }
  const vectord3 n = VectorCross3D(e[0], e[1]);
  vectord3 vmin, vmax;
  for (int q = 0; q < 3; ++q) {
    // Picks the cube corners lying furthest against and along the normal, relative to p[0]; the
    // plane misses the cube when both are strictly on one side.
    if (n[q] > 0.0) {
      vmin[q] = -h - p[0][q];
      vmax[q] = h - p[0][q];
    } else {
      vmin[q] = h - p[0][q];
      vmax[q] = -h - p[0][q];
    }
  }
  if (VectorDot3D(n, vmin) > 0.0) return false;
  return VectorDot3D(n, vmax) >= 0.0;
}

int32_t RayTriangleIntersect(const vectord3& o, const vectord3& d, const vectord3& v0,
                             const vectord3& v1, const vectord3& v2, TRulerIntersection& hit)
{
  const vectord3 e1 = VectorSub3D(v1, v0), e2 = VectorSub3D(v2, v0);
  const vectord3 p = VectorCross3D(d, e2);
  const double det = VectorDot3D(e1, p);
  if (std::fabs(det) <= 1e-12) return -1;
  const vectord3 t = VectorSub3D(o, v0);
  const double u = VectorDot3D(t, p) / det;
  if (u < 0.0 || u > 1.0) return -1;
  const vectord3 q = VectorCross3D(t, e1);
  const double v = VectorDot3D(d, q) / det;
  if (v < 0.0 || u + v > 1.0) return -1;
  const double s = VectorDot3D(e2, q) / det;
  hit.coords = VectorAdd3D(o, VectorScale3D(d, s));
  // Hits behind the origin are accepted, and the measured distance stays a true length even if d
  // is not a unit vector.
  const double sign = s > 0.0 ? 1.0 : (s < 0.0 ? -1.0 : 0.0);
  hit.distance = VectorDistance3D(hit.coords, o) * sign;
  return 0;
}
