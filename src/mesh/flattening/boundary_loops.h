#pragma once
// Closed loops of open half-edges, each walked by turning around its head vertex; a walk
// that does not close is not one.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

int32_t NumberOfHoles(const TMeshSurface& mesh);

// The open half-edges of the loop with the most, in walking order from its
// lowest-numbered half-edge; empty without a loop.
void GetEdgesOfLargestBoundary(const TMeshSurface& mesh, T1DIntegerArray& edgesAr);

// The vertices of the loop with the most, in walking order from its lowest vertex; of
// equal loops the one holding the lowest vertex; empty without a loop.
void GetLargestHole(const TMeshSurface& mesh, T1DIntegerArray& holeAr);
