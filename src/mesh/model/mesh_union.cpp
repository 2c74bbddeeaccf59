// Appending the triangles of another mesh, or of bare arrays, without joining them.

#include <cstdint>
#include <limits>
#include <new>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Whether every index of the arrays points inside them (negative twins and leaving
// half-edges mean none).
bool IndicesFit(const TMeshVertexArray& vertices, const TMeshEdgeArray& edges)
{
  // Sizes are widened to signed 64 bits so that comparing them with negative indices does not
  // wrap.
  const auto nV = int64_t(vertices.size()), nE = int64_t(edges.size());
  if (nE % 3 != 0) return false;
  for (const TMeshVertex& v : vertices)
    if (v.e >= nE) return false;
  for (const TMeshEdge& e : edges)
    if (e.v < 0 || e.v >= nV || e.e >= nE) return false;
  return true;
}

}  // namespace

// Indices are shifted by the old array sizes: with 8 vertices and 36 half-edges present, incoming
// vertex 0 becomes 8 and twin 5 becomes 41, while negative values stay as they are. Each false
// return comes before the arrays' contents change.
bool TMeshSurface::UnionSimpleMesh(const TMeshVertexArray& Svertices, const TMeshEdgeArray& Sedges)
{
  if (!IndicesFit(Svertices, Sedges)) return false;
  const auto vertexBase = int32_t(vertices.size()), edgeBase = int32_t(edges.size());
  if (int64_t(vertexBase) + int64_t(Svertices.size()) > INT32_MAX ||
      int64_t(edgeBase) + int64_t(Sedges.size()) > INT32_MAX)
    return false;
  // Reserving everything first means the appends below cannot reallocate and so cannot fail
  // halfway, leaving vertices without their triangles.
  try {
    vertices.reserve(vertices.size() + Svertices.size());
    edges.reserve(edges.size() + Sedges.size());
    groupingTris.reserve((edges.size() + Sedges.size()) / 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  ClearMeshHolesInfo();
  for (TMeshVertex v : Svertices) {
    if (v.e >= 0) v.e += edgeBase;
    vertices.push_back(v);
  }
  for (TMeshEdge e : Sedges) {
    e.v += vertexBase;
    if (e.e >= 0) e.e += edgeBase;
    e.t = 0;
    edges.push_back(e);
  }
  groupingTris.resize(edges.size() / 3, 0);
  return true;
}

bool TMeshSurface::UnionMesh(const TMeshSurface& sourceMesh)
{
  if (&sourceMesh == this) return true;
  // Takes source coordinates to world and then into this mesh's own space; the factors stand in
  // the order in which they apply.
  const TMatrix4d toHere = MatrixMultiply4x4D(sourceMesh.theMatrix, MatrixInverse4x4D(theMatrix));
  // Normals go through the inverse transpose, so they stay perpendicular under any scale.
  const TMatrix4d forNormals = MatrixTranspose4x4D(MatrixInverse4x4D(toHere));
  // Must be read before the append, as it marks where the new triangles begin.
  const int32_t firstTri = TriangleCount();
  try {
    TMeshVertexArray moved;
    moved.reserve(sourceMesh.vertices.size());
    for (const TMeshVertex& s : sourceMesh.vertices) {
      TMeshVertex v{};
      const TVector4f p = MatrixProjectVector4S({s.x, s.y, s.z, 1}, toHere);
      const vector3 n = MatrixTransformNormal3S({s.nx, s.ny, s.nz}, forNormals);
      v.x = p[0], v.y = p[1], v.z = p[2];
      v.nx = n[0], v.ny = n[1], v.nz = n[2];
      v.e = s.e;
      v.ao = s.ao;
      v.r = s.r, v.g = s.g, v.b = s.b;
      v.attr = std::numeric_limits<float>::quiet_NaN();
      moved.push_back(v);
    }
    if (!UnionSimpleMesh(moved, sourceMesh.edges)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // UnionSimpleMesh gives the new triangles group 0, so the source groups can be copied only after
  // it.
  for (size_t k = 0; k < sourceMesh.groupingTris.size() && size_t(firstTri) + k < groupingTris.size(); ++k)
    groupingTris[size_t(firstTri) + k] = sourceMesh.groupingTris[k];
  // If just one of the two matrices mirrors, toHere mirrors as well and the appended triangles
  // would face the wrong way. Two mirrorings cancel out.
  if (MatrixKeepsHandedness4x4D(theMatrix) != MatrixKeepsHandedness4x4D(sourceMesh.theMatrix))
    FlipTriangles(firstTri, -1, 0);
  SetDirty(true, d_MeshUnion, "");
  SurfaceHasChangedSoUpdateDependents({tcAll});
  return true;
}
