#pragma once
// The plane split of a cut whose marked front side is deleted afterwards. The triangles
// with every corner strictly in front are removed first, so the mesh grows within its own
// memory rather than into a copy of itself; then every remaining triangle the plane
// (normal (a, b, c), not unit, through (x0, y0, z0)) crosses is cut at one new vertex per
// crossed edge, shared by the triangles at that edge, and every triangle with a corner on
// the side the normal points to gets the cut mark (bit 5 of its group byte; marks already
// set stay). Sides are exact: a vertex is on the plane only when exactly on it. Nothing
// for a normal of squared length up to 1e-12. The mesh's dependents (bounds, dynamics)
// are left to the deletion of the marked triangles.

#include <cstdint>

#include "mesh/mesh_types.h"

class TMeshSurface;

void SplitByPlaneDroppingFront(TMeshSurface& mesh, double a, double b, double c, double x0,
                               double y0, double z0);

// Cuts every triangle the plane (normal (a, b, c), not unit, through (x0, y0, z0))
// crosses at one new vertex per crossed edge, shared by the triangles at that edge, and
// marks every triangle with a corner on the side the normal points to; marks already set
// stay. Sides are exact: a vertex is on the plane only when exactly on it. Nothing for a
// normal of squared length up to 1e-12 (plane_split.cpp).
void SplitByPlane(TMeshSurface& mesh, double a, double b, double c, double x0, double y0,
                  double z0);
