#pragma once
// Triangle against axis-aligned cube (octree voxelisation) and ray against
// triangle (picking).

#include "framework/vector_types.h"

// Separating-axis test (Akenine-Moeller) of the triangle against the cube of
// centre c and half size h: the nine edge-cross axes, the three coordinate axes,
// then the triangle's plane.
bool TriangleBoxOverlap(const vectord3& v0, const vectord3& v1, const vectord3& v2,
                        const vectord3& c, double h);
// Moeller-Trumbore. 0 on a hit, filling hit.coords and hit.distance (|coords - o|
// signed by the ray parameter, negative behind the origin); -1 for no hit or a
// ray parallel to the triangle (|det| <= 1e-12).
int32_t RayTriangleIntersect(const vectord3& o, const vectord3& d, const vectord3& v0,
                             const vectord3& v1, const vectord3& v2, TRulerIntersection& hit);
