#pragma once
// Closest points on segments and triangles, on squared distances (no roots).
// Region codes of a triangle (V0, V1, V2) = (A, B, C): 0 face interior, 1 edge
// V0-V2, 2 edge V0-V1, 3 edge V1-V2, 4 vertex V0, 5 vertex V1, 6 vertex V2.
// Region codes of a segment A-B: 0 inside, 1 at A, 2 at B.

#include <cstdint>

#include "framework/vector_types.h"

// Closest point of segment A-B to p, in Single precision. An edge shorter than
// 1e-4 gives A and leaves region as the caller set it.
void ClosestPointOnSegmentS(const vector3& A, const vector3& B, double px, double py, double pz,
                            float& sqDistance, float& cx, float& cy, float& cz, int32_t& region);
// Closest point of triangle A, B, C to p, in Single precision: the projection when
// it falls on the face, otherwise the best of the edges A-B, A-C, B-C. False for a
// degenerate triangle (|(C - A) x (B - A)|^2 < 1e-8 or a singular plane system),
// with closest = A and sqDistance the largest Single.
bool ClosestPointOnTriangleS(double px, double py, double pz, const vector3& A, const vector3& B,
                             const vector3& C, vector3& closest, float& sqDistance,
                             int32_t& region);
// Closest point of triangle V0, V1, V2 to p in Double (Eberly's point-triangle
// distance); region is the closest feature, barycentric the weights of V0, V1, V2.
// A triangle without area (collinear or coincident corners) answers the nearest point
// of its edges. Always true.
bool ClosestPointOnTriangle3D(double px, double py, double pz, const vectord3& V0,
                              const vectord3& V1, const vectord3& V2, double& sqDistance,
                              int32_t& region, vectord3& closest, vectord3& barycentric);
