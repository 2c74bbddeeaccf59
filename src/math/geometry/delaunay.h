#pragma once
// Delaunay triangulation of plane points: incremental insertion (Bowyer-Watson)
// in Hilbert-curve order on a triangle mesh with neighbour links, a walk to find
// each point's triangle, and exact orientation and in-circle signs. Expected
// O(n log n) work; four or more co-circular points get one of their valid
// triangulations, never overlapping triangles.

#include <array>
#include <vector>

#include "framework/vector_types.h"

// Triangles as indices into points, each counter-clockwise with y pointing up.
// Points with a non-finite coordinate and repeats of an earlier point (equal x
// and y) are left out; fewer than three points or all points on one line give
// no triangles.
std::vector<std::array<int, 3>> DelaunayTriangles(const std::vector<vectord2>& points);
