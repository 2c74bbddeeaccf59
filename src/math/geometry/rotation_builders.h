#pragma once
// Rotations about arbitrary lines and between directions, re-orthonormalised.

#include "framework/vector_types.h"

// Rotation by angle about the line through p1 with direction p2 (isDirection) or
// through p1 and p2; only x, y, z are read. Counter-clockwise seen from the tip
// of the direction; points on the line stay put. A zero-length line gives the identity.
TMatrix4d MatrixRotationAboutLine4x4D(const TVector4f& p1, const TVector4f& p2, double angle,
                                      bool isDirection);
// Turns by ax, ay, az about the parallels to the x, y, z axes through (cx, cy, cz),
// x first; the centre is rounded to Single. At the origin this is Rx*Ry*Rz.
TMatrix4d MatrixRotationEulerAbout4x4D(double ax, double ay, double az, double cx, double cy,
                                       double cz);
// R with a*R = b for unit directions a, b (not normalised here; other input gives
// no rotation). Opposite directions give a half turn about an axis perpendicular
// to a; nearly opposite ones lose accuracy as 1/(1 + a.b) grows.
void MatrixRotationBetween4x4D(const vectord3& a, const vectord3& b, TMatrix4d& R);
