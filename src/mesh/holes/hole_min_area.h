#pragma once
// Filling a listed hole by the triangulation of least squared area. A hole with a fault
// (HoleFault) is refused and nothing changes.

#include <cstdint>

class TMeshSurface;

// Longer loops are stitched rather than triangulated by minimum area, whose table grows
// with the square and its time with the cube of the loop length.
constexpr int32_t MinimumAreaFillLimit = 400;

// The triangulation of the loop with the smallest sum of squared areas, no diagonal
// doubling an existing edge; loops longer than MinimumAreaFillLimit are stitched instead
// (said on the console). Returns the triangles added.
int32_t CloseHolesMinimumArea(TMeshSurface& mesh, int32_t holesIdx, bool selectHole);
