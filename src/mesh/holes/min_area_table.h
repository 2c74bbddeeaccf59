#pragma once
// The triangulation of one hole's loop with the smallest sum of squared triangle areas
// (dynamic programming over the loop), found from the mesh without changing it, so that
// the loops of several holes can be triangulated side by side.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

class TMeshSurface;

// What a fill writes for one loop.
struct TMinAreaTriangulation {
  // boundary[x]: the open half-edge that leaves the loop vertex at x, -1 when there is none.
  std::vector<int32_t> boundary;
  // The triangles by loop position {i, m, k}, the outermost first (pre-order over the
  // splits); empty when every triangulation would double an edge the mesh already has,
  // and for loops of fewer than three vertices.
  std::vector<std::array<int32_t, 3>> triangles;
};

// The table's working arrays, kept from one loop to the next by whoever triangulates many.
struct TMinAreaTable {
  std::vector<double> px, py, pz;
  std::vector<float> byRow, byColumn;
  std::vector<int32_t> split;
  std::vector<std::pair<int32_t, int32_t>> positions;
  T1DIntegerArray leaving;
};

// The minimum-area triangulation of loop (vertex numbers of the mesh, in boundary order),
// no diagonal doubling a half-edge the mesh already has. Reads the mesh only, so loops
// may be triangulated on several threads at once while nothing changes the mesh.
void TriangulateMinimumArea(const TMeshSurface& mesh, const T1DIntegerArray& loop,
                            TMinAreaTable& table, TMinAreaTriangulation& result);
