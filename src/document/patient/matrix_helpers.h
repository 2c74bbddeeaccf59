#pragma once

#include "framework/vector_types.h"

// The few 4x4 operations the record base needs (row-vector convention, p' = p*M).
namespace patient_matrix {
TMatrix4d Identity();
// a*b: applies a first, then b.
TMatrix4d Multiply(const TMatrix4d& a, const TMatrix4d& b);
// v*m; when the resulting w is neither 0 nor 1, x, y, z are divided by w and w set to 1.
TVector4d Project(const TVector4d& v, const TMatrix4d& m);
// Rotation by ax about x, then ay about y, then az about z (radians), about (cx, cy, cz).
TMatrix4d RotationEulerAbout(double ax, double ay, double az, double cx, double cy, double cz);
// Inverse by Gauss-Jordan elimination with partial pivoting; the identity for a singular m.
TMatrix4d Inverse(const TMatrix4d& m);
}  // namespace patient_matrix
