/*
 * Decides the polygon test by the parity of edge crossings; both box tests share one routine that
 * projects p's offset from the box centre onto the axes.
 */
#include "math/geometry/containment.h"

#include <cmath>

#include "math/geometry/vector_ops.h"

bool PointInPolygon2D(const TVd2Array& polygon, double x, double y)
{
  bool inside = false;
  const size_t n = polygon.size();
  // j trails i and starts at the last vertex, which closes the polygon; for n = 0 it wraps but is
  // never used.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = polygon[i][0], yi = polygon[i][1];
    const double xj = polygon[j][0], yj = polygon[j][1];
    // A horizontal edge fails both half-open ranges, so yj - yi is never zero in the division.
    if ((y > yi && y <= yj) || (y > yj && y <= yi))
      if (x > xi + (y - yi) / (yj - yi) * (xj - xi)) inside = !inside;
  }
  return inside;
}

bool PointInOrientedBoxLocal(const vectord3& u, const vectord3& v, const vectord3& w,
                             const vectord3& corner, double a, double b, double c,
                             const vectord3& p, vectord3& local)
{
  // This is the full diagonal; the 0.5 below makes it the offset from corner to centre.
  const vectord3 half =
      VectorAdd3D(VectorAdd3D(VectorScale3D(u, a), VectorScale3D(v, b)), VectorScale3D(w, c));
  const vectord3 d = VectorSub3D(p, VectorAdd3D(corner, VectorScale3D(half, 0.5)));
  const double du = VectorDot3D(d, u), dv = VectorDot3D(d, v), dw = VectorDot3D(d, w);
  local = {du + a / 2, dv + b / 2, dw + c / 2};
  return a >= 2 * std::fabs(du) && b >= 2 * std::fabs(dv) && c >= 2 * std::fabs(dw);
}

bool PointInOrientedBox(const vectord3& u, const vectord3& v, const vectord3& w,
                        const vectord3& corner, double a, double b, double c, const vectord3& p)
{
  vectord3 local;
  return PointInOrientedBoxLocal(u, v, w, corner, a, b, c, p, local);
}
