// The quick, unconnected bridge between two holes: one triangle on every open edge of
// the first hole, its third corner at the vertex of the second hole nearest to the
// edge's first vertex. The new half-edges stay open; no vertex is added.

#include "mesh/holes/bridge_stitch.h"

#include "mesh/model/mesh_surface.h"

namespace {

double SquaredDistanceBetween(const TMeshVertex& a, const TMeshVertex& b)
{
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool BridgeHolesStitch(TMeshSurface& mesh, int32_t holesIdx1, int32_t holesIdx2, bool)
{
  const auto holes = static_cast<int32_t>(mesh.meshHoles.size());
  if (holesIdx1 < 0 || holesIdx2 < 0 || holesIdx1 >= holes || holesIdx2 >= holes ||
      holesIdx1 == holesIdx2 || !mesh.HoleFault(holesIdx1, THoleCheck::Joined).empty() ||
      !mesh.HoleFault(holesIdx2, THoleCheck::Joined).empty())
    return false;
  const T1DIntegerArray A = mesh.meshHoles[size_t(holesIdx1)],
                        B = mesh.meshHoles[size_t(holesIdx2)];
  if (A.empty() || B.empty()) return false;
  const size_t P = A.size();
  T1DIntegerArray nearest(P, 0);
  for (size_t i = 0; i < P; ++i) {
    double best = SquaredDistanceBetween(mesh.vertices[size_t(A[i])], mesh.vertices[size_t(B[0])]);
    for (size_t j = 1; j < B.size(); ++j) {
      const double d =
          SquaredDistanceBetween(mesh.vertices[size_t(A[i])], mesh.vertices[size_t(B[j])]);
      if (d < best) {
        best = d;
        nearest[i] = int32_t(j);
      }
    }
  }
  const auto first = static_cast<int32_t>(mesh.edges.size());
  mesh.SetEdgesLength(first + 3 * int32_t(P));
  for (size_t i = 0; i < P; ++i) {
    const size_t h = size_t(first) + 3 * i;
    mesh.edges[h] = {A[i], TwinOpen, 0};
    mesh.edges[h + 1] = {A[(i + 1) % P], TwinOpen, 0};
    mesh.edges[h + 2] = {B[size_t(nearest[i])], TwinOpen, 0};
  }
  mesh.SetRenderUpdate(nruFull);
  return false;
}

// The members of the mesh record forward to the functions above.
bool TMeshSurface::BridgeHolesStitch(int32_t holesIdx1, int32_t holesIdx2, bool selectHole)
{
  return ::BridgeHolesStitch(*this, holesIdx1, holesIdx2, selectHole);
}
