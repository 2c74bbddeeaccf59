/*
 * Finds the circumcentre of the triangle, then climbs along its normal until the corners are at
 * the given radius.
 */
#include "math/geometry/sphere_centre.h"

#include <cmath>

#include "math/geometry/vector_ops.h"

bool BallCentreOnTriangle(const vectord3& p0, const vectord3& p1, const vectord3& p2, double radius,
                          const vectord3& n, vectord3& c)
{
  const vectord3 e1 = VectorSub3D(p1, p0), e2 = VectorSub3D(p2, p0);
  const vectord3 normal = VectorCross3D(e1, e2);
  const double a = VectorDot3D(normal, normal);
  if (a == 0.0) return false;
  const double b = VectorDot3D(e1, e1), cc = VectorDot3D(e2, e2);
  // Offset of the circumcentre from p0.
  const vectord3 o = VectorScale3D(
      VectorCross3D(VectorSub3D(VectorScale3D(e2, b), VectorScale3D(e1, cc)), normal), 0.5 / a);
  const double s = radius * radius - VectorDot3D(o, o);
  if (s < 0.0) return false;
  // The normal has length sqrt(a), so g both normalises it and sets the height: corners (0, 0, 0),
  // (2, 0, 0), (0, 2, 0) with radius 2 give s = 2 and height sqrt(2).
  const double g = std::sqrt(s / a);
  const double side = VectorDot3D(normal, n);
  const double k = side > 0.0 ? 1.0 : (side < 0.0 ? -1.0 : 0.0);
  c = VectorAdd3D(VectorAdd3D(p0, o), VectorScale3D(normal, g * k));
  return true;
}
