#pragma once
// Principal components of a data table through the eigen-decomposition of its
// cross-product matrix: fast for many rows, and the variances alone for the
// permutation rounds.

#include "framework/vector_types.h"

// C = X^T X of the column-centred N x m table X (m x m), with the row blocks summed on
// up to threads threads. Answers false when a stop was asked (C then incomplete).
bool CenteredCrossProduct(const T2DRealArray& X, T2DRealArray& C, unsigned threads);

// Eigenvalues (descending) of the symmetric positive semi-definite matrix C and, when
// vectors is not null, its unit eigenvectors as columns, each signed so that its
// largest entry in magnitude is positive.
void SymmetricEigen(const T2DRealArray& C, T1DRealVector& values, T2DRealArray* vectors);
