#pragma once
// Whether closed segments and triangles in space share a point, touching included, decided
// by exact orientation signs only (predicates.h), so that the answer is exact for any finite
// input. Degenerate triangles (collinear corners) count as the union of their sides.

#include "framework/vector_types.h"

// Whether closed segments (p, q) and (r, s) share a point.
bool SegmentsMeet(const vectord3& p, const vectord3& q, const vectord3& r, const vectord3& s);
// Whether closed segment (p, q) and closed triangle (t0, t1, t2) share a point.
bool SegmentMeetsTriangle(const vectord3& p, const vectord3& q, const vectord3& t0,
                          const vectord3& t1, const vectord3& t2);
// Whether closed triangles (a0, a1, a2) and (b0, b1, b2) share a point.
bool TrianglesMeet(const vectord3& a0, const vectord3& a1, const vectord3& a2, const vectord3& b0,
                   const vectord3& b1, const vectord3& b2);
