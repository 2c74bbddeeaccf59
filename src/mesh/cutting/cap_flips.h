#pragma once
// The Delaunay angle flips of a plane cut's caps, made on a compact copy of the caps.

#include <cstdint>

class TMeshSurface;

// Makes the flips SwapEdges(swapSelectionOnly | swapDelaunayAngle, 64) makes when the cap
// triangles, half-edges [first, end), are the only triangles carrying mark 64: the same
// edges examined in the same order, the same tests and the same flips, with the cap's
// vertex fans kept in small arrays instead of walked on the mesh, and the result written
// back once. Returns false with the mesh untouched when the caps do not close every fan
// they touch with consistent twins (a loop left open, a pinched vertex, a fan near the walk
// limit): the caller then flips on the mesh itself.
bool FlipCapEdges(TMeshSurface& m, int32_t first, int32_t end);
