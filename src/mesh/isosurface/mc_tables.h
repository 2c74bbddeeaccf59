#pragma once
// Case tables of the marching-cubes builders. Corners of a cube, as offsets from its
// lowest voxel: 0 (0,0,0), 1 (1,0,0), 2 (1,1,0), 3 (0,1,0), 4 (0,0,1), 5 (1,0,1),
// 6 (1,1,1), 7 (0,1,1); bit i of a case index is corner i. Edges: 0 (0-1), 1 (1-2),
// 2 (3-2), 3 (0-3), 4 (4-5), 5 (5-6), 6 (7-6), 7 (4-7), 8 (0-4), 9 (1-5), 10 (2-6),
// 11 (3-7).

#include <array>
#include <cstdint>

// The classic triangle table: per case up to five triangles as cube-edge triples, -1
// ending the row. Every triangle's right-hand normal points toward the set corners, and
// on an ambiguous face the two set corners are cut off separately.
extern const std::array<std::array<int8_t, 15>, 256> MCTriTable;
// Triangles per row of MCTriTable.
extern const std::array<uint8_t, 256> MCTriCount;

// The same polygons with the same winding, split for well-shaped triangles: byte 0 is 1
// when the case adds a centre vertex (named 12 in the triangles), bytes 1..18 hold up to
// six triangles, -1 ending the list. Pentagons are split to maximise the smallest angle
// with the polygon's corners at their edge midpoints; seven hexagon cases are fanned
// around the centre vertex; 24 hexagons and 24 heptagons get fixed splits.
extern const std::array<std::array<int8_t, 19>, 256> MCTriTableNoSkinny;
// Triangles per row of MCTriTableNoSkinny.
extern const std::array<uint8_t, 256> MCTriCountNoSkinny;
