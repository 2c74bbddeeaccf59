#include "math/geometry/box_ray.h"

#include <cmath>

#include "math/geometry/vector_ops.h"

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
  const double sign = s > 0.0 ? 1.0 : (s < 0.0 ? -1.0 : 0.0);
  hit.distance = VectorDistance3D(hit.coords, o) * sign;
  return 0;
}
