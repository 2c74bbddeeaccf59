#pragma once
// Relaxing the vertex spacing on the starting surface.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;
struct TLongProcessStruct;

// Evens out the vertex spacing without changing the connectivity: int1 iterations, each
// moving every vertex (not the border ones with bool1; with bool2 only those whose
// triangles all have the byte ActiveSelection, when that group holds any) by single1 of
// the way to the mean of its ring, then back onto the closest point of the starting
// surface near the triangle it lay on. The positions reached are written at the end,
// also after Stop (selection_relaxation.cpp).
void RemeshMeshSelection(TMeshSurface& mesh, TLongProcessStruct& aStruct);
