#pragma once
// Transforming a point by a 4x4 matrix in single precision.

#include "framework/vector_types.h"

// (x, y, z, 1) as a row vector times M, each result rounded to Single; divided by w
// (in Single) when w is neither 1 nor 0.
vector3 MatrixTransformToSingle(double x, double y, double z, const TMatrix4d& M);
