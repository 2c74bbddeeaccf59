#pragma once
// Checks shared by the resampling tests: the structure every operation must leave behind,
// found from the arrays alone.

#include <set>
#include <string>
#include <utility>

#include "mesh/support/mesh_fixtures.h"

// Twins mutual and running the other way, every head a vertex, every vertex's half-edge
// leaving it, one group byte per triangle, no edge met twice in one direction. Empty when
// all holds, else the first fault.
inline std::string MeshFault(const TMeshSurface& m)
{
  const int32_t nv = int32_t(m.vertices.size()), ne = int32_t(m.edges.size());
  if (ne % 3 != 0 || int32_t(m.groupingTris.size()) * 3 != ne) return "triangle count";
  std::set<std::pair<int32_t, int32_t>> directed;
  for (int32_t h = 0; h < ne; ++h) {
    const int32_t v = m.edges[size_t(h)].v, from = m.edges[size_t(MeshPrev(h))].v;
    if (v < 0 || v >= nv) return "head of " + std::to_string(h);
    if (v == from) return "degenerate half-edge " + std::to_string(h);
    if (!directed.insert({from, v}).second) return "edge twice " + std::to_string(h);
    const int32_t t = m.edges[size_t(h)].e;
    if (t >= ne) return "twin of " + std::to_string(h);
    if (t >= 0 && (m.edges[size_t(t)].e != h || m.edges[size_t(t)].v != from ||
                   m.edges[size_t(MeshPrev(t))].v != v))
      return "twin of " + std::to_string(h);
  }
  for (int32_t v = 0; v < nv; ++v) {
    const int32_t e = m.vertices[size_t(v)].e;
    if (e < 0 || e >= ne || m.edges[size_t(MeshPrev(e))].v != v)
      return "half-edge of vertex " + std::to_string(v);
  }
  return "";
}

inline bool Joined(const TMeshSurface& m, int32_t a, int32_t b)
{
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h)
    if (m.edges[size_t(h)].v == b && m.edges[size_t(MeshPrev(h))].v == a) return true;
  return false;
}
