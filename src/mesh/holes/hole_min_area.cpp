// Filling a hole by the triangulation of its loop with the smallest sum of squared
// triangle areas, no diagonal doubling an edge the mesh already has. Long loops are
// stitched instead, so that the table stays small. Several holes filled together find
// their tables side by side and write them in the order given.

#include "mesh/holes/hole_min_area.h"

#include <algorithm>
#include <numeric>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "framework/program/work_crew.h"
#include "framework/text/format_settings.h"
#include "mesh/holes/min_area_table.h"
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

// The fill of a hole that passed the fault check, its triangulation found already when
// `found` is given.
int32_t FillCheckedHole(TMeshSurface& mesh, int32_t holesIdx, bool selectHole,
                        const TMinAreaTriangulation* found)
{
  const T1DIntegerArray loop = mesh.meshHoles[size_t(holesIdx)];
  const auto n = int32_t(loop.size());
  if (n > MinimumAreaFillLimit) {
    MainServices().PostToConsole(
        Format("A hole of %d vertices is too large for the minimum-area fill; it was stitched.",
               {n}),
        ConsoleWarning, -1);
    const int32_t before = mesh.TriangleCount();
    mesh.CloseHolesStitch(holesIdx, selectHole, 0);
    return mesh.TriangleCount() - before;
  }
  TMinAreaTriangulation own;
  if (!found) {
    TMinAreaTable table;
    TriangulateMinimumArea(mesh, loop, table, own);
    found = &own;
  }
  if (n < 2) return 0;
  if (n == 2) {
    const std::vector<int32_t>& b = found->boundary;
    if (b[0] >= 0 && b[1] >= 0 && b[0] != b[1]) {
      mesh.edges[size_t(b[0])].e = b[1];
      mesh.edges[size_t(b[1])].e = b[0];
    }
    mesh.SetRenderUpdate(nruFull);
    return 0;
  }
  // Every triangulation would double an edge the mesh already has: left open.
  if (found->triangles.empty()) return 0;
  return WriteTriangulation(mesh, loop, *found, selectHole);
}

// The holes of the list whose triangulation can be found before any of them is filled:
// fit to fill, short enough for the table, and sharing no vertex with another entry of the
// list, so that no fill before theirs changes what their table reads.
std::vector<size_t> HolesToTriangulateFirst(const TMeshSurface& mesh,
                                            const std::vector<int32_t>& holes)
{
  std::vector<int32_t> owner(mesh.vertices.size(), -1);
  std::vector<bool> shared(holes.size(), false), fit(holes.size(), false);
  for (size_t j = 0; j < holes.size(); ++j) {
    fit[j] = mesh.HoleFault(holes[j], THoleCheck::Fill).empty();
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
  for (size_t j = 0; j < holes.size(); ++j) {
    const size_t n = fit[j] ? mesh.meshHoles[size_t(holes[j])].size() : 0;
    if (fit[j] && !shared[j] && n >= 3 && n <= size_t(MinimumAreaFillLimit)) first.push_back(j);
  }
  return first;
}

}  // namespace

int32_t CloseHolesMinimumArea(TMeshSurface& mesh, int32_t holesIdx, bool selectHole)
{
  if (!mesh.HoleFault(holesIdx, THoleCheck::Fill).empty()) return 0;
  return FillCheckedHole(mesh, holesIdx, selectHole, nullptr);
}

int32_t CloseListedHolesMinimumArea(TMeshSurface& mesh, const std::vector<int32_t>& holes,
                                    bool selectHole)
{
  // The longest loops are handed out first, so that no core is left with a long one at the
  // end.
  std::vector<size_t> first = HolesToTriangulateFirst(mesh, holes);
  const auto length = [&](size_t j) { return mesh.meshHoles[size_t(holes[j])].size(); };
  std::stable_sort(first.begin(), first.end(),
                   [&](size_t a, size_t b) { return length(a) > length(b); });
  std::vector<TMinAreaTriangulation> found(holes.size());
  std::vector<bool> ready(holes.size(), false);
  if (!first.empty()) {
    TWorkCrew crew;
    std::vector<TMinAreaTable> tables(size_t(crew.Threads()));
    const TMeshSurface& reading = mesh;
    TShareWatch watch;
    watch.asks = true;
    const bool done = crew.Share(first.size(), 1, watch, [&](int32_t thread, size_t i) {
      const size_t j = first[i];
      TriangulateMinimumArea(reading, reading.meshHoles[size_t(holes[j])], tables[size_t(thread)],
                             found[j]);
    });
    if (!done) return 0;
    for (const size_t j : first) ready[j] = true;
  }
  int32_t added = 0;
  for (size_t j = 0; j < holes.size(); ++j) {
    if (!LongProcessGoOn()) break;
    if (!mesh.HoleFault(holes[j], THoleCheck::Fill).empty()) continue;
    added += FillCheckedHole(mesh, holes[j], selectHole, ready[j] ? &found[j] : nullptr);
  }
  return added;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::CloseHolesMinimumArea(int32_t holesIdx, bool selectHole)
{
  return ::CloseHolesMinimumArea(*this, holesIdx, selectHole);
}
