// Checks for zero-area, isolated and folded triangles, triangles with a repeated corner,
// unreferenced vertices and inconsistent orientation.

#include "mesh/repair/mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "math/geometry/predicates.h"
#include "math/geometry/vector_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/repair/piece_orientation.h"

namespace {

// Finds degenerate, isolated or folded triangles, unused vertices and reversed windings, and
// selects or deletes some of them. The checks take triangle t as half-edges 3t to 3t + 2 and read
// the vertex each one ends at and its twin, which is negative on an open edge. Selecting writes
// ActiveSelection into groupingTris and leaves other triangles' groups alone, while deleting
// changes the mesh arrays and gives -1 without memory. ResamplingFault combines two of the checks.
vectord3 CornerAt(const TMeshSurface& m, size_t h)
{
  const TMeshVertex& v = m.vertices[static_cast<size_t>(m.edges[h].v)];
  return {v.x, v.y, v.z};
}

// Compares vertex indices, not positions: separate vertices at one point do not count here, though
// ZeroArea reports such a triangle.
bool RepeatedCorner(const TMeshSurface& m, size_t t)
{
  const int32_t a = m.edges[3 * t].v, b = m.edges[3 * t + 1].v, c = m.edges[3 * t + 2].v;
  return a == b || b == c || c == a;
}

bool ZeroArea(const TMeshSurface& m, size_t t)
{
  const vectord3 p0 = CornerAt(m, 3 * t), p1 = CornerAt(m, 3 * t + 1), p2 = CornerAt(m, 3 * t + 2);
  // These are the projections of the triangle on the xy, xz and yz planes, and only a triangle
  // without area is flat in all three. (0,0,0), (1,0,0), (0,0,1) gives zero in xy but not in xz,
  // so it has area. No tolerance is applied.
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

}  // namespace

int32_t CountZeroAreaTris(const TMeshSurface& mesh)
{
  int32_t count = 0;
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) count += ZeroArea(mesh, t) ? 1 : 0;
  return count;
}

void SelectZeroAreaTris(TMeshSurface& mesh)
{
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t)
    if (ZeroArea(mesh, t)) mesh.groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
  mesh.SetRenderUpdate(nruSelection);
}

int32_t SelectIsolatedTris(TMeshSurface& mesh, bool doSelect)
{
  int32_t count = 0;
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) {
    // One twin is enough to rule a triangle out, but a triangle that merely shares a vertex with
    // others still counts as isolated.
    if (mesh.edges[3 * t].e >= 0 || mesh.edges[3 * t + 1].e >= 0 || mesh.edges[3 * t + 2].e >= 0)
      continue;
    ++count;
    if (doSelect) mesh.groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
  }
  if (doSelect && count > 0) mesh.SetRenderUpdate(nruSelection);
  return count;
}

int32_t CountFacingFlatTris(TMeshSurface& mesh, bool select)
{
  int32_t count = 0;
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) {
    const vectord3 n = UnitNormal(mesh, t);
    for (size_t c = 0; c < 3; ++c) {
      const int32_t w = mesh.edges[3 * t + c].e;
      if (w < 0) continue;
      const vectord3 u = UnitNormal(mesh, static_cast<size_t>(w / 3));
      // Opposite unit normals cancel: (0,0,1) and (0,0,-1) sum to zero. Since a normal follows the
      // winding, a coplanar neighbour wound the other way matches too.
      if (std::fabs(n[0] + u[0]) <= 1e-12 && std::fabs(n[1] + u[1]) <= 1e-12 && std::fabs(n[2] + u[2]) <= 1e-12) {
        ++count;
        if (select) mesh.groupingTris[t] = static_cast<uint8_t>(ActiveSelection);
        // A triangle folded against two neighbours counts once, whereas both triangles of a folded
        // pair are counted, each on its own turn.
        break;
      }
    }
  }
  if (select) mesh.SetRenderUpdate(nruSelection);
  return count;
}

int32_t CountUnreferencedVertices(const TMeshSurface& mesh)
{
  std::vector<bool> used;
  try {
    used.assign(mesh.vertices.size(), false);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (const TMeshEdge& e : mesh.edges) used[static_cast<size_t>(e.v)] = true;
  return static_cast<int32_t>(std::count(used.begin(), used.end(), false));
}

int32_t DeleteUnreferencedVertices(TMeshSurface& mesh)
{
  if (mesh.vertices.empty()) return 0;
  std::vector<int32_t> map;
  try {
    map.assign(mesh.vertices.size(), -1);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (const TMeshEdge& e : mesh.edges) map[static_cast<size_t>(e.v)] = 0;
  int32_t kept = 0;
  // Turns the marks into new indices: with vertices 1 and 3 of five unused, 0, -1, 0, -1, 0
  // becomes 0, -1, 1, -1, 2 and kept ends at 3. Each entry is visited once, so the new index 0 is
  // not taken for a mark.
  for (int32_t& m : map)
    if (m == 0) m = kept++;
  const int32_t removed = static_cast<int32_t>(mesh.vertices.size()) - kept;
  if (removed == 0) return 0;
  mesh.ClearMeshHolesInfo();
  // A new index is never above the old one, so ascending order overwrites no vertex that is still
  // to be moved. Half-edges keep their places, so the e of a moved vertex remains valid.
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    if (map[i] >= 0) mesh.vertices[static_cast<size_t>(map[i])] = mesh.vertices[i];
  mesh.SetVerticesLength(kept);
  for (TMeshEdge& e : mesh.edges) e.v = map[static_cast<size_t>(e.v)];
  return removed;
}

bool IsConsistentlyOriented(const TMeshSurface& mesh)
{
  for (int32_t h = 0; h < static_cast<int32_t>(mesh.edges.size() / 3 * 3); ++h) {
    const int32_t w = mesh.edges[static_cast<size_t>(h)].e;
    // Twins agree when one runs from a to b and the other from b to a; an open half-edge has
    // nothing to disagree with.
    if (w >= 0 && !TwinsRunOpposite(mesh, h, w)) return false;
  }
  return true;
}

int32_t CountRepeatedCornerTris(const TMeshSurface& mesh)
{
  int32_t count = 0;
  for (size_t t = 0; t < mesh.edges.size() / 3; ++t) count += RepeatedCorner(mesh, t) ? 1 : 0;
  return count;
}

int32_t DeleteRepeatedCornerTris(TMeshSurface& mesh)
{
  const size_t n = mesh.edges.size() / 3;
  std::vector<bool> doomed;
  try {
    doomed.assign(n, false);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  int32_t count = 0;
  for (size_t t = 0; t < n; ++t) {
    doomed[t] = RepeatedCorner(mesh, t);
    count += doomed[t] ? 1 : 0;
  }
  if (count == 0) return 0;
  return mesh.DeleteTriangles(doomed) ? count : -1;
}

std::string ResamplingFault(const TMeshSurface& mesh)
{
  // Only the first fault is reported, so a mesh with both gets the repeated corner message.
  if (mesh.CountRepeatedCornerTris() > 0)
    return "The mesh has triangles with a repeated corner. Try [Repair Mesh].";
  if (!mesh.IsConsistentlyOriented())
    return "The mesh is not consistently oriented. Try [Repair Mesh].";
  return {};
}

bool FixOrientable(TMeshSurface& mesh)
{
  try {
    // The false below can promise an unflipped mesh because OrientPieces marks flips in its own
    // arrays and turns triangles only after its last allocation. An allocation added between its
    // flips would break that.
    return OrientPieces(mesh);
  } catch (const std::bad_alloc&) {
    return false;  // nothing was flipped
  }
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::CountZeroAreaTris() const
{
  return ::CountZeroAreaTris(*this);
}

void TMeshSurface::SelectZeroAreaTris()
{
  ::SelectZeroAreaTris(*this);
}

int32_t TMeshSurface::SelectIsolatedTris(bool doSelect)
{
  return ::SelectIsolatedTris(*this, doSelect);
}

int32_t TMeshSurface::CountFacingFlatTris(bool select)
{
  return ::CountFacingFlatTris(*this, select);
}

int32_t TMeshSurface::CountUnreferencedVertices() const
{
  return ::CountUnreferencedVertices(*this);
}

int32_t TMeshSurface::DeleteUnreferencedVertices()
{
  return ::DeleteUnreferencedVertices(*this);
}

bool TMeshSurface::IsConsistentlyOriented() const
{
  return ::IsConsistentlyOriented(*this);
}

int32_t TMeshSurface::CountRepeatedCornerTris() const
{
  return ::CountRepeatedCornerTris(*this);
}

int32_t TMeshSurface::DeleteRepeatedCornerTris()
{
  return ::DeleteRepeatedCornerTris(*this);
}

std::string TMeshSurface::ResamplingFault() const
{
  return ::ResamplingFault(*this);
}

bool TMeshSurface::FixOrientable()
{
  return ::FixOrientable(*this);
}
