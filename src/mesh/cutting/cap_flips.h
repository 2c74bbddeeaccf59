#pragma once
// The Delaunay flips of a plane cut's caps, made on a compact copy of the caps.

#include <cstdint>

#include "framework/vector_types.h"
#include "mesh/mesh_types.h"

class TMeshSurface;

// A vertex in the 2D frame of the cap face planeIdx (0 +z, 1 +y, 2 +x, 3 -z, 4 -y, 5 -x),
// right-handed seen from the removed side; (0, 0) for any other index.
vectord2 CapFaceCoords(int32_t planeIdx, const TMeshVertex& v);

// Whether the cap edge a-b flips, where a, b, c is the cap triangle of one side
// (counter-clockwise or flat in the face frame) and d the apex of the other: d lies
// strictly inside the circle through a, b, c, by exact signs. This is the opposite angles
// summing to more than pi, decided without rounding: each flip lowers the points lifted
// onto a paraboloid, so no sequence of flips comes back to where it began, however near
// the points lie to one line or one circle.
bool CapEdgeFlips(const vectord2& a, const vectord2& b, const vectord2& c, const vectord2& d);

// Makes the Delaunay flips of SwapEdges(swapSelectionOnly, 64) on the edges between two
// cap triangles, half-edges [first, end) of face planeIdx and the only triangles carrying
// mark 64, deciding each by CapEdgeFlips: the same edges examined in the same order and the
// same valence and joined-apex tests, with the cap's vertex fans kept in small arrays
// instead of walked on the mesh, and the result written back once. Returns false with the
// mesh untouched when the caps do not close every fan they touch with consistent twins (a
// loop left open, a pinched vertex, a fan near the walk limit): the caller then flips with
// FlipCapEdgesOnMesh. Both ask the run under way whether to go on and, stopped, leave the
// caps as far as flipped.
bool FlipCapEdges(TMeshSurface& m, int32_t first, int32_t end, int32_t planeIdx);
// The same flips walked on the mesh, over every triangle carrying mark 64.
void FlipCapEdgesOnMesh(TMeshSurface& m, int32_t planeIdx);
