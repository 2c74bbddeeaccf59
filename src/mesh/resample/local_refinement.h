#pragma once
// One pass of the chosen resampling steps.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Steps of RefineMesh.
constexpr uint32_t refineSplit = 1;
constexpr uint32_t refineCollapse = 2;
constexpr uint32_t refineFlip = 4;
constexpr uint32_t refineSmooth = 8;
constexpr uint32_t refineSelection = 16;
constexpr uint32_t refineSmoothInward = 32;

// One pass of each step flags name (refineSplit edges longer than lmax, refineCollapse
// those not longer than lmin, refineFlip by the angle test, refineSmooth half-way to the
// ring's mean or, on a border, to the two border neighbours; refineSmoothInward the other
// way), over all or, with refineSelection, the triangles of byte selection (marked 128 for
// selection 0). lmax 0 is the average edge length; lmin 0 or above lmax / 2 is 0.4 lmax.
// New triangles get byte 0. tracked vertex indices follow the collapses; the bounding
// and clip boxes are renewed and the hole list forgotten. False, nothing changed, on a
// mesh with a ResamplingFault (local_refinement.cpp).
bool RefineMesh(TMeshSurface& mesh, int32_t selection, double lmax, double lmin, uint32_t flags,
                T1DIntegerArray& tracked);
