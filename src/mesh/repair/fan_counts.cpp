#include "mesh/repair/fan_counts.h"

#include <algorithm>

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

namespace {

// The corner of triangle t at v (its half-edge ending at v), or -1.
int32_t CornerAt(const TMeshSurface& mesh, int32_t t, int32_t v)
{
  for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
    if (mesh.edges[static_cast<size_t>(h)].v == v) return h;
  return -1;
}

}  // namespace

void FanTriangles(const TMeshSurface& mesh, int32_t v, int32_t startTri, std::vector<int32_t>& fan,
                  const std::vector<bool>* gone)
{
  fan.clear();
  if (CornerAt(mesh, startTri, v) < 0) return;
  fan.push_back(startTri);
  const auto edgeCount = static_cast<int32_t>(mesh.edges.size());
  // Fans are short: a linear membership test beats any set.
  for (size_t next = 0; next < fan.size(); ++next) {
    const int32_t h = CornerAt(mesh, fan[next], v);
    // The two half-edges of the triangle that touch v: the one ending at v and the one
    // leaving it.
    for (const int32_t side : {h, MeshNext(h)}) {
      const int32_t w = mesh.edges[static_cast<size_t>(side)].e;
      if (w < 0 || w >= edgeCount) continue;
      const int32_t t = w / 3;
      if (gone && (*gone)[static_cast<size_t>(t)]) continue;
      if (CornerAt(mesh, t, v) < 0 || std::find(fan.begin(), fan.end(), t) != fan.end()) continue;
      fan.push_back(t);
    }
  }
}
