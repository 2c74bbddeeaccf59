#pragma once
// A position-based step of a mesh falling onto a plane.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// One position-based step of DeltaT seconds (30 substeps) of the mesh falling under
// gravity onto the plane where coordinate thePlane is 0; keeps the scale of pose.
// Writes velocity, omega, pose and theMatrix (solid/drop_plane_pbd.cpp).
void DropOnPlanePBD(TMeshSurface& mesh, int32_t thePlane, double DeltaT);
