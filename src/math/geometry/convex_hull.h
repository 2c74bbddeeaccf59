#pragma once
// Incremental 3D convex hull with exact orientation tests.

#include <cstdint>

#include "framework/vector_types.h"

class TProgressGauge;

// Convex hull of points. points is reordered in place: positions 0 to 3 end up
// holding the first tetrahedron (point 3 exchanged with the first later point off
// the plane of points 0, 1, 2; when those three are collinear, a non-collinear
// triple is first brought to positions 1 and 2). On success triangles is set to
// three points per face, counter-clockwise seen from outside, and 0 is returned.
// Returns -1 for fewer than four points, -2 when all points lie in one plane and -3 when
// the long run it belongs to was stopped; triangles is then untouched. gauge (may be
// null) runs to 64.
int32_t ConvexHull3D(TVd3Array& points, TVd3Array& triangles, TProgressGauge* gauge);
