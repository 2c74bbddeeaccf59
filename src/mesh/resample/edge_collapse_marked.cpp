// The light edge collapse: the removed vertex is detached and the two triangles of the
// edge are marked dead (every half-edge twin -3), nothing is compacted, and the survivor
// keeps its place. DeleteTriangles over the marked triangles finishes the removal.

#include "mesh/resample/edge_collapse_marked.h"

#include <array>

#include "framework/program/silent_abort.h"
#include "mesh/model/mesh_surface.h"

int32_t CollapseEdge(TMeshSurface& mesh, int32_t theEdge, int32_t aV)
{
  constexpr int32_t Dead = -3;
  const int32_t dead0 = 3 * (theEdge / 3);
  const int32_t tw = mesh.edges[size_t(theEdge)].e;
  const int32_t dead1 = tw >= 0 ? 3 * (tw / 3) : -1;
  if (dead0 == dead1) return 0;
  const std::array<int32_t, 4> quad{
      mesh.edges[size_t(theEdge)].v, mesh.edges[size_t(MeshPrev(theEdge))].v,
      mesh.edges[size_t(MeshNext(theEdge))].v, tw >= 0 ? mesh.edges[size_t(MeshNext(tw))].v : -1};
  const int32_t survivor = aV == quad[0] ? quad[1] : quad[0];
  const auto dead = [dead0, dead1](int32_t g) { return 3 * (g / 3) == dead0 || 3 * (g / 3) == dead1; };
  T1DIntegerArray removedFan, fan;
  mesh.GetEmanatingEdges(aV, removedFan);
  std::array<int32_t, 4> keep{Dead, Dead, Dead, Dead};
  int32_t isolated = 0;
  for (size_t p = 0; p < 4; ++p) {
    if (quad[p] < 0) continue;
    if (quad[p] != aV) {
      fan.clear();
      mesh.GetEmanatingEdges(quad[p], fan);
      if (quad[p] == survivor) fan.insert(fan.end(), removedFan.begin(), removedFan.end());
      for (int32_t g : fan)
        if (!dead(g)) {
          keep[p] = g;
          break;
        }
    }
    isolated += keep[p] == Dead;
  }
  // A second vertex left without triangles: refused before any change.
  if (isolated > 1) throw EAbort();
  for (int32_t g : removedFan) {
    if (dead(g)) continue;
    for (int32_t h = 3 * (g / 3); h < 3 * (g / 3) + 3; ++h)
      if (mesh.edges[size_t(h)].v == aV) mesh.edges[size_t(h)].v = survivor;
  }
  for (size_t p = 0; p < 4; ++p)
    if (quad[p] >= 0) mesh.vertices[size_t(quad[p])].e = keep[p];
  for (int32_t d : {dead0, dead1}) {
    if (d < 0) continue;
    std::array<int32_t, 2> outer{};
    size_t n = 0;
    for (int32_t h = d; h < d + 3; ++h)
      if (h != theEdge && h != tw && n < 2) outer[n++] = h;
    const int32_t ta = mesh.edges[size_t(outer[0])].e, tb = mesh.edges[size_t(outer[1])].e;
    if (ta >= 0) mesh.edges[size_t(ta)].e = tb;
    if (tb >= 0) mesh.edges[size_t(tb)].e = ta;
  }
  for (int32_t d : {dead0, dead1})
    if (d >= 0)
      for (int32_t h = d; h < d + 3; ++h) mesh.edges[size_t(h)].e = Dead;
  return isolated;
}

int32_t TMeshSurface::CollapseEdge(int32_t theEdge, int32_t aV)
{
  return ::CollapseEdge(*this, theEdge, aV);
}
