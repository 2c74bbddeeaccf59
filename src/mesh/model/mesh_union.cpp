// Appending a copy of another mesh to this one, carried into this mesh's coordinates.

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"

namespace {

double Determinant3(const TMatrix4d& m)
{
  return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
         m[2] * (m[4] * m[9] - m[5] * m[8]);
}

}  // namespace

void TMeshSurface::UnionMesh(const TMeshSurface& sourceMesh)
{
  if (&sourceMesh == this) return;
  const TMatrix4d toHere = MatrixMultiply4x4D(sourceMesh.theMatrix, MatrixInverse4x4D(theMatrix));
  const auto vertexBase = int32_t(vertices.size()), edgeBase = int32_t(edges.size());
  const int32_t firstTri = TriangleCount();
  vertices.reserve(vertices.size() + sourceMesh.vertices.size());
  for (TMeshVertex v : sourceMesh.vertices) {
    const TVector4f p = MatrixProjectVector4S({v.x, v.y, v.z, 1}, toHere);
    const vectord3 n = MatrixTransformDirection3D({v.nx, v.ny, v.nz}, toHere);
    v.x = p[0], v.y = p[1], v.z = p[2];
    v.nx = float(n[0]), v.ny = float(n[1]), v.nz = float(n[2]);
    if (v.e >= 0) v.e += edgeBase;
    vertices.push_back(v);
  }
  edges.reserve(edges.size() + sourceMesh.edges.size());
  for (TMeshEdge e : sourceMesh.edges) {
    e.v += vertexBase;
    if (e.e >= 0) e.e += edgeBase;
    // The copy's texture coordinates are not carried over: its corners take this mesh's first.
    e.t = 0;
    edges.push_back(e);
  }
  groupingTris.insert(groupingTris.end(), sourceMesh.groupingTris.begin(), sourceMesh.groupingTris.end());
  groupingTris.resize(edges.size() / 3);
  if ((Determinant3(sourceMesh.theMatrix) < 0) != (Determinant3(theMatrix) < 0))
    for (int32_t t = firstTri; t < TriangleCount(); ++t) FlipTriangle(t);
  SetDirty(true, d_ObjectModified, "");
  SurfaceHasChangedSoUpdateDependents({tcAll});
}
