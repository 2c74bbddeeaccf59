#pragma once
// Interpolating thin-plate splines in 2D and 3D: kernels, the system of a landmark
// configuration with its coefficients and bending-energy matrix, mapping of points
// and bending energy. Coefficients W have n + d + 1 rows (kernel weights, then the
// constant, x, y and for d = 3 z factors) and d columns.

#include <cstdint>

#include "framework/vector_types.h"

// U = r^2 ln r for the distance r of two points; NaN when they coincide.
double TPSKernel2D(double x1, double y1, double x2, double y2);
// U = r, the distance.
double TPSKernel3D(double x1, double y1, double z1, double x2, double y2, double z2);

// The inverse of the (n+d+1)-square system L = [[K, 1, P], [1^T, 0, 0], [P^T, 0, 0]] of
// the landmarks (n x d or wider; K the kernel of their distances), as is (the
// pseudo-inverse when L is singular). Returns 0, or -2 with L empty when two landmarks
// coincide (2D) or lie closer than 1e-12 (3D). Throws std::out_of_range for d outside
// 2..3 or rows with fewer than d values.
int32_t TPSInverseMatrix(int32_t d, const T2DRealArray& source, T2DRealArray& L);

// Builds the (n+d+1)-square system L of the source landmarks (n x d or wider; d = 2
// or 3), inverts it (the pseudo-inverse when it is singular, e.g. collinear
// landmarks: the spline is then the least-squares one), fills W = L^-1 * [target; 0]
// when target is not empty, and leaves in L the bending-energy matrix (the top-left
// n x n block of L^-1, signed so that L[0][0] <= 0). L is resized keeping its
// entries, so pass an empty matrix. Returns 0, or -2 when two landmarks coincide
// (2D) or lie closer than 1e-12 (3D); then W is untouched. Throws std::out_of_range
// for d outside 2..3, rows with fewer than d values or a target of another row count.
int32_t TPSBuildMatrix(int32_t d, const T2DRealArray& source, const T2DRealArray& target,
                       T2DRealArray& W, T2DRealArray& L);

// Image (x', y', z') of (x, y, z) under the spline (source, W); for d = 2, z is
// ignored and z' not written. A point on a landmark takes that landmark's kernel as 0.
void TPSWarpPoint(int32_t d, double x, double y, double z, double& xOut, double& yOut, double& zOut,
                  const T2DRealArray& source, const T2DRealArray& W);

// -sum over the coordinate columns c of X (2 or 3) of X[:,c]^T B X[:,c]; 0 for an
// affine image of the source configuration when B comes from TPSBuildMatrix.
double TPSBendingEnergy(const T2DRealArray& X, const T2DRealArray& B);
