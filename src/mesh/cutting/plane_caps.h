#pragma once
// Caps over the openings of a plane cut.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Closes the openings between the unmarked and the cut-marked triangles of the face
// planeIdx (0 +z, 1 +y, 2 +x, 3 -z, 4 -y, 5 -x) by ear-clipped caps without new
// vertices, holes bridged into their outlines; the caps go to ActiveSelection when
// toActiveSelection, else to group 0. A loop without an ear is posted "Error capping %d"
// and left open. A stop asked of the run under way leaves the loops not yet closed open
// as far as they are clipped, and the caps as far as flipped (plane_caps.cpp).
void CapPlaneCut(TMeshSurface& mesh, int32_t planeIdx, bool toActiveSelection);
