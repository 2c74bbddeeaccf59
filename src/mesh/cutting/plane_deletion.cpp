// Whole triangles removed behind a plane, without cutting; and the slice plane's crossed
// segments, which this mesh does not give.

#include <cmath>

#include "mesh/model/mesh_surface.h"

void TMeshSurface::DeleteByPlane(double a, double b, double c, double x0, double y0, double z0)
{
  const double s = a * a + b * b + c * c;
  if (s == 0) return;
  constexpr double Behind = -0.0001;
  const double k = 1 / std::sqrt(s), d = -(a * x0 + b * y0 + c * z0);
  std::vector<bool> behind(edges.size() / 3);
  for (size_t t = 0; t < behind.size(); ++t)
    for (size_t h = 3 * t; h < 3 * t + 3 && !behind[t]; ++h) {
      const TMeshVertex& v = vertices[size_t(edges[h].v)];
      behind[t] = (a * v.x + b * v.y + c * v.z + d) * k < Behind;
    }
  DeleteTriangles(behind);
}

TV3Array TMeshSurface::SegmentsIntersectedBySlicePlane(const TMatrix4d&) const
{
  return {};
}
