// Filling a hole by the triangulation of its loop with the smallest sum of squared
// triangle areas, no diagonal doubling an edge the mesh already has. Long loops are
// stitched instead, so that the table stays small. Several holes filled together find
// their fills side by side and write them in the order given.

#include "mesh/holes/hole_min_area.h"

#include <algorithm>
#include <memory>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/program/work_crew.h"
#include "framework/text/format_settings.h"
#include "mesh/holes/fill_crossings.h"
#include "mesh/holes/hole_stitch.h"
#include "mesh/holes/min_area_table.h"
#include "mesh/holes/stitch_apart.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr uint8_t ConsoleWarning = 1;

// Writes the triangles of the loop's triangulation after the mesh's own and links them to
// the loop's open half-edges and to each other; answers the triangles added.
int32_t WriteTriangulation(TMeshSurface& mesh, const T1DIntegerArray& loop,
                           const TMinAreaTriangulation& fill, bool selectHole)
{
  const auto n = int32_t(loop.size());
  const std::vector<int32_t>& b = fill.boundary;
  const auto firstTri = mesh.TriangleCount();
  mesh.SetEdgesLength(int32_t(mesh.edges.size()) + 3 * (n - 2));
  int32_t w = firstTri * 3;
  // The half-edges awaiting their twin: the new ones and the loop's edges they close.
  std::vector<int32_t> awaiting;
  awaiting.reserve(size_t(6 * n));
  const auto mark = [&b, &awaiting](int32_t x) {
    if (b[size_t(x)] >= 0) awaiting.push_back(b[size_t(x)]);
  };
  const auto texOf = [&mesh, &b, n](int32_t x) {
    const int32_t h = b[size_t((x + n - 1) % n)];
    return h >= 0 ? mesh.edges[size_t(h)].t : 0;
  };
  for (const auto& [i, m, k] : fill.triangles) {
    mesh.edges[size_t(w)] = {loop[size_t(k)], TwinHoleFill, texOf(k)};
    mesh.edges[size_t(w + 1)] = {loop[size_t(m)], TwinHoleFill, texOf(m)};
    mesh.edges[size_t(w + 2)] = {loop[size_t(i)], TwinHoleFill, texOf(i)};
    if ((m + 1) % n == k) mark(m);
    if ((i + 1) % n == m) mark(i);
    if ((k + 1) % n == i) mark(k);
    awaiting.insert(awaiting.end(), {w, w + 1, w + 2});
    w += 3;
  }
  PairHalfEdgesAmongThemselves(mesh.edges, awaiting);
  if (selectHole)
    for (size_t t = size_t(firstTri); t < mesh.groupingTris.size(); ++t)
      mesh.groupingTris[t] = uint8_t(ActiveSelection);
  mesh.SetRenderUpdate(nruFull);
  return n - 2;
}

// A hole's fill found before the fills of the list are written: its triangulation, or for
// a loop too long for the table its stitch when it could be found apart.
struct TFoundFill {
  TMinAreaTriangulation triangulation;
  TLoopStitch stitch;
  bool stitched = false;
};

// The fill of a hole that passed the fault check, found already when `found` is given; a
// fill that would cross the surface is not written, the hole left open.
int32_t FillCheckedHole(TMeshSurface& mesh, int32_t holesIdx, bool selectHole,
                        const TFoundFill* found, const TFillCrossings& crossings)
{
  const T1DIntegerArray loop = mesh.meshHoles[size_t(holesIdx)];
  const auto n = int32_t(loop.size());
  if (n > MinimumAreaFillLimit) {
    MainServices().PostToConsole(
        Format("A hole of %d vertices is too large for the minimum-area fill; it was stitched.",
               {n}),
        ConsoleWarning, -1);
    const int32_t before = mesh.TriangleCount();
    if (found && found->stitched) {
      const std::vector<TMeshEdge>& added = found->stitch.added;
      std::vector<TFillTriangle> triangles;
      for (size_t h = 0; h + 2 < added.size(); h += 3) triangles.push_back({added[h].v, added[h + 1].v, added[h + 2].v});
      if (crossings.Crosses(triangles, before)) {
        PostFillLeftOpen(loop.size());
        return 0;
      }
      WriteLoopStitch(mesh, found->stitch);
      ShowStitch(mesh, before, selectHole);
    } else {
      CloseHoleStitchUncrossed(mesh, holesIdx, selectHole, 0, &crossings);
    }
    return mesh.TriangleCount() - before;
  }
  TMinAreaTriangulation own;
  if (!found) {
    TMinAreaTable table;
    TriangulateMinimumArea(mesh, loop, table, own);
  }
  const TMinAreaTriangulation& fill = found ? found->triangulation : own;
  if (n < 2) return 0;
  if (n == 2) {
    const std::vector<int32_t>& b = fill.boundary;
    if (b[0] >= 0 && b[1] >= 0 && b[0] != b[1]) {
      mesh.edges[size_t(b[0])].e = b[1];
      mesh.edges[size_t(b[1])].e = b[0];
    }
    mesh.SetRenderUpdate(nruFull);
    return 0;
  }
  // Every triangulation would double an edge the mesh already has: left open.
  if (fill.triangles.empty()) return 0;
  std::vector<TFillTriangle> triangles;
  triangles.reserve(fill.triangles.size());
  for (const auto& [i, m, k] : fill.triangles) triangles.push_back({loop[size_t(k)], loop[size_t(m)], loop[size_t(i)]});
  if (crossings.Crosses(triangles, mesh.TriangleCount())) {
    PostFillLeftOpen(loop.size());
    return 0;
  }
  return WriteTriangulation(mesh, loop, fill, selectHole);
}

// The entries of the list whose fill can be found before any hole is filled: fit to fill,
// of three vertices or more, and sharing no vertex with another entry, so that no fill
// before theirs changes what finding theirs reads (the mesh around their own loop).
std::vector<size_t> HolesToFindFirst(const TMeshSurface& mesh, const std::vector<int32_t>& holes,
                                     const std::vector<uint8_t>& fit)
{
  std::vector<int32_t> owner(mesh.vertices.size(), -1);
  std::vector<bool> shared(holes.size(), false);
  for (size_t j = 0; j < holes.size(); ++j) {
    if (!fit[j]) continue;
    for (const int32_t v : mesh.meshHoles[size_t(holes[j])]) {
      int32_t& first = owner[size_t(v)];
      if (first >= 0)
        shared[j] = shared[size_t(first)] = true;
      else
        first = int32_t(j);
    }
  }
  std::vector<size_t> first;
  for (size_t j = 0; j < holes.size(); ++j)
    if (fit[j] && !shared[j] && mesh.meshHoles[size_t(holes[j])].size() >= 3) first.push_back(j);
  return first;
}

// About how long finding a fill takes: the table grows with the cube of the loop, a stitch
// with its length.
double FindingCost(size_t n)
{
  const auto x = double(n);
  return n > size_t(MinimumAreaFillLimit) ? 2000 * x : x * x * x / 40;
}

}  // namespace

int32_t CloseHolesMinimumArea(TMeshSurface& mesh, int32_t holesIdx, bool selectHole)
{
  if (!mesh.HoleFault(holesIdx, THoleCheck::Fill).empty()) return 0;
  return FillCheckedHole(mesh, holesIdx, selectHole, nullptr, TFillCrossings(mesh));
}

int32_t CloseListedHolesMinimumArea(TMeshSurface& mesh, const std::vector<int32_t>& holes,
                                    bool selectHole)
{
  TWorkCrew crew;
  TShareWatch watch;
  watch.asks = true;
  const TMeshSurface& reading = mesh;
  std::vector<uint8_t> fit(holes.size(), 0);
  if (!crew.Share(holes.size(), 16, watch, [&](int32_t, size_t j) {
        fit[j] = reading.HoleFault(holes[j], THoleCheck::Fill).empty();
      }))
    return 0;
  // The costliest are handed out first, so that no core is left with a long one at the end.
  std::vector<size_t> first = HolesToFindFirst(mesh, holes, fit);
  const auto length = [&](size_t j) { return mesh.meshHoles[size_t(holes[j])].size(); };
  std::stable_sort(first.begin(), first.end(), [&](size_t a, size_t b) {
    return FindingCost(length(a)) > FindingCost(length(b));
  });
  std::vector<TFoundFill> found(holes.size());
  std::vector<bool> ready(holes.size(), false);
  if (!first.empty()) {
    const auto threads = size_t(crew.Threads());
    std::vector<TMinAreaTable> tables(threads);
    // The copies a stitch works on are made here, on the mesh's own thread. A long table
    // can cost more than a short stitch, so any entry, not only the first, may be long.
    std::unique_ptr<TStitchWorkspace[]> workspaces;
    if (std::any_of(first.begin(), first.end(),
                    [&](size_t j) { return length(j) > size_t(MinimumAreaFillLimit); }))
      workspaces = std::make_unique<TStitchWorkspace[]>(threads);
    const bool done = crew.Share(first.size(), 1, watch, [&](int32_t thread, size_t i) {
      const size_t j = first[i];
      const T1DIntegerArray& loop = reading.meshHoles[size_t(holes[j])];
      if (loop.size() > size_t(MinimumAreaFillLimit))
        found[j].stitched =
            StitchLoopApart(reading, loop, 0, workspaces[size_t(thread)], found[j].stitch);
      else
        TriangulateMinimumArea(reading, loop, tables[size_t(thread)], found[j].triangulation);
    });
    if (!done) return 0;
    for (const size_t j : first) ready[j] = true;
  }
  int32_t added = 0;
  const TFillCrossings crossings(mesh);
  for (size_t j = 0; j < holes.size(); ++j) {
    if (!LongProcessGoOn()) break;
    // A hole found first was fit, and no fill before it touched its loop: it still is.
    if (!ready[j] && !mesh.HoleFault(holes[j], THoleCheck::Fill).empty()) continue;
    added += FillCheckedHole(mesh, holes[j], selectHole, ready[j] ? &found[j] : nullptr, crossings);
  }
  return added;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::CloseHolesMinimumArea(int32_t holesIdx, bool selectHole)
{
  return ::CloseHolesMinimumArea(*this, holesIdx, selectHole);
}
