#pragma once
// Checks shared by the resampling tests: the structure every operation must leave behind,
// found from the arrays alone.

#include <cmath>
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

// Two wavy 12 x 12 sheets, the second mirrored in height, sharing the vertex corner: the
// far corner of the first and the near corner of the second.
struct TwoSheets {
  static constexpr int32_t k = 12;
  static constexpr int32_t corner = k * (k + 1) + k;
  std::vector<vector3> points;
  std::vector<Tri> triangles;
  TwoSheets()
  {
    const auto index = [](int32_t sheet, int32_t i, int32_t j) {
      if (sheet == 0) return j * (k + 1) + i;
      if (i == 0 && j == 0) return corner;
      return (k + 1) * (k + 1) + j * (k + 1) + i - 1;
    };
    for (int32_t sheet = 0; sheet < 2; ++sheet)
      for (int32_t j = 0; j <= k; ++j)
        for (int32_t i = 0; i <= k; ++i) {
          if (sheet == 1 && i == 0 && j == 0) continue;
          const float x = float(i + sheet * k), y = float(j + sheet * k);
          points.push_back(
              {x, y, float(std::sin(x * 0.7) * std::cos(y * 0.5)) * (sheet ? -1.f : 1.f)});
        }
    for (int32_t sheet = 0; sheet < 2; ++sheet)
      for (int32_t j = 0; j < k; ++j)
        for (int32_t i = 0; i < k; ++i) {
          triangles.push_back(
              {index(sheet, i, j), index(sheet, i + 1, j), index(sheet, i + 1, j + 1)});
          triangles.push_back(
              {index(sheet, i, j), index(sheet, i + 1, j + 1), index(sheet, i, j + 1)});
        }
  }
  // Empty when a vertex of m lies exactly at the corner's place with corners on both
  // sheets (some from either side of the corner's diagonal), else what is wrong.
  std::string CornerFault(const TMeshSurface& m) const
  {
    const vector3 c = points[size_t(corner)];
    int32_t at = -1;
    for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v) {
      const TMeshVertex& p = m.vertices[size_t(v)];
      if (p.x == c[0] && p.y == c[1] && p.z == c[2]) at = v;
    }
    if (at < 0) return "the corner moved or went";
    int32_t below = 0, above = 0;
    for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
      if (m.edges[size_t(h)].v != at) continue;
      const TMeshVertex& from = m.vertices[size_t(m.edges[size_t(MeshPrev(h))].v)];
      (from.x + from.y < c[0] + c[1] ? below : above) += 1;
    }
    return below > 0 && above > 0 ? "" : "the corner left a sheet";
  }
};
