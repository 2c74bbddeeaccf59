#pragma once
// Sparse symmetric positive-definite matrix of order n, stored as its upper triangle
// (diagonal included) by compressed columns, with preconditioned conjugate-gradient
// solvers.
//
// Build it with the constructor (order and capacity), FillRowIndices once per column
// in increasing column order, then AddValue; then solve with one of the
// conjugate-gradient solvers. Every diagonal entry must be in the pattern and each row
// at most once per column. Index violations throw std::out_of_range; exhausted memory
// makes the operations that return a Boolean return false. Not thread-safe: one thread
// uses an object at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/vector_types.h"

class TSparseMatrixSPD {
public:
  T1DDoubleVector x_val;  // value of each stored entry, parallel to i_row
  T1DIntegerArray i_row;  // row index of each stored entry
  T1DIntegerArray p_col;  // n+1 column starts into i_row / x_val
  int32_t ncol = 0;  // order n
  int32_t nnz = 0;  // capacity given at creation
  // Asked before every conjugate-gradient iteration when set; false ends the solve.
  std::function<bool()> goOn;

  // Order ncols, room for nnzero entries, all zero; p_col[n] = nnzero until the last
  // column is filled.
  TSparseMatrixSPD(int32_t ncols, int32_t nnzero);

  // Sets the pattern of column col: sorts rowIndices in place (the caller sees it
  // sorted) and stores the rows <= col from p_col[col] on, duplicates included;
  // p_col[col+1] ends the column. col >= n does nothing; a negative col or a pattern
  // past the capacity throws.
  void FillRowIndices(int32_t col, T1DIntegerArray& rowIndices);

  // Adds value to the stored entry (min(row, col), max(row, col)); an entry outside
  // the pattern is ignored. A column outside 0..n-1 throws.
  void AddValue(int32_t row, int32_t col, double value);

  // Transposes the compressed-column matrix (Cp, Ci, Cx) of order n; rows come out
  // ascending in each column. Applied to the stored triangle, column i of the result
  // is row i, diagonal first. False, outputs emptied, when memory runs out.
  bool Transpose(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci, const T1DDoubleVector& Cx,
                 T1DIntegerArray& ATp, T1DIntegerArray& ATi, T1DDoubleVector& ATx,
                 bool includeValues) const;

  // Copy of the leading nc x nc block; nullptr when memory runs out.
  // nc outside 0..n throws.
  std::unique_ptr<TSparseMatrixSPD> SubmatrixUpLeft(int32_t nc) const;

  // x = A(r .. r+m-1, c .. c+q-1) * aV with m = x.size() (not resized) and
  // q = aV.size(), for a block wholly below (c < r) or above the diagonal; entries on
  // the far side of the diagonal are not seen. Always true; rows past n throw.
  bool VectorProduct(int32_t r, int32_t c, const T1DDoubleVector& aV, T1DDoubleVector& x) const;

  // Conjugate gradients with symmetric Gauss-Seidel and no-fill incomplete Cholesky
  // preconditioners. x (resized to n, new entries 0) is the start
  // vector and receives the solution; maxIter 0 means n. Returns the iteration
  // (from 0) in which r^T M^-1 r fell below tol^2, maxIter when it never did, -1 when
  // memory runs out, -2 on breakdown (a zero, negative or non-finite p^T A p or
  // r^T M^-1 r) with x left at the last finite iterate, and -3 when goOn answered
  // false. A start residual of exactly 0 returns 0 at once with x unchanged. b shorter than n
  // throws std::out_of_range, a column without its diagonal entry std::invalid_argument.
  int SolveConjugateGradientSGSPrecond(const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter,
                                       double tol) const;
  int SolveConjugateGradientICholeskyPrecond(const T1DDoubleVector& b, T1DDoubleVector& x,
                                             int maxIter, double tol) const;
};
