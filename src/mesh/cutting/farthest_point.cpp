// The point of a mesh farthest from a given point, over its vertices or over where it
// meets a coordinate plane of its own frame.

#include "mesh/cutting/farthest_point.h"

#include "math/geometry/predicates.h"
#include "mesh/model/mesh_surface.h"

namespace {

double PointSquaredDistance(const vectord3& a, const vectord3& b)
{
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool FarthestFromPoint(const TMeshSurface& mesh, const vectord3& theOrigin, int32_t mode, vectord3& foundPt)
{
  const auto& vertices = mesh.vertices;
  const auto& edges = mesh.edges;
  if (vertices.empty() || mode < 0 || mode > 3) return false;
  auto position = [&vertices](int32_t v) {
    const TMeshVertex& p = vertices[v];
    return vectord3{p.x, p.y, p.z};
  };
  double best = 0;
  auto consider = [&](const vectord3& candidate) {
    const double distance = PointSquaredDistance(candidate, theOrigin);
    if (distance > best) {
      best = distance;
      foundPt = candidate;
    }
  };
  if (mode == 0) {
    for (int32_t v = 0; v < static_cast<int32_t>(vertices.size()); ++v) consider(position(v));
    return true;
  }
  // The plane through the origin across the mode's axis, given by three of its points.
  const int axis = mode - 1;
  const vectord3 p0{0, 0, 0};
  const vectord3 p1 = axis == 0 ? vectord3{0, 1, 0} : vectord3{1, 0, 0};
  const vectord3 p2 = axis == 2 ? vectord3{0, 1, 0} : vectord3{0, 0, 1};
  for (int32_t h = 0; h < static_cast<int32_t>(edges.size()); ++h) {
    const int32_t prev = h - h % 3 + (h + 2) % 3;
    const vectord3 a = position(edges[h].v);
    const vectord3 b = position(edges[prev].v);
    const int sideA = Orient3DSign(p0, p1, p2, a);
    const int sideB = Orient3DSign(p0, p1, p2, b);
    if (sideA != 0 && sideA == sideB) continue;
    if (sideA == 0) consider(a);
    if (sideB == 0) consider(b);
    if (sideA != 0 && sideB != 0) {
      const double u = a[axis] / (a[axis] - b[axis]);
      consider({a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1]), a[2] + u * (b[2] - a[2])});
    }
  }
  return true;
}
