#include "mesh/holes/min_area_table.h"

#include <algorithm>
#include <limits>

#include "mesh/holes/min_area_split.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr float ForbiddenWeight = std::numeric_limits<float>::max();

}  // namespace

void TriangulateMinimumArea(const TMeshSurface& mesh, const T1DIntegerArray& loop,
                            TMinAreaTable& table, TMinAreaTriangulation& result)
{
  const auto n = int32_t(loop.size());
  result.boundary.assign(size_t(n), -1);
  result.triangles.clear();
  for (int32_t x = 0; x < n; ++x) {
    int32_t next = -1;
    mesh.NextVertexAlongBoundary(loop[size_t(x)], next, result.boundary[size_t(x)], true);
  }
  if (n < 3) return;
  // The loop's positions side by side, coordinate by coordinate: the table's cubic loop
  // reads nothing else. Padded for the split search's last block.
  const size_t padded = size_t(n + SplitPadding);
  table.px.assign(padded, 0.0);
  table.py.assign(padded, 0.0);
  table.pz.assign(padded, 0.0);
  for (int32_t x = 0; x < n; ++x) {
    const TMeshVertex& p = mesh.vertices[size_t(loop[size_t(x)])];
    table.px[size_t(x)] = p.x;
    table.py[size_t(x)] = p.y;
    table.pz[size_t(x)] = p.z;
  }
  // The table's weights by row (i, k) and again by column (k, i), so that the loop over the
  // split m reads both halves of a cell's candidates in order; the split of each cell.
  const size_t side = size_t(n);
  std::vector<float>& byRow = table.byRow;
  std::vector<float>& byColumn = table.byColumn;
  std::vector<int32_t>& split = table.split;
  byRow.assign(side * side + SplitPadding, 0.0f);
  byColumn.assign(byRow.size(), 0.0f);
  split.assign(side * side, 0);
  const auto setWeight = [&](int32_t i, int32_t k, float weight) {
    byRow[size_t(i) * side + size_t(k)] = weight;
    byColumn[size_t(k) * side + size_t(i)] = weight;
  };
  // A diagonal from k back to an earlier loop vertex i that the mesh already has as a
  // half-edge (GetConnectingEdge from k to i) is forbidden: the half-edges leaving each
  // loop vertex, looked up among the loop's vertices.
  auto& positions = table.positions;
  positions.resize(side);
  for (int32_t x = 0; x < n; ++x) positions[size_t(x)] = {loop[size_t(x)], x};
  std::sort(positions.begin(), positions.end());
  for (int32_t k = 1; k < n; ++k) {
    table.leaving.clear();
    mesh.GetEmanatingEdges(loop[size_t(k)], table.leaving);
    for (const int32_t h : table.leaving) {
      const int32_t end = mesh.edges[size_t(h)].v;
      const auto at = std::lower_bound(positions.begin(), positions.end(), std::pair{end, -1});
      if (at == positions.end() || at->first != end) continue;
      const int32_t i = at->second;
      if (i < k && (k + 1) % n != i) setWeight(i, k, ForbiddenWeight);
    }
  }
  const TLoopCoordinates coordinates{table.px.data(), table.py.data(), table.pz.data()};
  for (int32_t i = n - 2; i >= 0; --i)
    for (int32_t k = i + 2; k < n; ++k) {
      if (byRow[size_t(i) * side + size_t(k)] == ForbiddenWeight) continue;
      // Four times the squared area of (i, m, k) plus the two sub-tables, for every m;
      // the first smallest, compared with the weight as the table keeps it (in Single).
      int32_t bestSplit = 0;
      const float best =
          CheapestSplit(coordinates, &byRow[size_t(i) * side], &byColumn[size_t(k) * side], i, k,
                        ForbiddenWeight, bestSplit);
      setWeight(i, k, best);
      split[size_t(i) * side + size_t(k)] = bestSplit;
    }
  // Every triangulation would double an edge the mesh already has: nothing to write.
  if (byRow[size_t(n - 1)] == ForbiddenWeight) return;
  // Pre-order over the split tree without recursion: the outermost triangle first.
  result.triangles.reserve(size_t(n - 2));
  std::vector<std::pair<int32_t, int32_t>> pending{{0, n - 1}};
  while (!pending.empty()) {
    const auto [i, k] = pending.back();
    pending.pop_back();
    if (k == i + 1) continue;
    const int32_t m = split[size_t(i) * side + size_t(k)];
    result.triangles.push_back({i, m, k});
    pending.emplace_back(m, k);
    pending.emplace_back(i, m);
  }
}
