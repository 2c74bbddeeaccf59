#pragma once
// Eigen-decomposition of a symmetric matrix: Householder reduction to tridiagonal form,
// then implicit-shift QL sweeps.

#include "framework/vector_types.h"

// Eigenvalues of the symmetric matrix C ordered by
// magnitude, largest first, each given as its magnitude: for a positive semi-definite
// matrix these are its eigenvalues, and also its singular values. When vectors is not
// null it receives the unit eigenvectors as columns in the same order, each signed so
// that its largest entry in magnitude is positive. A value whose sweeps have not
// converged after 60 keeps what the last one left.
void SymmetricEigen(const T2DRealArray& C, T1DRealVector& values, T2DRealArray* vectors);
