#pragma once
// Closed-form eigen-decomposition of a symmetric 3x3 matrix (trigonometric
// solution of the characteristic cubic, eigenvectors from cross products of the
// rows of A - lambda*I); no iteration, no allocation.

#include "framework/vector_types.h"

// Eigenvalues evals and a right-handed orthonormal set of eigenvectors evecs
// (evecs[i] belongs to evals[i]) of the symmetric A; only the upper triangle is
// read. The matrix is scaled by its largest entry first, so no product overflows.
// The zero matrix gives (0, 0, 0) with the identity axes; a matrix whose
// off-diagonal part is negligible (squared sum <= 1e-10 after scaling) gives its
// diagonal in order, unsorted, with the identity axes; otherwise the eigenvalues
// ascend.
void SymmetricEigen3x3(const TMatrix3d& A, T3Vectors& evecs, vectord3& evals);

// Helpers of SymmetricEigen3x3 on its scaled matrix (upper triangle read).
// Unit eigenvector of a simple eigenvalue lambda.
void SymEigen3x3Vector0(const TMatrix3d& A, double lambda, vectord3& v);
// Unit eigenvector of lambda orthogonal to the unit eigenvector w.
void SymEigen3x3Vector1(const TMatrix3d& A, const vectord3& w, double lambda, vectord3& v);
