#pragma once
// Point-in-polygon and point-in-oriented-box tests.

#include "framework/vector_types.h"

// Even-odd crossing rule against the polygon (closed implicitly); a vertex at the
// ray's height counts once. An empty polygon gives false.
bool PointInPolygon2D(const TVd2Array& polygon, double x, double y);
// Whether p lies inside or on the box with corner `corner`, unit axes u, v, w and
// side lengths a, b, c along them.
bool PointInOrientedBox(const vectord3& u, const vectord3& v, const vectord3& w,
                        const vectord3& corner, double a, double b, double c, const vectord3& p);
// As PointInOrientedBox; local always receives p's coordinates along u, v, w
// measured from the corner.
bool PointInOrientedBoxLocal(const vectord3& u, const vectord3& v, const vectord3& w,
                             const vectord3& corner, double a, double b, double c,
                             const vectord3& p, vectord3& local);
