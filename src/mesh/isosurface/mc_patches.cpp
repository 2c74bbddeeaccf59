/*
 * Turns each row of MCTriTable into connected patches and walks the rim of each. MCCasePatches
 * builds the 256 entries once; PatchesOfRow does one row, joining triangles by union-find over the
 * twelve cube edges, then numbering the patches and tracing their rims. A rim walk that does not
 * close throws std::logic_error.
 */
#include "mesh/isosurface/mc_patches.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "mesh/isosurface/mc_tables.h"

// Each pair starts at the corner lower along the edge's axis, hence {3, 2} and {7, 6}.
const int8_t MCEdgeCorners[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                                     {7, 6}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Opposite faces are adjacent entries, and across matches edges by position: edge 9 of the second
// pair's first face is edge 10 in the cube at y - 1.
const TCubeFace MCCubeFaces[6] = {
    {{0, 1, 2, 3}, {0, 0, -1}, {4, 5, 6, 7}},   {{4, 5, 6, 7}, {0, 0, 1}, {0, 1, 2, 3}},
    {{0, 9, 4, 8}, {0, -1, 0}, {2, 10, 6, 11}}, {{2, 10, 6, 11}, {0, 1, 0}, {0, 9, 4, 8}},
    {{3, 11, 7, 8}, {-1, 0, 0}, {1, 10, 5, 9}}, {{1, 10, 5, 9}, {1, 0, 0}, {3, 11, 7, 8}},
};

namespace {

TCasePatches PatchesOfRow(const std::array<int8_t, 15>& row)
{
  TCasePatches p{};
  for (int8_t& e : p.patchOf) e = -1;
  // Triangles that share a cube edge belong to one patch.
  int8_t parent[12];
  for (int8_t e = 0; e < 12; ++e) parent[e] = e;
  auto root = [&parent](int8_t e) {
    while (parent[e] != e) e = parent[e];
    return e;
  };
  int32_t uses[12][12] = {};
  int32_t triangles = 0;
  for (int32_t k = 0; k + 2 < 15 && row[k] >= 0; k += 3, ++triangles)
    for (int32_t c = 0; c < 3; ++c) {
      const int8_t a = row[k + c], b = row[k + (c + 1) % 3];
      parent[root(a)] = root(b);
      // Counted both ways round, so a side two triangles share reaches 2 and a rim side stays at
      // 1.
      ++uses[a][b];
      ++uses[b][a];
    }
  // Patches numbered in the order the row first names them.
  int8_t patchOfRoot[12];
  for (int8_t& r : patchOfRoot) r = -1;
  for (int32_t k = 0; k < 3 * triangles; ++k) {
    const int8_t e = row[k], r = root(e);
    if (patchOfRoot[r] < 0) patchOfRoot[r] = p.count++;
    p.patchOf[e] = patchOfRoot[r];
  }
  // Each patch's rim: the triangle sides used once, walked from the patch's lowest edge.
  int8_t n = 0;
  for (int8_t q = 0; q < p.count; ++q) {
    p.first[q] = n;
    int8_t start = -1, size = 0;
    for (int8_t e = 0; e < 12; ++e)
      if (p.patchOf[e] == q) {
        if (start < 0) start = e;
        ++size;
      }
    // With no previous edge, the lower-numbered neighbour comes first: triangle 0, 8, 3 gives rim
    // 0, 3, 8.
    int8_t previous = -1, current = start;
    for (int8_t step = 0; step < size; ++step) {
      p.rim[n++] = current;
      int8_t next = -1, ends = 0;
      for (int8_t e = 0; e < 12; ++e)
        if (uses[current][e] == 1) {
          ++ends;
          if (e != previous && next < 0) next = e;
        }
      if (ends != 2) throw std::logic_error("a marching-cubes patch that is not a disk");
      previous = current;
      current = next;
    }
    if (current != start) throw std::logic_error("a marching-cubes patch with more than one rim");
  }
  // Closes the last patch's range; an empty row leaves first[0] at 0.
  p.first[p.count] = n;
  return p;
}

}  // namespace

const std::array<TCasePatches, 256>& MCCasePatches()
{
  static const std::array<TCasePatches, 256> table = [] {
    std::array<TCasePatches, 256> t{};
    for (size_t i = 0; i < 256; ++i) t[i] = PatchesOfRow(MCTriTable[i]);
    return t;
  }();
  return table;
}
