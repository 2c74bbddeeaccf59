// The kd-trees of a mesh, built in world coordinates (through theMatrix).

#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

void TMeshSurface::ConstructKdTree()
{
  if (theKdTree->Initialize(static_cast<int32_t>(vertices.size()))) theKdTree->BuildTree(vertices, theMatrix);
}

void TMeshSurface::ConstructKdTreeIsoPoints()
{
  if (theKdTree->Initialize(static_cast<int32_t>(isoLinePoints.size())))
    theKdTree->BuildTree(isoLinePoints, theMatrix);
}

void TMeshSurface::ConstructKdTreeTri()
{
  theKdTreeTri->BuildTree(vertices, edges, theMatrix);
}
