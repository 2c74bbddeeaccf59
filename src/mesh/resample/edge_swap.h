#pragma once
// Edge flips by the angle and valence tests.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Options of SwapEdges.
constexpr int32_t swapSelectionOnly = 1;
constexpr int32_t swapDelaunayAngle = 2;
constexpr int32_t swapValence = 4;
// Leaves every edge whose two triangles are not coplanar (within CreaseAngleDegrees,
// resample_common.h): no flip moves the surface.
constexpr int32_t swapKeepCreases = 8;

// Flips the interior edge of half-edge h in place: h's triangle becomes D, C, A and its
// twin's C, D, B (h: A to B, apexes C and D); every corner keeps its vertex's texture
// index. The caller checks the flip is allowed.
void FlipEdge(TMeshSurface& mesh, int32_t h);

// Flips interior edges of the triangles eligible by options (swapSelectionOnly: both
// triangles match selection, exactly for a group below 32, by every mark bit above)
// until a sweep flips none: swapDelaunayAngle flips when the opposite angles sum to pi
// or more, swapValence when the valences of the four corners come nearer 6; with both,
// both must hold, with neither nothing flips. Endpoints of valence 3 and apexes already
// joined are left; counts, triangle slots and group bytes stay (edge_swap.cpp).
void SwapEdges(TMeshSurface& mesh, int32_t options, int32_t selection);
