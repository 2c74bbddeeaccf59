// The voxel cover of the surface drawn as black cube outlines in the mesh's frame, for
// inspecting it; the mesh is not changed.

#include "mesh/draw/octree_voxel_display.h"

#include <algorithm>

#include "mesh/model/mesh_surface.h"
#include "render/draw_color.h"
#include "render/matrix_stack.h"

std::unique_ptr<TOctree> VoxelizeMeshOctree(const TMeshSurface& mesh)
{
  const TClipAr& box = mesh.boundingCoords;
  const double extent =
      std::max({box[1][0] - box[0][0], box[1][1] - box[0][1], box[1][2] - box[0][2]});
  OctreeMaxDepth = 5;
  auto root = std::make_unique<TOctree>();
  const double half = extent / 2;
  for (int a = 0; a < 3; ++a) root->center[a] = box[0][a] + half;
  root->halfSize = half * 1.01;
  const auto corner = [&mesh](size_t h) {
    const TMeshVertex& p = mesh.vertices[size_t(mesh.edges[h].v)];
    return vectord3{p.x, p.y, p.z};
  };
  for (size_t h = 0; h + 2 < mesh.edges.size(); h += 3)
    root->InsertTriVoxelize(corner(h), corner(h + 1), corner(h + 2));
  return root;
}

bool TMeshSurface::RobustRepair()
{
  const std::unique_ptr<TOctree> root = VoxelizeMeshOctree(*this);
  ModelViewStack->PushMatrix();
  ModelViewStack->MultMatrix(theMatrix);
  SetCurrentColor4f(0, 0, 0, 1);
  root->DrawOGL();
  ModelViewStack->PopMatrix();
  return true;
}
