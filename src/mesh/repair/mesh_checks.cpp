// Checks for zero-area, isolated and folded triangles, triangles with a repeated corner,
// unreferenced vertices and inconsistent orientation.

#include <algorithm>
#include <cmath>
#include <new>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

vectord3 CornerAt(const TMeshSurface& m, size_t h)
{
  const TMeshVertex& v = m.vertices[static_cast<size_t>(m.edges[h].v)];
  return {v.x, v.y, v.z};
}

bool RepeatedCorner(const TMeshSurface& m, size_t t)
{
  const int32_t a = m.edges[3 * t].v, b = m.edges[3 * t + 1].v, c = m.edges[3 * t + 2].v;
  return a == b || b == c || c == a;
}

bool ZeroArea(const TMeshSurface& m, size_t t)
{
  const vectord3 p0 = CornerAt(m, 3 * t), p1 = CornerAt(m, 3 * t + 1), p2 = CornerAt(m, 3 * t + 2);
  return Orient2D({p0[0], p0[1]}, {p1[0], p1[1]}, {p2[0], p2[1]}) == 0.0 &&
         Orient2D({p0[0], p0[2]}, {p1[0], p1[2]}, {p2[0], p2[2]}) == 0.0 &&
         Orient2D({p0[1], p0[2]}, {p1[1], p1[2]}, {p2[1], p2[2]}) == 0.0;
}

vectord3 UnitNormal(const TMeshSurface& m, size_t t)
{
  const vectord3 p0 = CornerAt(m, 3 * t), p1 = CornerAt(m, 3 * t + 1), p2 = CornerAt(m, 3 * t + 2);
  const vectord3 a{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const vectord3 b{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  return VectorNormalize3D({a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]});
}

// h and its twin w run in opposite directions.
bool Consistent(const TMeshSurface& m, int32_t h, int32_t w)
{
  const auto V = [&](int32_t x) { return m.edges[static_cast<size_t>(x)].v; };
  return V(h) == V(MeshPrev(w)) && V(MeshPrev(h)) == V(w);
}

}  // namespace

int32_t TMeshSurface::CountZeroAreaTris() const
{
  int32_t count = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t) count += ZeroArea(*this, t) ? 1 : 0;
  return count;
}

void TMeshSurface::SelectZeroAreaTris()
{
  for (size_t t = 0; t < edges.size() / 3; ++t)
    if (ZeroArea(*this, t)) groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
  SetRenderUpdate(nruSelection);
}

int32_t TMeshSurface::SelectIsolatedTris(bool doSelect)
{
  int32_t count = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t) {
    if (edges[3 * t].e >= 0 || edges[3 * t + 1].e >= 0 || edges[3 * t + 2].e >= 0) continue;
    ++count;
    if (doSelect) groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
  }
  if (doSelect && count > 0) SetRenderUpdate(nruSelection);
  return count;
}

int32_t TMeshSurface::CountFacingFlatTris(bool select)
{
  int32_t count = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t) {
    const vectord3 n = UnitNormal(*this, t);
    for (size_t c = 0; c < 3; ++c) {
      const int32_t w = edges[3 * t + c].e;
      if (w < 0) continue;
      const vectord3 u = UnitNormal(*this, static_cast<size_t>(w / 3));
      if (std::fabs(n[0] + u[0]) <= 1e-12 && std::fabs(n[1] + u[1]) <= 1e-12 && std::fabs(n[2] + u[2]) <= 1e-12) {
        ++count;
        if (select) groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
        break;
      }
    }
  }
  if (select) SetRenderUpdate(nruSelection);
  return count;
}

int32_t TMeshSurface::CountUnreferencedVertices() const
{
  std::vector<bool> used;
  try {
    used.assign(vertices.size(), false);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (const TMeshEdge& e : edges) used[static_cast<size_t>(e.v)] = true;
  return static_cast<int32_t>(std::count(used.begin(), used.end(), false));
}

int32_t TMeshSurface::DeleteUnreferencedVertices()
{
  if (vertices.empty()) return 0;
  std::vector<int32_t> map;
  try {
    map.assign(vertices.size(), -1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (const TMeshEdge& e : edges) map[static_cast<size_t>(e.v)] = 0;
  int32_t kept = 0;
  for (int32_t& m : map)
    if (m == 0) m = kept++;
  const int32_t removed = static_cast<int32_t>(vertices.size()) - kept;
  if (removed == 0) return 0;
  ClearMeshHolesInfo();
  for (size_t i = 0; i < vertices.size(); ++i)
    if (map[i] >= 0) vertices[static_cast<size_t>(map[i])] = vertices[i];
  SetVerticesLength(kept);
  for (TMeshEdge& e : edges) e.v = map[static_cast<size_t>(e.v)];
  return removed;
}

bool TMeshSurface::IsConsistentlyOriented() const
{
  for (int32_t h = 0; h < static_cast<int32_t>(edges.size() / 3 * 3); ++h) {
    const int32_t w = edges[static_cast<size_t>(h)].e;
    if (w >= 0 && !Consistent(*this, h, w)) return false;
  }
  return true;
}

int32_t TMeshSurface::CountRepeatedCornerTris() const
{
  int32_t count = 0;
  for (size_t t = 0; t < edges.size() / 3; ++t) count += RepeatedCorner(*this, t) ? 1 : 0;
  return count;
}

int32_t TMeshSurface::DeleteRepeatedCornerTris()
{
  const size_t n = edges.size() / 3;
  std::vector<bool> doomed;
  try {
    doomed.assign(n, false);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int32_t count = 0;
  for (size_t t = 0; t < n; ++t) {
    doomed[t] = RepeatedCorner(*this, t);
    count += doomed[t] ? 1 : 0;
  }
  if (count == 0) return 0;
  return DeleteTriangles(doomed) ? count : -1;
}

std::string TMeshSurface::ResamplingFault() const
{
  if (CountRepeatedCornerTris() > 0)
    return "The mesh has triangles with a repeated corner. Try [Repair Mesh].";
  if (!IsConsistentlyOriented()) return "The mesh is not consistently oriented. Try [Repair Mesh].";
  return {};
}

bool TMeshSurface::FixOrientable()
{
  const size_t n = edges.size() / 3;
  std::vector<bool> visited(n, false);
  std::vector<int32_t> stack;
  bool result = true;
  for (size_t start = 0; start < n; ++start) {
    if (visited[start]) continue;
    visited[start] = true;
    stack.push_back(static_cast<int32_t>(start));
    while (!stack.empty()) {
      const int32_t t = stack.back();
      stack.pop_back();
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
        const int32_t w = edges[static_cast<size_t>(h)].e;
        if (w < 0) continue;
        const size_t u = static_cast<size_t>(w / 3);
        const bool consistent = Consistent(*this, h, w);
        if (!visited[u]) {
          if (!consistent) FlipTriangle(w / 3);
          visited[u] = true;
          stack.push_back(w / 3);
        } else if (!consistent) {
          result = false;
        }
      }
    }
  }
  return result;
}
