#pragma once
// Singular value decomposition (Golub-Reinsch) and the pseudo-inverse built on it.

#include "framework/vector_types.h"

// A (m x n, any m and n) = U*diag(w)*V^T. A is replaced by U (m x n); w gets n values,
// V is n x n. Householder bidiagonalisation, then implicit-shift QR sweeps (at most
// 30 per value; a value that has not converged by then keeps what the last sweep
// left, without notice). Elements at most 1e-15 times the largest bidiagonal norm
// count as zero. With sort the values are put in descending order (columns of U and
// V carried along) and each column pair of U and V is negated when more than
// (m+n) div 2 of its entries are negative; without sort neither is done. The matrix
// is first scaled by a power of two near its largest entry, so entries of any finite
// magnitude neither overflow nor underflow in the sweeps.
void RealMatrixSVD(T2DRealArray& A, T1DRealVector& w, T2DRealArray& V, bool sort);

// A (m x n) replaced by its n x m pseudo-inverse V*diag(w+)*U^T, where w+ is 0 for
// singular values below 1e-16 or below max(m, n) * machine epsilon * the largest value
// (numerically zero), and 1/w otherwise.
void RealMatrixPseudoInverse(T2DRealArray& A);
