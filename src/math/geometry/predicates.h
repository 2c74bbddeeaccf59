#pragma once
// Exact orientation predicates: a floating-point filter with a static error
// bound and, when it cannot decide, exact evaluation of the determinant on
// expansions (sums of non-overlapping Doubles built with error-free
// transformations). The sign of every result is exact for finite input without
// overflow or underflow. After start-up the functions are pure and thread-safe.

#include "framework/vector_types.h"

// Expansion: the first n components (n passed separately) of a vector, ordered by
// increasing magnitude, non-overlapping, none zero except the value 0 itself as
// the single component 0; the last component carries the sign.

// h = e + f exactly (elen, flen >= 1); h is grown to elen + flen when shorter.
// Returns the length of h.
// h must not be e or f.
int ExpansionSumZeroElim(int elen, const T1DDoubleVector& e, int flen, const T1DDoubleVector& f,
                         T1DDoubleVector& h);
// h = e * b exactly; h is grown to 2*elen when shorter; elen >= 1. Returns h's length.
int ScaleExpansionZeroElim(int elen, const T1DDoubleVector& e, double b, T1DDoubleVector& h);

// Twice the signed area of (pa, pb, pc): positive counter-clockwise (y up),
// negative clockwise, 0 collinear; exact sign.
double Orient2D(const vectord2& pa, const vectord2& pb, const vectord2& pc);
// The same determinant evaluated exactly; returns the last component.
double Orient2DExact(const vectord2& pa, const vectord2& pb, const vectord2& pc);
// Positive when pd lies strictly inside the circle through pa, pb, pc taken
// counter-clockwise (negative when they are clockwise), 0 when the four points
// are co-circular or pa, pb, pc collinear with pd on their line; exact sign.
double InCircle(const vectord2& pa, const vectord2& pb, const vectord2& pc, const vectord2& pd);
double InCircleExact(const vectord2& pa, const vectord2& pb, const vectord2& pc,
                     const vectord2& pd);
// (pa - pd).((pb - pd) x (pc - pd)): positive when pd lies on the side from which
// pa, pb, pc appear clockwise, 0 when coplanar; exact sign.
double Orient3D(const vectord3& pa, const vectord3& pb, const vectord3& pc, const vectord3& pd);
double Orient3DExact(const vectord3& pa, const vectord3& pb, const vectord3& pc,
                     const vectord3& pd);
// The exact sign of Orient3D: -1, 0 or 1.
int Orient3DSign(const vectord3& pa, const vectord3& pb, const vectord3& pc, const vectord3& pd);

// True when the triangles cross: their common segment has two piercing ends.
// Coplanar triangles and triangles touching at a vertex are not reported.
bool TriTriIntersectRobust(const vectord3& a0, const vectord3& a1, const vectord3& a2,
                           const vectord3& b0, const vectord3& b1, const vectord3& b2);

struct TExactConstants {
  double epsilon;  // 2^-53 for IEEE Doubles
  double splitter;  // 2^27 + 1
  double bound2D;  // (3 + 16 eps) eps
  double bound3D;  // (7 + 56 eps) eps
};

// Recomputes the constants from the arithmetic (the program does so at start, after
// selecting round-to-nearest); they already hold these values from compile time.
void ExactInit();
const TExactConstants& ExactConstants();
