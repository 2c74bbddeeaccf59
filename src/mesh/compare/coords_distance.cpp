// Distances from a list of world points to this mesh's surface, in millimetres at the
// fixed ten units per millimetre, signed by the side of the closest triangle.

#include "mesh/compare/coords_distance.h"

#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "mesh/compare/align_types.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree_tri.h"

int32_t Coords2MeshDistance(const TMeshSurface& mesh, const TVd3Array& coords, bool excludeOverhang,
                            bool absoluteValues, TProgressGauge* aGauge,
                            T1DSingleVector& distancesAr)
{
  T1DSingleVector found(coords.size(), MissingDistance);
  StartGauge(aGauge, 100);
  if (!LongProcessGoOn()) return -1;
  // The points are carried into the mesh's own frame and searched on a tree of its own
  // frame built for this call, so the signs from the stored normals agree with it.
  TkdTreeTri tree;
  const TMatrix4d identity = MatrixIdentity4x4D();
  tree.BuildTree(mesh.vertices, mesh.edges, identity);
  const TMatrix4d toMesh = MatrixInverse4x4D(mesh.theMatrix);
  const auto corner = [&mesh](int32_t h) {
    const TMeshVertex& v = mesh.vertices[size_t(mesh.edges[size_t(h)].v)];
    return vectord3{v.x, v.y, v.z};
  };
  int32_t recorded = 0;
  for (size_t i = 0; i < coords.size(); ++i) {
    const TVector4f p = MatrixProjectVector4S(
        {float(coords[i][0]), float(coords[i][1]), float(coords[i][2]), 1}, toMesh);
    double d = 0;
    int32_t region = -1;
    vectord3 q, bary;
    const int32_t t = tree.SearchExactNN(p[0], p[1], p[2], d, region, q, bary, mesh.vertices,
                                         mesh.edges, identity);
    if (t >= 0) {
      if (!absoluteValues) {
        const vectord3 P0 = corner(3 * t);
        const vectord3 m = VectorCross3D(VectorSub3D(corner(3 * t + 1), P0), VectorSub3D(corner(3 * t + 2), P0));
        if (VectorDot3D(VectorSub3D(q, {p[0], p[1], p[2]}), m) > 0) d = -d;
      }
      d *= 0.1;
      bool inside = true;
      if (excludeOverhang) {
        if (region >= 1 && region <= 3) inside = mesh.edges[size_t(3 * t + region - 1)].e >= 0;
        if (region >= 4) inside = !mesh.VertexOnBoundary(mesh.edges[size_t(3 * t + region - 4)].v);
      }
      if (inside) {
        found[i] = float(d);
        ++recorded;
      }
    }
    const auto pct = int32_t(std::lround(100.0 * double(i) / double(coords.size())));
    if (pct % 5 == 0 && !LongProcessStep(aGauge, pct)) return -1;
  }
  distancesAr = std::move(found);
  return recorded;
}

int32_t TMeshSurface::Coords2MeshDistance(const TVd3Array& coords, bool excludeOverhang,
                                          bool absoluteValues, TProgressGauge* aGauge,
                                          T1DSingleVector& distancesAr) const
{
  return ::Coords2MeshDistance(*this, coords, excludeOverhang, absoluteValues, aGauge, distancesAr);
}
