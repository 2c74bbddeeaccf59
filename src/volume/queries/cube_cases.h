#pragma once
// The triangles of the isosurface inside one lattice cube, by case. Corners: c0 (0,0,0),
// c1 (1,0,0), c2 (1,1,0), c3 (0,1,0), then c4..c7 the same at z = 1; bit m of a case is
// set when corner m lies above the level. Edges: 0 c0-c1, 1 c1-c2, 2 c2-c3, 3 c3-c0,
// 4 c4-c5, 5 c5-c6, 6 c6-c7, 7 c7-c4, 8 c0-c4, 9 c1-c5, 10 c2-c6, 11 c3-c7.

#include <array>
#include <cstdint>

// Up to five triangles of three edge numbers each; unused entries are 255.
using TCubeCaseTriangles = std::array<uint8_t, 15>;

// The triangles of case `cubeCase` (0..255). On a face with two opposite corners above
// the level the contour cuts off each of those corners, so neighbouring cubes agree on
// their shared face and the surface has no holes.
const TCubeCaseTriangles& CubeCaseTriangles(uint8_t cubeCase);
// The two corners of an edge, lower end first (the end with the smaller coordinate).
std::array<uint8_t, 2> CubeEdgeCorners(uint8_t edge);
// A corner's offset from the cube's lowest corner.
std::array<int32_t, 3> CubeCornerOffset(uint8_t corner);
