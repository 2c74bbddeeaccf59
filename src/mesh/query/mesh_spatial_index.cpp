// The kd-trees of a mesh, built in world coordinates (through theMatrix).

#include "mesh/query/mesh_spatial_index.h"

#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

void ConstructKdTree(TMeshSurface& mesh)
{
  if (mesh.theKdTree->Initialize(static_cast<int32_t>(mesh.vertices.size())))
    mesh.theKdTree->BuildTree(mesh.vertices, mesh.theMatrix);
}

void ConstructKdTreeIsoPoints(TMeshSurface& mesh)
{
  if (mesh.theKdTree->Initialize(static_cast<int32_t>(mesh.isoLinePoints.size())))
    mesh.theKdTree->BuildTree(mesh.isoLinePoints, mesh.theMatrix);
}

void ConstructKdTreeTri(TMeshSurface& mesh)
{
  mesh.theKdTreeTri->BuildTree(mesh.vertices, mesh.edges, mesh.theMatrix);
}

// The members of the mesh record forward to the functions above.
void TMeshSurface::ConstructKdTree()
{
  ::ConstructKdTree(*this);
}

void TMeshSurface::ConstructKdTreeIsoPoints()
{
  ::ConstructKdTreeIsoPoints(*this);
}

void TMeshSurface::ConstructKdTreeTri()
{
  ::ConstructKdTreeTri(*this);
}
