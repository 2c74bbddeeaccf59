#pragma once
// Placing a mesh on a plane by tumbling it.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

// Places the mesh on the plane where coordinate thePlane is 0 without simulating time:
// dropped until its lowest vertex touches it, then turned about a line through that
// vertex perpendicular to the centroid's direction and about the line to the vertex that
// touched, each time by the smallest slope at which a vertex on the centre's side (the
// side the turn lowers) meets the plane; a redraw after each move. Only theMatrix and CG (the area
// centroid) change; DeltaT has no effect. A degenerate mesh stops after the turn it cannot continue
// (solid/drop_plane_tumble.cpp).
void DropOnPlaneTumble(TMeshSurface& mesh, int32_t thePlane, double DeltaT);

// The same, but nothing moves unless the vertices have a convex hull (four points not
// in one plane).
void DropOnPlaneConvexHull(TMeshSurface& mesh, int32_t thePlane, double DeltaT);
