#pragma once
// Dense inverse, Cholesky factor and linear solvers, and a conjugate-gradient solver
// for a sparse matrix in compressed-row arrays.

#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

#include "framework/vector_types.h"

// Gauss-Jordan inversion with full pivoting, in place. False when A is not square
// (A untouched) or a pivot is exactly 0 (A then holds a partial reduction and must
// not be used); any other pivot, however small, is accepted.
bool RealMatrixInvert(T2DRealArray& A);

// Lower-triangular L with L*L^T = A for a symmetric positive-definite A (row by row,
// Cholesky-Banachiewicz). Only the lower triangle and diagonal of L are written; L
// is resized to n x n keeping earlier values elsewhere. A non-positive pivot gives
// a 0 diagonal entry and later infinities or NaN; nothing is reported. An empty A
// gives an empty L.
void RealMatrixCholesky(const T2DRealArray& A, T2DRealArray& L);

// Solves the n x (n+1) augmented system A (in place, left upper-triangular) by
// Gaussian elimination with partial pivoting; x needs at least n entries. False
// when a pivot is below 1e-16 in magnitude.
bool SolveLinearSystem(T2DRealArray& A, std::span<double> x);

// The elimination and back substitution of SolveLinearSystem on any rows indexed
// A[row][column] (a fixed array keeps small systems off the heap); x[i] for i < n.
template <class Rows, class Solution>
bool SolveAugmentedInPlace(Rows& A, size_t n, Solution& x)
{
  constexpr double kTiny = 1e-16;
  for (size_t i = 0; i < n; ++i) {
    size_t best = i;
    for (size_t r = i + 1; r < n; ++r)
      if (std::fabs(A[r][i]) > std::fabs(A[best][i])) best = r;
    if (best != i)
      for (size_t k = i; k <= n; ++k) std::swap(A[i][k], A[best][k]);
    if (i + 1 < n && std::fabs(A[i][i]) < kTiny) return false;
    for (size_t j = i + 1; j < n; ++j) {
      const double f = A[j][i] / A[i][i];
      for (size_t k = n + 1; k-- > i;) A[j][k] -= A[i][k] * f;
    }
  }
  for (size_t i = n; i-- > 0;) {
    if (std::fabs(A[i][i]) < kTiny) return false;
    double s = A[i][n];
    for (size_t j = i + 1; j < n; ++j) s -= A[i][j] * x[j];
    x[i] = s / A[i][i];
  }
  return true;
}

// Unpreconditioned conjugate gradients for the symmetric positive-definite matrix
// given by rows: row i holds values[k] in column columns[k] for
// rowStarts[i] <= k < rowStarts[i+1]. n = b.size(); x (n entries) is the start vector
// and receives the solution. Runs at most maxIter iterations and goes on only while
// the squared residual exceeds tol^2 times that of the iteration before (consecutive
// residuals are compared, not the residual with the start one); stops on breakdown
// (p.Ap zero or not a number) with x as the last step left it. A zero start residual
// leaves x as it is.
void SparseCSRConjugateGradient(std::span<const double> values, std::span<const int32_t> columns,
                                std::span<const int32_t> rowStarts, std::span<const double> b,
                                std::span<double> x, int maxIter, double tol);
