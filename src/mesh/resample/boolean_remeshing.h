#pragma once
// One refinement step of a boolean's band.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// One refinement step of the triangles whose label (byte AND 224, or AND 31 for a
// selection below 32) is selection: inner edges longer than 4/3 lenLimit split at their
// midpoints (the triangle across split too, new triangles taking the byte they came
// from; open edges never), then angle flips between those triangles until none is left.
// newTris tells the triangles the splits added. For the booleans' bands; no render
// update when no triangle carries every bit of selection (boolean_remeshing.cpp).
void RefineRemeshMeshBoolean(TMeshSurface& mesh, uint8_t selection, float lenLimit,
                             int32_t& newTris);
