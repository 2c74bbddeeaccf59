/*
 * Measures how far a world point lies from a target mesh, with a sign for the side it is on.
 * SurfaceDistance takes the closest triangle, point and region code from the target's tree, then
 * compares the direction to that point with the normal FeatureNormal picks for the region. Normals
 * are worked out in the target's own frame and brought into the world by normalMatrix. The
 * target's tree must exist before the call.
 */
#include "mesh/compare/surface_distance.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/align_match.h"
#include "mesh/compare/align_types.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

vectord3 VertexPoint(const TMeshSurface& mesh, int32_t v)
{
  const TMeshVertex& p = mesh.vertices[size_t(v)];
  return {p.x, p.y, p.z};
}

vectord3 FaceNormal(const TMeshSurface& mesh, int32_t t)
{
  const vectord3 p0 = VertexPoint(mesh, mesh.edges[size_t(3 * t)].v);
  const vectord3 p1 = VertexPoint(mesh, mesh.edges[size_t(3 * t + 1)].v);
  const vectord3 p2 = VertexPoint(mesh, mesh.edges[size_t(3 * t + 2)].v);
  return VectorNormalize3D(VectorCross3D(VectorSub3D(p1, p0), VectorSub3D(p2, p1)));
}

// The angle-weighted normal of vertex a over the triangles leaving it.
vectord3 CornerNormal(const TMeshSurface& mesh, int32_t a)
{
  T1DIntegerArray around;
  mesh.GetEmanatingEdges(a, around);
  const vectord3 A = VertexPoint(mesh, a);
  vectord3 sum{0, 0, 0};
  for (const int32_t h : around) {
    const vectord3 ab = VectorSub3D(VertexPoint(mesh, mesh.edges[size_t(h)].v), A);
    const vectord3 ac = VectorSub3D(VertexPoint(mesh, mesh.edges[size_t(MeshNext(h))].v), A);
    const vectord3 n = VectorNormalize3D(VectorCross3D(ab, ac));
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    const double angle =
        std::acos(std::clamp(VectorDot3D(VectorNormalize3D(ab), VectorNormalize3D(ac)), -1.0, 1.0));
    for (size_t k = 0; k < 3; ++k) sum[k] += angle * n[k];
  }
  return VectorNormalize3D(sum);
}

// The normal of the closest feature, in the target's own frame.
vectord3 FeatureNormal(const TMeshSurface& mesh, int32_t t, int32_t r)
{
  // Regions 1 to 3 are the sides and 4 to 6 the corners of triangle t. With t = 10 and r = 2 the
  // side is entry 31; a twin of 47 means the neighbour is triangle 47 / 3 = 15.
  if (r >= 1 && r <= 3) {
    const int32_t twin = mesh.edges[size_t(3 * t + r - 1)].e;
    const vectord3 n = FaceNormal(mesh, t);
    if (twin < 0) return n;
    const vectord3 m = FaceNormal(mesh, twin / 3);
    // The mean is left unnormalized, as SurfaceDistance uses just the sign of its dot product.
    return {(n[0] + m[0]) / 2, (n[1] + m[1]) / 2, (n[2] + m[2]) / 2};
  }
  if (r >= 4 && r <= 6) return CornerNormal(mesh, mesh.edges[size_t(3 * t + r - 4)].v);
  return FaceNormal(mesh, t);
}

}  // namespace

float SurfaceDistance(const TMeshSurface& target, const TMatrix4d& normalMatrix, const vectord3& p,
                      bool excludeOverhang, bool absoluteDist, int32_t& hint)
{
  double d;
  int32_t r;
  vectord3 f, bary;
  const int32_t t = target.theKdTreeTri->SearchExactNNFrom(p[0], p[1], p[2], hint, d, r, f, bary);
  // The test of t comes first: r is read only once a triangle was found.
  if (t < 0 || (excludeOverhang && FeatureOnBoundary(target, t, r))) return MissingDistance;
  if (!absoluteDist) {
    const vectord3 dir = VectorNormalize3D(VectorSub3D(f, p));
    const vectord3 n = MatrixTransformNormal3D(FeatureNormal(target, t, r), normalMatrix);
    const double side = VectorDot3D(n, dir);
    // dir runs from p to the surface, so in front of a face it opposes the normal: p two units
    // above an upward face gives side = -1 and d stays +2.
    d = side > 0 ? -d : side < 0 ? d : 0.0;
  }
  return float(d / LengthUnitFactor);
}
