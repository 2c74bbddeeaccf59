#pragma once
// Angles of lines in screen coordinates (y pointing down), angle units, powers of
// two and the rotation of plain coordinate arrays.

#include "framework/vector_types.h"

// The angle brought into [0, 2*pi).
double WrapAngle2Pi(double angle);
double RadiansToDegrees(double angle);
double DegreesToRadians(double angle);
// The smallest power of two >= n for 1 <= n <= 2^30; 0 for n = 0.
int NextPowerOfTwo(int n);
// Direction from a to b in [0, 2*pi): right is 0, up on the screen (smaller y)
// is pi/2.
double LineAngleFP(const TFloatPoint& a, const TFloatPoint& b);
// Angle of p1 -> p2 minus that of p3 -> p4, in (-pi, pi].
double AngleBetweenLinesFP(const TFloatPoint& p1, const TFloatPoint& p2, const TFloatPoint& p3,
                           const TFloatPoint& p4);
// Rotates every entry by angle (radians) about (cx, cy); an angle of exactly 0
// leaves them untouched.
void RotateFloatPoints2D(TVd2Array& points, double angle, double cx, double cy);
