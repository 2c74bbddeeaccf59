#include "mesh/repair/fan_counts.h"

#include "mesh/model/mesh_surface.h"

std::vector<int32_t> CornerCounts(const TMeshSurface& mesh)
{
  std::vector<int32_t> corners(mesh.vertices.size(), 0);
  for (const TMeshEdge& e : mesh.edges) ++corners[static_cast<size_t>(e.v)];
  return corners;
}

bool IsNonManifoldVertex(const TMeshSurface& mesh, const std::vector<int32_t>& corners, int32_t v)
{
  const int32_t c = corners[static_cast<size_t>(v)];
  return c > 0 && mesh.GetEmanatingEdgesCount(v) < c;
}
