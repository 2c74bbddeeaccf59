#pragma once
// Closed loops of open half-edges. The hole list, the count and the largest vertex loop
// follow one vertex walk (ClosedBoundaryLoops); the largest half-edge loop is walked by
// turning around the head of each open half-edge. A walk that does not close is not a loop.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// The closed loops of open half-edges found by walking from vertex to vertex: each from its
// start (the lowest vertex not visited by an earlier walk), in the direction of its open
// half-edges, the loops in the order of their starts. A walk that does not come back to its
// start within the vertex count (two loops touching at a vertex) is dropped, and the
// vertices it passed start no loop.
T2DIntegerArray ClosedBoundaryLoops(const TMeshSurface& mesh);

int32_t NumberOfHoles(const TMeshSurface& mesh);

// The open half-edges of the loop with the most, in walking order from its
// lowest-numbered half-edge; empty without a loop.
void GetEdgesOfLargestBoundary(const TMeshSurface& mesh, T1DIntegerArray& edgesAr);

// The vertices of the loop with the most, in walking order from its start; of equal loops
// the one whose start is lowest; empty without a loop.
void GetLargestHole(const TMeshSurface& mesh, T1DIntegerArray& holeAr);
