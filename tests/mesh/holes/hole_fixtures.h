#pragma once
// Meshes with holes of known shape for the hole tests.

#include <vector>

#include "mesh/support/mesh_fixtures.h"

// A flat ring in z = 0: the polygon inner (vertices 0 .. n-1, counter-clockwise) as its
// hole, and the same polygon scaled by 3 about the origin as its outer border (vertices
// n .. 2n-1). Every triangle faces +z.
void BuildRing(TMeshSurface& m, const std::vector<vector3>& inner);
// The regular n-gon of circumradius r about the origin, counter-clockwise from (r, 0).
std::vector<vector3> RegularPolygon(int32_t n, double r);
// The unit cube without its top face (z = 1): one square hole.
void BuildOpenBox(TMeshSurface& m);
// The area of the triangles from firstTri on, in mesh coordinates.
double AreaFrom(const TMeshSurface& m, int32_t firstTri);
// The sum of the squared areas of the triangles from firstTri on.
double SquaredAreaFrom(const TMeshSurface& m, int32_t firstTri);
