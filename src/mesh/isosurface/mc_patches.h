#pragma once
// The pieces of surface each row of the marching-cubes triangle table makes inside one
// cube: the triangles of a row fall into connected patches (a cube holds up to four), each
// a disk whose rim runs over the crossed cube edges, one segment per cube face it passes.
// Edge and corner numbering as in mc_tables.h. Private to the mesh library's builders.

#include <array>
#include <cstdint>

struct TCasePatches {
  int8_t patchOf[12];  // the patch that holds each crossed cube edge; -1 for the others
  int8_t count;        // patches of the row
  // The crossed edges of patch 0, then patch 1, ... (first[p] to first[p + 1] - 1), each
  // patch's in the order its rim passes them, so that neighbours in that order, the last
  // and the first included, are the ends of one rim segment.
  int8_t rim[12];
  int8_t first[5];
};

// The patches of MCTriTable's 256 rows, built from the table on first use.
const std::array<TCasePatches, 256>& MCCasePatches();

// Cube edges as pairs of corners, and the cube faces: the four edges of each, the step to
// the cube across it, and the numbers those edges have in that cube.
extern const int8_t MCEdgeCorners[12][2];
struct TCubeFace {
  int8_t edges[4];
  int8_t step[3];
  int8_t across[4];
};
extern const TCubeFace MCCubeFaces[6];
