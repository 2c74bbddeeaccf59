// The thin-plate-spline warp of a mesh, always from the snapshot of its unwarped shape.

#include "mesh/model/mesh_surface.h"
#include "mesh/model/vertex_warp.h"

void TMeshSurface::WarpPrepare()
{
  SnapshotVertexPositions(vertices, originalVertices);
  WarpPrepared = true;
}

void TMeshSurface::WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount)
{
  if (!WarpingEnabled) return;
  // A snapshot of another length cannot supply every vertex: the shape of now is taken.
  if (!WarpPrepared || originalVertices.size() != vertices.size()) WarpPrepare();
  WarpVerticesTPS(vertices, originalVertices, theMatrix, Xinit, Wmatrix, amount);
  CalculateBoundingCoords();
  ClipReset(0);
  CalculateVertexNormalsFromFaces(true);
}
