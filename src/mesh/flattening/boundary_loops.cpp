// Boundary loops of the open half-edges: how many close, and the largest as half-edges or
// vertices in walking order.

#include "mesh/flattening/boundary_loops.h"

#include <algorithm>

#include "mesh/model/mesh_surface.h"

namespace {

// The open half-edge that leaves the head of the open half-edge h, found by turning
// around the head through next and twin; -1 when the turn finds none within the limit.
int32_t NextOpenEdge(const TMeshSurface& mesh, int32_t h)
{
  int32_t g = MeshNext(h);
  for (int32_t turns = 0; turns < MeshWalkLimit; ++turns) {
    const int32_t twin = mesh.edges[size_t(g)].e;
    if (twin < 0) return g;
    g = MeshNext(twin);
  }
  return -1;
}

// Every closed loop of open half-edges, each from its lowest-numbered half-edge, in the
// order of those half-edges. A walk that does not come back to its start is dropped.
std::vector<T1DIntegerArray> ClosedLoops(const TMeshSurface& mesh)
{
  std::vector<T1DIntegerArray> loops;
  std::vector<bool> visited(mesh.edges.size(), false);
  for (size_t start = 0; start < mesh.edges.size(); ++start) {
    if (mesh.edges[start].e >= 0 || visited[start]) continue;
    T1DIntegerArray loop;
    int32_t h = int32_t(start);
    while (h >= 0 && !visited[size_t(h)] && loop.size() <= mesh.edges.size()) {
      visited[size_t(h)] = true;
      loop.push_back(h);
      h = NextOpenEdge(mesh, h);
    }
    if (h == int32_t(start)) loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

int32_t NumberOfHoles(const TMeshSurface& mesh)
{
  return int32_t(ClosedLoops(mesh).size());
}

int32_t TMeshSurface::NumberOfHoles() const
{
  return ::NumberOfHoles(*this);
}

void GetEdgesOfLargestBoundary(const TMeshSurface& mesh, T1DIntegerArray& edgesAr)
{
  edgesAr.clear();
  for (T1DIntegerArray& loop : ClosedLoops(mesh))
    if (loop.size() > edgesAr.size()) edgesAr = std::move(loop);
}

void TMeshSurface::GetEdgesOfLargestBoundary(T1DIntegerArray& edgesAr) const
{
  ::GetEdgesOfLargestBoundary(*this, edgesAr);
}

void GetLargestHole(const TMeshSurface& mesh, T1DIntegerArray& holeAr)
{
  holeAr.clear();
  int32_t lowest = -1;
  for (const T1DIntegerArray& loop : ClosedLoops(mesh)) {
    T1DIntegerArray verts;
    verts.reserve(loop.size());
    for (int32_t h : loop) verts.push_back(mesh.edges[size_t(MeshPrev(h))].v);
    const auto low = std::min_element(verts.begin(), verts.end());
    if (verts.size() < holeAr.size() || (verts.size() == holeAr.size() && *low > lowest)) continue;
    lowest = *low;
    std::rotate(verts.begin(), low, verts.end());
    holeAr = std::move(verts);
  }
}

void TMeshSurface::GetLargestHole(T1DIntegerArray& holeAr) const
{
  ::GetLargestHole(*this, holeAr);
}
