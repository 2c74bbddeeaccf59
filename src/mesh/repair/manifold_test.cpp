// The manifold test: vertices whose triangles form more than one fan, and edges joined
// by three or more half-edges. Marks are kept in the test's own arrays, never in the
// selection groups.

#include "mesh/repair/manifold_test.h"

#include <algorithm>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/repair/fan_counts.h"

// Finds vertices with more than one fan and edges with three or more half-edges, and can delete
// the surplus triangles. This short form goes through the mesh member, which forwards to the long
// form below with counting and repair off. There the vertex test comes first, then the edge test
// over the runs of the sorted helper array, and mesh.isNonManifold keeps the outcome.
// ConsolidateRepair walks the same runs but rebuilds twins and vertex half-edges before it
// deletes.
int32_t TestManifold(TMeshSurface& mesh, TProgressGauge* aGauge, const TMeshHelperArray& helperAr)
{
  int32_t numTrisEdges = 0, numTrisVert = 0;
  return mesh.TestManifold(numTrisEdges, numTrisVert, false, false, aGauge, helperAr);
}

int32_t TestManifold(TMeshSurface& mesh, int32_t& numTrisEdges, int32_t& numTrisVert, bool info,
                     bool fixIt, TProgressGauge* aGauge, const TMeshHelperArray& helperAr,
                     int32_t* numTrisDeleted)
{
  int32_t result = 0;
  mesh.isNonManifold = false;
  numTrisEdges = numTrisVert = 0;
  if (numTrisDeleted) *numTrisDeleted = 0;
  if (mesh.vertices.empty()) return 0;
  mesh.isNonManifold = true;
  // The repair needs the marks in extra, which are allocated and filled only with info set, and it
  // must not stop at the first run.
  if (fixIt) info = true;
  const bool progress = aGauge && info && mesh.vertices.size() > 1000;
  const int32_t step = std::max<int32_t>(static_cast<int32_t>(mesh.vertices.size()), 100) / 100;
  if (progress) {
    aGauge->SetPosition(0);
    aGauge->SetMax(100);
  }
  std::vector<int32_t> corners;
  TMeshHelperArray ownHelpers;
  std::vector<bool> extra;
  try {
    // With fixIt the vertex test is skipped, so numTrisVert stays 0 and bit 2 is not set.
    if (!fixIt) corners = CornerCounts(mesh);
    if (helperAr.empty())
      ownHelpers = BuildSortedHelperArray(mesh.edges, static_cast<int32_t>(mesh.vertices.size()));
    if (info) extra.assign(mesh.edges.size() / 3, false);
  } catch (const std::bad_alloc&) {
    mesh.isNonManifold = false;
    return -1;
  }
  if (!fixIt) {
    for (int32_t v = 0; v < static_cast<int32_t>(mesh.vertices.size()); ++v) {
      if (progress && v / step != aGauge->Position()) LongProcessStep(aGauge, v / step);
      if (!IsNonManifoldVertex(mesh, corners, v)) continue;
      result |= 2;
      ++numTrisVert;
      if (!info) break;
    }
  }
  // Without info a vertex defect ends the test here, so a result of 2 does not rule out
  // non-manifold edges.
  if (!info && result != 0) return result;
  const TMeshHelperArray& A = helperAr.empty() ? ownHelpers : helperAr;
  bool stop = false;
  ForEachHelperRun(A, [&](size_t first, size_t count) {
    // A return leaves only this call of the lambda, so stop makes the remaining runs pass without
    // effect.
    if (stop || count < 3) return;
    result |= 1;
    ++numTrisEdges;
    if (!info) {
      stop = true;
      return;
    }
    // In a run of half-edges 2, 7, 12 and 20 the first two stay, and triangles 12 / 3 = 4 and 20 /
    // 3 = 6 are marked. A triangle surplus on two edges is marked, and later counted, once.
    for (size_t k = first + 2; k < first + count; ++k) extra[static_cast<size_t>(A[k].e / 3)] = true;
  });
  if (!info && result != 0) return result;
  if (result == 0) {
    mesh.isNonManifold = false;
    return 0;
  }
  if (fixIt) {
    const auto marked = static_cast<int32_t>(std::count(extra.begin(), extra.end(), true));
    if (mesh.DeleteTriangles(extra) && numTrisDeleted) *numTrisDeleted = marked;
  }
  return result;
}

int32_t ConsolidateRepair(TMeshSurface& mesh)
{
  if (mesh.vertices.empty()) return 0;
  mesh.ClearMeshHolesInfo();
  TMeshHelperArray A;
  std::vector<bool> removed;
  std::vector<bool> entryRemoved;
  try {
    A = BuildSortedHelperArray(mesh.edges, static_cast<int32_t>(mesh.vertices.size()));
    removed.assign(mesh.edges.size() / 3, false);
    entryRemoved.assign(A.size(), false);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  bool any = false;
  ForEachHelperRun(A, [&](size_t first, size_t count) {
    for (size_t k = first + 2; k < first + count; ++k) {
      removed[static_cast<size_t>(A[k].e / 3)] = true;
      any = true;
    }
  });
  if (!any) return 0;
  // A triangle marked on one edge leaves the runs of its other edges too, so all marks must be set
  // before pairing. In a run 4, 9, 14 the last is surplus; if triangle 3 was marked elsewhere, 9
  // goes as well and 4 becomes open.
  for (size_t k = 0; k < A.size(); ++k) entryRemoved[k] = removed[static_cast<size_t>(A[k].e / 3)];
  ForEachHelperRun(A, [&](size_t first, size_t count) {
    int32_t kept[2] = {-1, -1};
    int n = 0;
    for (size_t k = first; k < first + count && n < 2; ++k)
      if (!entryRemoved[k]) kept[n++] = A[k].e;
    if (n == 1) mesh.edges[static_cast<size_t>(kept[0])].e = TwinOpen;
    if (n == 2) {
      mesh.edges[static_cast<size_t>(kept[0])].e = kept[1];
      mesh.edges[static_cast<size_t>(kept[1])].e = kept[0];
    }
  });
  for (TMeshVertex& v : mesh.vertices) v.e = -1;
  // Half-edge h starts where its predecessor ends, so that vertex receives h, and the last one met
  // wins. A vertex with only removed triangles stays at -1.
  for (int32_t h = 0; h < static_cast<int32_t>(mesh.edges.size()); ++h)
    if (!removed[static_cast<size_t>(h / 3)])
      mesh.vertices[static_cast<size_t>(mesh.edges[static_cast<size_t>(MeshPrev(h))].v)].e = h;
  const auto count = static_cast<int32_t>(std::count(removed.begin(), removed.end(), true));
  std::fill(mesh.groupingTris.begin(), mesh.groupingTris.end(), uint8_t(0));
  if (!mesh.DeleteTriangles(removed)) return -1;
  mesh.SetRenderUpdate(nruFull);
  return count;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::TestManifold(TProgressGauge* aGauge, const TMeshHelperArray& helperAr)
{
  // The :: is needed: inside a member the plain name finds the members, which hide the free
  // functions.
  return ::TestManifold(*this, aGauge, helperAr);
}

int32_t TMeshSurface::TestManifold(int32_t& numTrisEdges, int32_t& numTrisVert, bool info,
                                   bool fixIt, TProgressGauge* aGauge,
                                   const TMeshHelperArray& helperAr, int32_t* numTrisDeleted)
{
  return ::TestManifold(*this, numTrisEdges, numTrisVert, info, fixIt, aGauge, helperAr,
                        numTrisDeleted);
}

int32_t TMeshSurface::ConsolidateRepair()
{
  return ::ConsolidateRepair(*this);
}
