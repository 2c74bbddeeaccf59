// Vertices whose triangles form more than one fan: split into one vertex per fan, or
// repaired by deleting the smaller fans.

#include "mesh/repair/non_manifold_vertices.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/repair/fan_counts.h"
#include "mesh/repair/piece_orientation.h"

namespace {

// The triangles whose half-edges (in use) end at v, in half-edge order, at most limit.
T1DIntegerArray TrianglesAt(const TMeshSurface& m, int32_t v, size_t limit, const std::vector<bool>* gone)
{
  T1DIntegerArray tris;
  for (size_t h = 0; h < m.edges.size() && tris.size() < limit; ++h) {
    if (gone && (*gone)[h / 3]) continue;
    if (m.edges[h].v == v) tris.push_back(static_cast<int32_t>(h / 3));
  }
  return tris;
}

bool Contains(const T1DIntegerArray& list, int32_t x)
{
  return std::find(list.begin(), list.end(), x) != list.end();
}

// The half-edge of triangle t that leaves v (t has a corner at v).
int32_t FirstLeaving(const TMeshSurface& m, int32_t t, int32_t v)
{
  for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
    if (m.edges[static_cast<size_t>(h)].v == v) return MeshNext(h);
  return -1;
}

// Calls visit with each non-manifold vertex in order; the number visited, or -1 with
// nothing visited when memory runs out.
template <typename Visit>
int32_t VisitNonManifoldVertices(const TMeshSurface& mesh, Visit visit)
{
  std::vector<int32_t> corners;
  try {
    corners = CornerCounts(mesh);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int32_t count = 0;
  for (int32_t v = 0; v < static_cast<int32_t>(mesh.vertices.size()); ++v)
    if (IsNonManifoldVertex(mesh, corners, v)) {
      visit(v);
      ++count;
    }
  return count;
}

}  // namespace

int32_t RepairNonManifoldVertex(TMeshSurface& mesh, TProgressGauge* aGauge)
{
  if (mesh.vertices.empty()) return 0;
  std::vector<int32_t> cornerCounts;
  try {
    cornerCounts = CornerCounts(mesh);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // The precondition is checked before anything changes.
  if (std::find(cornerCounts.begin(), cornerCounts.end(), 0) != cornerCounts.end())
    throw std::logic_error("Unreferenced vertex");
  if (aGauge) {
    aGauge->SetPosition(0);
    aGauge->SetMax(64);
  }
  int32_t added = 0, shown = -1;
  T1DIntegerArray fan;
  for (int32_t v = 0; v < static_cast<int32_t>(mesh.vertices.size()); ++v) {
    if (aGauge) {
      const int32_t p = static_cast<int32_t>(int64_t(v) * 64 / int64_t(mesh.vertices.size()));
      if (p != shown) LongProcessStep(aGauge, shown = p);
    }
    const int32_t corners = cornerCounts[static_cast<size_t>(v)];
    // The fan that keeps v is the one of its own half-edge; it is gathered across twins
    // whatever the winding of its triangles, so a triangle that shares an edge at v with
    // that fan never takes the copy (the twins would then join different vertices).
    const int32_t own = mesh.vertices[static_cast<size_t>(v)].e;
    if (own >= 0 && own < static_cast<int32_t>(mesh.edges.size()))
      FanTriangles(mesh, v, own / 3, fan);
    else fan.clear();
    T1DIntegerArray around;
    if (fan.empty()) {
      around = TrianglesAt(mesh, v, static_cast<size_t>(corners), nullptr);
      FanTriangles(mesh, v, around.front(), fan);
    }
    int32_t fanCorners = 0;
    for (int32_t t : fan)
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
        fanCorners += mesh.edges[static_cast<size_t>(h)].v == v;
    if (fanCorners >= corners) continue;
    if (around.empty()) around = TrianglesAt(mesh, v, static_cast<size_t>(corners), nullptr);
    ++added;
    const int32_t nv = static_cast<int32_t>(mesh.vertices.size());
    const TMeshVertex copy = mesh.vertices[static_cast<size_t>(v)];
    mesh.vertices.push_back(copy);
    cornerCounts.push_back(corners - fanCorners);
    cornerCounts[static_cast<size_t>(v)] = fanCorners;
    for (int32_t t : around) {
      if (Contains(fan, t)) continue;
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
        if (mesh.edges[static_cast<size_t>(h)].v == v) {
          mesh.edges[static_cast<size_t>(h)].v = nv;
          mesh.vertices[static_cast<size_t>(nv)].e = MeshNext(h);
        }
    }
    if (own < 0 || !Contains(fan, own / 3))
      mesh.vertices[static_cast<size_t>(v)].e = FirstLeaving(mesh, fan.front(), v);
  }
  mesh.vertices.shrink_to_fit();
  if (added > 0) mesh.ClearMeshHolesInfo();
  try {
    OrientPieces(mesh);
  } catch (const std::bad_alloc&) {
    // The orientation pass is best effort; the split vertices stay.
  }
  return added;
}

int32_t SelectNonManifoldVertices(TMeshSurface& mesh)
{
  return VisitNonManifoldVertices(
      mesh, [&mesh](int32_t v) { mesh.vertices[static_cast<size_t>(v)].bitFlag |= 1; });
}

int32_t CountNonManifoldVertices(TMeshSurface& mesh)
{
  return VisitNonManifoldVertices(mesh, [](int32_t) {});
}

int32_t DeleteNonManifoldVertexTris(TMeshSurface& mesh)
{
  if (mesh.vertices.empty()) return 0;
  std::vector<int32_t> corners;
  std::vector<bool> gone;
  // The twins and vertex half-edges are rewritten while fans are taken out; the copies
  // put them back should the final deletion run out of memory.
  TMeshEdgeArray savedEdges;
  std::vector<int32_t> savedVertexEdges;
  try {
    corners = CornerCounts(mesh);
    gone.assign(mesh.edges.size() / 3, false);
    savedEdges = mesh.edges;
    savedVertexEdges.reserve(mesh.vertices.size());
    for (const TMeshVertex& v : mesh.vertices) savedVertexEdges.push_back(v.e);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  T1DIntegerArray fan;
  for (int32_t v = 0; v < static_cast<int32_t>(mesh.vertices.size()); ++v) {
    if (!IsNonManifoldVertex(mesh, corners, v)) continue;
    T1DIntegerArray collected = TrianglesAt(mesh, v, mesh.edges.size(), &gone);
    for (;;) {
      std::vector<T1DIntegerArray> fans;
      for (int32_t t : collected) {
        if (std::any_of(fans.begin(), fans.end(), [t](const T1DIntegerArray& f) { return Contains(f, t); }))
          continue;
        fan.clear();
        FanTriangles(mesh, v, t, fan, &gone);
        if (!fan.empty()) fans.push_back(fan);
      }
      if (fans.size() < 2) break;
      const auto smallest = std::min_element(fans.begin(), fans.end(), [](const auto& a, const auto& b) {
        return a.size() < b.size();
      });
      for (int32_t t : *smallest) {
        collected.erase(std::remove(collected.begin(), collected.end(), t), collected.end());
        gone[static_cast<size_t>(t)] = true;
        for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
          const int32_t w = mesh.edges[static_cast<size_t>(h)].e;
          if (w >= 0 && mesh.edges[static_cast<size_t>(w)].e == h)
            mesh.edges[static_cast<size_t>(w)].e = TwinOpen;
          mesh.vertices[static_cast<size_t>(mesh.edges[static_cast<size_t>(h)].v)].e = -1;
        }
      }
      for (int32_t h = 0; h < static_cast<int32_t>(mesh.edges.size()); ++h) {
        if (gone[static_cast<size_t>(h / 3)]) continue;
        TMeshVertex& vx = mesh.vertices[static_cast<size_t>(mesh.edges[static_cast<size_t>(h)].v)];
        if (vx.e == -1) vx.e = MeshNext(h);
      }
    }
  }
  const auto count = static_cast<int32_t>(std::count(gone.begin(), gone.end(), true));
  if (!mesh.DeleteTriangles(gone)) {
    mesh.edges.swap(savedEdges);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) mesh.vertices[i].e = savedVertexEdges[i];
    return -1;
  }
  return count;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::RepairNonManifoldVertex(TProgressGauge* aGauge)
{
  return ::RepairNonManifoldVertex(*this, aGauge);
}

int32_t TMeshSurface::SelectNonManifoldVertices()
{
  return ::SelectNonManifoldVertices(*this);
}

int32_t TMeshSurface::CountNonManifoldVertices()
{
  return ::CountNonManifoldVertices(*this);
}

int32_t TMeshSurface::DeleteNonManifoldVertexTris()
{
  return ::DeleteNonManifoldVertexTris(*this);
}
