// The thin-plate-spline warp of a mesh, always from the snapshot of its unwarped shape.

#include "math/geometry/matrix_ops.h"
#include "math/linalg/thin_plate_spline.h"
#include "mesh/model/mesh_surface.h"

void TMeshSurface::WarpPrepare()
{
  originalVertices.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i)
    originalVertices[i] = {vertices[i].x, vertices[i].y, vertices[i].z};
  WarpPrepared = true;
}

void TMeshSurface::WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount)
{
  if (!WarpingEnabled) return;
  // A snapshot of another length cannot supply every vertex: the shape of now is taken.
  if (!WarpPrepared || originalVertices.size() != vertices.size()) WarpPrepare();
  const TMatrix4d inverse = MatrixInverse4x4D(theMatrix);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const vectord3& o = originalVertices[i];
    const TVector4d w = MatrixProjectVector4D({o[0], o[1], o[2], 1.0}, theMatrix);
    double tx, ty, tz;
    TPSWarpPoint(3, w[0], w[1], w[2], tx, ty, tz, Xinit, Wmatrix);
    const TVector4d t = MatrixProjectVector4D({tx, ty, tz, 1.0}, inverse);
    vertices[i].x = float(o[0] + amount * (t[0] - o[0]));
    vertices[i].y = float(o[1] + amount * (t[1] - o[1]));
    vertices[i].z = float(o[2] + amount * (t[2] - o[2]));
  }
  CalculateBoundingCoords();
  ClipReset(0);
  CalculateVertexNormalsFromFaces(true);
}
