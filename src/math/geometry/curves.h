#pragma once
// Small curve and number helpers: Bezier sampling, smooth step, fast inverse
// square root, axis-tick numbers, min/max of three, radical inverses.

#include <cstdint>

#include "framework/vector_types.h"

// Sets points to count samples of the cubic Bezier P0..P3 at t = i/(count - 1);
// the first is P0 and the last P3. Count 0 (or less) gives an empty array; count
// 1 gives P0 alone.
void CubicBezierPoints(vector2 p0, vector2 p1, vector2 p2, vector2 p3, int32_t count,
                       TV2Array& points);
// f*f*(3 - 2f) with f = (x - edge0)/(edge1 - edge0) clamped to [0, 1].
double SmoothStep(double edge0, double edge1, double x);
// Approximate 1/sqrt(x) by the bit-pattern estimate and one Newton step; x > 0.
float FastInvSqrt(float x);
// A 1, 2, 5 or 10 times a power of ten near x (rounding: nearest; otherwise the
// next one up); 0 for x <= 0.
double NiceNumber(double x, bool rounding);
void MinMax3(double a, double b, double c, double& min, double& max);
// The radical inverse of i in base b as the reduced fraction p/q; 0/1 for i = 0.
// Throws std::invalid_argument for b < 2 or i < 0 and std::overflow_error when q
// does not fit an Integer.
void RadicalInverseFraction(int32_t i, int32_t b, int32_t& p, int32_t& q);
