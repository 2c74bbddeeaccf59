#pragma once
// Filling a listed hole by the triangulation of least squared area. A hole with a fault
// (HoleFault) is refused and nothing changes.

#include <cstdint>
#include <vector>

class TMeshSurface;

// Longer loops are stitched rather than triangulated by minimum area, whose table grows
// with the square and its time with the cube of the loop length.
constexpr int32_t MinimumAreaFillLimit = 400;

// The triangulation of the loop with the smallest sum of squared areas, no diagonal
// doubling an existing edge; loops longer than MinimumAreaFillLimit are stitched instead
// (said on the console). A fill that would cross the surface (FillCrossesSurface) is not
// made: the hole stays open and the console says so. Returns the triangles added.
int32_t CloseHolesMinimumArea(TMeshSurface& mesh, int32_t holesIdx, bool selectHole);

// The holes of the list filled in the order given, each as CloseHolesMinimumArea would fill
// it after the ones before (the same triangles, twins and normals): the fills (tables, or
// stitches of long loops) of the holes that share no vertex with another entry are found
// first, side by side on every core, the others' when their turn comes. Asks the run under
// way whether to go on: a stop before the fills are written fills no hole, a stop later
// keeps the holes filled so far. Returns the triangles added.
int32_t CloseListedHolesMinimumArea(TMeshSurface& mesh, const std::vector<int32_t>& holes,
                                    bool selectHole);
