#pragma once
// Centre of a sphere of given radius through three points (ball pivoting).

#include "framework/vector_types.h"

// Centre c of the sphere of the radius through p0, p1, p2 on the side of their
// plane into which n points (the circumcentre itself when n lies in the plane).
// False, c unchanged, for collinear or coincident points or when the radius is
// smaller than the circumradius.
bool BallCentreOnTriangle(const vectord3& p0, const vectord3& p1, const vectord3& p2, double radius,
                          const vectord3& n, vectord3& c);
