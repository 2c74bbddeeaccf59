// The spatial indexes of a mesh: the kd-trees, built in world coordinates (through
// theMatrix), and the bounding-volume hierarchy, in the frame its builder gives.

#include "mesh/query/mesh_spatial_index.h"

#include "mesh/model/mesh_surface.h"
#include "mesh/spatial/bounding_volume.h"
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

void TMeshSurface::ConstructBoundingVolume(const TMatrix4d& aMatrix, int32_t maxTrisInLeaf)
{
  theBV = std::make_unique<TBoundingVolume>();
  theBV->SetMaxTrisInLeaf(maxTrisInLeaf);
  theBV->BuildHierarchy(edges, vertices, aMatrix);
}

void TMeshSurface::ConstructBoundingVolumeSelect(const TMatrix4d& aMatrix, int32_t maxTrisInLeaf,
                                                 const T1DByteVector& groupings, uint8_t selection)
{
  theBV = std::make_unique<TBoundingVolume>();
  theBV->SetMaxTrisInLeaf(maxTrisInLeaf);
  theBV->BuildHierarchySelect(edges, vertices, groupings, selection, aMatrix);
}
