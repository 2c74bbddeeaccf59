#pragma once
// Products and small decompositions of dense matrices (T2DRealArray, indexed
// [row][column]) and vectors (T1DRealVector). The column count of a matrix is read
// from row 0; every row must have that length. Operands whose sizes do not agree
// raise std::out_of_range before anything is written.

#include "framework/vector_types.h"

// True when no entry of M is infinite or NaN.
bool RealMatrixAllFinite(const T2DRealArray& M);

// R = A^T (columns(A) x rows(A)). R may be A.
void RealMatrixTranspose(const T2DRealArray& A, T2DRealArray& R);

// C = A*B; columns(A) must equal rows(B). Works on B^T in two-by-two blocks; the
// values equal the plain triple loop summed in column order. C may be A or B.
void RealMatrixMultiply(const T2DRealArray& A, const T2DRealArray& B, T2DRealArray& C);

// r = M*v, length rows(M); v needs at least columns(M) entries. r may be v.
void RealMatrixVectorProduct(const T2DRealArray& M, const T1DRealVector& v, T1DRealVector& r);

// M = the square matrix with d on its diagonal and 0 elsewhere.
void RealMatrixDiagonal(const T1DRealVector& d, T2DRealArray& M);

// Eigenvalues (l1 >= l2) and unnormalised eigenvectors of the 2x2 matrix M in closed
// form; e1 belongs to l1. A non-symmetric M with complex eigenvalues gives NaN.
void Eigen2x2(const T2DRealArray& M, double& l1, double& l2, vectord2& e1, vectord2& e2);

// Modified Gram-Schmidt on the first count columns of M (in place), or only on
// column count-1 when lastOnly is set. Columns of zero norm are skipped as
// projectors; with normalise each processed column gets unit length (zero columns
// stay zero).
void RealMatrixGramSchmidt(T2DRealArray& M, int count, bool normalise, bool lastOnly);
