// Filling a hole by the triangulation of its loop with the smallest sum of squared
// triangle areas (dynamic programming over the loop), no diagonal doubling an edge the
// mesh already has. Long loops are stitched instead, so that the table stays small.

#include "mesh/holes/hole_min_area.h"

#include <algorithm>
#include <limits>

#include "framework/program/services.h"
#include "framework/text/format_settings.h"
#include "mesh/holes/min_area_split.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr float Forbidden = std::numeric_limits<float>::max();
constexpr uint8_t ConsoleWarning = 1;

}  // namespace

int32_t CloseHolesMinimumArea(TMeshSurface& mesh, int32_t holesIdx, bool selectHole)
{
  if (!mesh.HoleFault(holesIdx, THoleCheck::Fill).empty()) return 0;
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
  // b[x]: the open half-edge that leaves the loop vertex at x, -1 when there is none.
  std::vector<int32_t> b(size_t(n), -1);
  for (int32_t x = 0; x < n; ++x) {
    int32_t next = -1;
    mesh.NextVertexAlongBoundary(loop[size_t(x)], next, b[size_t(x)], true);
  }
  if (n < 2) return 0;
  if (n == 2) {
    if (b[0] >= 0 && b[1] >= 0 && b[0] != b[1]) {
      mesh.edges[size_t(b[0])].e = b[1];
      mesh.edges[size_t(b[1])].e = b[0];
    }
    mesh.SetRenderUpdate(nruFull);
    return 0;
  }
  // The loop's positions side by side, coordinate by coordinate: the table's cubic loop
  // reads nothing else.
  // Padded for the split search's last block.
  std::vector<double> px(static_cast<size_t>(n + SplitPadding)), py(px.size()), pz(px.size());
  for (int32_t x = 0; x < n; ++x) {
    const TMeshVertex& p = mesh.vertices[size_t(loop[size_t(x)])];
    px[size_t(x)] = p.x;
    py[size_t(x)] = p.y;
    pz[size_t(x)] = p.z;
  }
  // The table's weights by row (i, k) and again by column (k, i), so that the loop over the
  // split m reads both halves of a cell's candidates in order; the split of each cell.
  const size_t side = size_t(n);
  std::vector<float> byRow(side * side + SplitPadding, 0.0f), byColumn(byRow.size(), 0.0f);
  std::vector<int32_t> split(side * side, 0);
  const auto setWeight = [&](int32_t i, int32_t k, float weight) {
    byRow[size_t(i) * side + size_t(k)] = weight;
    byColumn[size_t(k) * side + size_t(i)] = weight;
  };
  // A diagonal from k back to an earlier loop vertex i that the mesh already has as a
  // half-edge (GetConnectingEdge from k to i) is forbidden: the half-edges leaving each
  // loop vertex, looked up among the loop's vertices.
  std::vector<std::pair<int32_t, int32_t>> positions(side);
  for (int32_t x = 0; x < n; ++x) positions[size_t(x)] = {loop[size_t(x)], x};
  std::sort(positions.begin(), positions.end());
  T1DIntegerArray leaving;
  for (int32_t k = 1; k < n; ++k) {
    leaving.clear();
    mesh.GetEmanatingEdges(loop[size_t(k)], leaving);
    for (const int32_t h : leaving) {
      const int32_t end = mesh.edges[size_t(h)].v;
      const auto at = std::lower_bound(positions.begin(), positions.end(), std::pair{end, -1});
      if (at == positions.end() || at->first != end) continue;
      const int32_t i = at->second;
      if (i < k && (k + 1) % n != i) setWeight(i, k, Forbidden);
    }
  }
  const TLoopCoordinates coordinates{px.data(), py.data(), pz.data()};
  for (int32_t i = n - 2; i >= 0; --i)
    for (int32_t k = i + 2; k < n; ++k) {
      if (byRow[size_t(i) * side + size_t(k)] == Forbidden) continue;
      // Four times the squared area of (i, m, k) plus the two sub-tables, for every m;
      // the first smallest, compared with the weight as the table keeps it (in Single).
      int32_t bestSplit = 0;
      const float best = CheapestSplit(coordinates, &byRow[size_t(i) * side], &byColumn[size_t(k) * side], i,
                                       k, Forbidden, bestSplit);
      setWeight(i, k, best);
      split[size_t(i) * side + size_t(k)] = bestSplit;
    }
  // Every triangulation would double an edge the mesh already has: left open.
  if (byRow[size_t(n - 1)] == Forbidden) return 0;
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
  // Pre-order over the split tree without recursion: the outermost triangle first.
  std::vector<std::pair<int32_t, int32_t>> pending{{0, n - 1}};
  while (!pending.empty()) {
    const auto [i, k] = pending.back();
    pending.pop_back();
    if (k == i + 1) continue;
    const int32_t m = split[size_t(i) * side + size_t(k)];
    mesh.edges[size_t(w)] = {loop[size_t(k)], TwinHoleFill, texOf(k)};
    mesh.edges[size_t(w + 1)] = {loop[size_t(m)], TwinHoleFill, texOf(m)};
    mesh.edges[size_t(w + 2)] = {loop[size_t(i)], TwinHoleFill, texOf(i)};
    if ((m + 1) % n == k) mark(m);
    if ((i + 1) % n == m) mark(i);
    if ((k + 1) % n == i) mark(k);
    awaiting.insert(awaiting.end(), {w, w + 1, w + 2});
    w += 3;
    pending.emplace_back(m, k);
    pending.emplace_back(i, m);
  }
  PairHalfEdgesAmongThemselves(mesh.edges, awaiting);
  if (selectHole)
    for (size_t t = size_t(firstTri); t < mesh.groupingTris.size(); ++t)
      mesh.groupingTris[t] = uint8_t(ActiveSelection);
  mesh.SetRenderUpdate(nruFull);
  return n - 2;
}

// The members of the mesh record forward to the functions above.
int32_t TMeshSurface::CloseHolesMinimumArea(int32_t holesIdx, bool selectHole)
{
  return ::CloseHolesMinimumArea(*this, holesIdx, selectHole);
}
