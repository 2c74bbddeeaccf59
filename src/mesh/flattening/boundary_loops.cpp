// Boundary loops of the open half-edges: how many close and the largest as vertices, by
// the vertex walk of the hole list; the largest as half-edges, by a walk over them.

#include "mesh/flattening/boundary_loops.h"

#include <utility>

#include "framework/program/work_crew.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Boundary vertices from which the next ones are found on every core, and per share.
constexpr size_t BoundaryCrewFrom = size_t(1) << 14;
constexpr size_t BoundaryCrewBlock = 2048;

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
std::vector<T1DIntegerArray> ClosedEdgeLoops(const TMeshSurface& mesh)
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

T2DIntegerArray ClosedBoundaryLoops(const TMeshSurface& mesh)
{
  T2DIntegerArray loops;
  const auto V = int32_t(mesh.vertices.size());
  // A vertex is on the boundary when an open half-edge leaves it.
  std::vector<bool> onBoundary(size_t(V), false);
  for (size_t h = 0; h < mesh.edges.size(); ++h) {
    if (mesh.edges[h].e >= 0) continue;
    const int32_t tail = mesh.edges[size_t(MeshPrev(int32_t(h)))].v;
    if (tail >= 0 && tail < V) onBoundary[size_t(tail)] = true;
  }
  // The next boundary vertex of every boundary vertex, found beforehand (on every core for
  // a long boundary); NotFound where no walk was made.
  std::vector<int32_t> starts;
  for (int32_t s = 0; s < V; ++s)
    if (onBoundary[size_t(s)] && mesh.vertices[size_t(s)].e >= 0) starts.push_back(s);
  constexpr int32_t NotFound = -2;
  std::vector<int32_t> nextOf(size_t(V), NotFound);
  const auto findNext = [&mesh, &nextOf, &starts](size_t i) {
    int32_t next = -1, boundaryEdge = -1;
    const int32_t v = starts[i];
    nextOf[size_t(v)] = mesh.NextVertexAlongBoundary(v, next, boundaryEdge, true) ? next : -1;
  };
  if (starts.size() >= BoundaryCrewFrom)
    ShareWork(starts.size(), BoundaryCrewBlock, TShareWatch{},
              [&findNext](int32_t, size_t i) { findNext(i); });
  else
    for (size_t i = 0; i < starts.size(); ++i) findNext(i);
  // Each step follows the one next vertex of the boundary, so a walk that reaches a vertex
  // any walk visited before never comes back to its start: it is dropped there.
  std::vector<bool> visited(size_t(V), false);
  T1DIntegerArray loop;
  for (const int32_t s : starts) {
    if (visited[size_t(s)]) continue;
    visited[size_t(s)] = true;
    loop.assign(1, s);
    bool closed = false;
    for (int32_t current = s;;) {
      int32_t next = nextOf[size_t(current)], boundaryEdge = -1;
      if (next == NotFound && !mesh.NextVertexAlongBoundary(current, next, boundaryEdge, true))
        break;
      if (next < 0) break;
      if (next == s) {
        closed = true;
        break;
      }
      if (visited[size_t(next)]) break;
      visited[size_t(next)] = true;
      loop.push_back(next);
      current = next;
    }
    if (closed) loops.push_back(loop);
  }
  return loops;
}

int32_t NumberOfHoles(const TMeshSurface& mesh)
{
  return int32_t(ClosedBoundaryLoops(mesh).size());
}

int32_t TMeshSurface::NumberOfHoles() const
{
  return ::NumberOfHoles(*this);
}

void GetEdgesOfLargestBoundary(const TMeshSurface& mesh, T1DIntegerArray& edgesAr)
{
  edgesAr.clear();
  for (T1DIntegerArray& loop : ClosedEdgeLoops(mesh))
    if (loop.size() > edgesAr.size()) edgesAr = std::move(loop);
}

void TMeshSurface::GetEdgesOfLargestBoundary(T1DIntegerArray& edgesAr) const
{
  ::GetEdgesOfLargestBoundary(*this, edgesAr);
}

void GetLargestHole(const TMeshSurface& mesh, T1DIntegerArray& holeAr)
{
  holeAr.clear();
  // The loops come in the order of their starts, so of equal ones the first is kept.
  for (T1DIntegerArray& loop : ClosedBoundaryLoops(mesh))
    if (loop.size() > holeAr.size()) holeAr = std::move(loop);
}

void TMeshSurface::GetLargestHole(T1DIntegerArray& holeAr) const
{
  ::GetLargestHole(*this, holeAr);
}
