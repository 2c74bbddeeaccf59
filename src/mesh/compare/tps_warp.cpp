// The thin-plate-spline warp of a mesh, always from the snapshot of its unwarped shape.

#include "mesh/compare/tps_warp.h"

#include "mesh/model/mesh_surface.h"
#include "mesh/model/vertex_warp.h"

void WarpPrepare(TMeshSurface& mesh)
{
  SnapshotVertexPositions(mesh.vertices, mesh.originalVertices);
  mesh.WarpPrepared = true;
}

void TMeshSurface::WarpPrepare()
{
  ::WarpPrepare(*this);
}

void WarpTPS(TMeshSurface& mesh, const T2DRealArray& Xinit, const T2DRealArray& Wmatrix,
             double amount)
{
  if (!mesh.WarpingEnabled) return;
  // A snapshot of another length cannot supply every vertex: the shape of now is taken.
  if (!mesh.WarpPrepared || mesh.originalVertices.size() != mesh.vertices.size())
    mesh.WarpPrepare();
  WarpVerticesTPS(mesh.vertices, mesh.originalVertices, mesh.theMatrix, Xinit, Wmatrix, amount);
  mesh.CalculateBoundingCoords();
  mesh.ClipReset(0);
  mesh.CalculateVertexNormalsFromFaces(true);
}

void TMeshSurface::WarpTPS(const T2DRealArray& Xinit, const T2DRealArray& Wmatrix, double amount)
{
  ::WarpTPS(*this, Xinit, Wmatrix, amount);
}
