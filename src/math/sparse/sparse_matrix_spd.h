#pragma once
// Sparse symmetric positive-definite matrix of order n, stored as its upper triangle
// (diagonal included) by compressed columns, with a fill-reducing ordering, a sparse
// Cholesky factor and conjugate-gradient solvers.
//
// Build it with the constructor (order and capacity), FillRowIndices once per column
// in increasing column order, then AddValue; then either Cholesky followed by any
// number of Solve calls, or one of the conjugate-gradient solvers. Every diagonal
// entry must be in the pattern and each row at most once per column. Index
// violations throw std::out_of_range; exhausted memory makes the operations that
// return a Boolean return false. Not thread-safe: one thread uses an object at a time.
//
// Storage, ordering and factorisation follow the standard sparse direct method:
// T. A. Davis, "Direct Methods for Sparse Linear Systems", SIAM 2006 (approximate
// minimum degree: Amestoy, Davis and Duff 1996).

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/vector_types.h"

// Leaves new elements uninitialised on resize: the factor arrays are written in full
// by the numeric factorisation, so zero-filling them first would only cost a pass
// over the largest arrays of the solver.
template <class T>
struct TUninitAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = TUninitAllocator<U>;
  };
  TUninitAllocator() = default;
  template <class U>
  TUninitAllocator(const TUninitAllocator<U>&) noexcept
  {}
  template <class U>
  void construct(U* p) noexcept
  {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args)
  {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using TFactorIndexArray = std::vector<int32_t, TUninitAllocator<int32_t>>;
using TFactorValueArray = std::vector<double, TUninitAllocator<double>>;

class TSparseMatrixSPD {
public:
  T1DDoubleVector x_val;  // value of each stored entry, parallel to i_row
  T1DIntegerArray i_row;  // row index of each stored entry
  T1DIntegerArray p_col;  // n+1 column starts into i_row / x_val
  T1DIntegerArray Pinv;  // Pinv[i]: elimination position of index i
  TFactorIndexArray Li;  // row indices of L by columns, diagonal first
  T1DIntegerArray Lp;  // n+1 column starts of L
  TFactorValueArray Lx;  // values of L, parallel to Li
  int32_t ncol = 0;  // order n
  int32_t nnz = 0;  // capacity given at creation
  int32_t Lnnz = 0;  // number of entries of L
  // Asked before every conjugate-gradient iteration when set; false ends the solve.
  std::function<bool()> goOn;

  // Order ncols, room for nnzero entries, all zero; p_col[n] = nnzero until the last
  // column is filled.
  TSparseMatrixSPD(int32_t ncols, int32_t nnzero);

  void Clear();  // frees every array; order and capacity 0 (Lnnz kept)
  void ClearA();  // frees the matrix, keeps the factor, order and capacity
  void ClearLPInv();  // frees the factor (Pinv, Lx, Li, Lp)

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

  // Copy of the leading nc x nc block without a factor; nullptr when memory runs out.
  // nc outside 0..n throws.
  std::unique_ptr<TSparseMatrixSPD> SubmatrixUpLeft(int32_t nc) const;

  // x = A(r .. r+m-1, c .. c+q-1) * aV with m = x.size() (not resized) and
  // q = aV.size(), for a block wholly below (c < r) or above the diagonal; entries on
  // the far side of the diagonal are not seen. Always true; rows past n throw.
  bool VectorProduct(int32_t r, int32_t c, const T1DDoubleVector& aV, T1DDoubleVector& x) const;

  // Approximate minimum degree ordering of the pattern of A + A^T, postordered:
  // Pv[k] (k < n) is the index eliminated k-th and Pv[n] = n. Nodes of degree above
  // max(16, round(10 sqrt n)) (at most n-2) are ordered last. False when memory runs out.
  bool AMD(T1DIntegerArray& Pv) const;

  // Writes the subtree below j (children lists head/next, head consumed) in postorder
  // into post from position k on and returns the next free position; stack needs an
  // entry per subtree node.
  static int32_t TDFS(int32_t j, int32_t k, int32_t* head, const int32_t* next, int32_t* post,
                      int32_t* stack);

  // P A P^T = L L^T with the AMD ordering: symbolic analysis sizes L exactly, then the
  // up-looking numeric factorisation. False when A is not positive definite (a pivot
  // <= 0) or memory runs out; the factor is then not to be used.
  bool Cholesky();
  // x = A^-1 b with the factor of the last successful Cholesky. False with x untouched
  // when b.size() != n; throws std::out_of_range when there is no factor.
  bool Solve(const T1DDoubleVector& b, T1DDoubleVector& x) const;

  // Steps of Cholesky, public for tests: upper triangle of C = P A P^T (needs Pinv),
  // its elimination tree, the tree's postorder, the column counts of L, and the
  // numeric factor from the running column counts acumc (n+1 entries).
  bool SymbolicPermutation(T1DIntegerArray& Cp, T1DIntegerArray& Ci, T1DDoubleVector& Cx,
                           bool includeValues) const;
  bool ConstructETree(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci,
                      T1DIntegerArray& parent) const;
  bool PostorderETree(const T1DIntegerArray& parent, T1DIntegerArray& post) const;
  bool CCounts(const T1DIntegerArray& Cp, const T1DIntegerArray& Ci, const T1DIntegerArray& parent,
               const T1DIntegerArray& post, T1DIntegerArray& colcount) const;
  bool NumericCholesky(const T1DIntegerArray& parent, const T1DIntegerArray& acumc);

  // Conjugate gradients, plain and with Jacobi, symmetric Gauss-Seidel and no-fill
  // incomplete Cholesky preconditioners. x (resized to n, new entries 0) is the start
  // vector and receives the solution; maxIter 0 means n. Returns the iteration
  // (from 0) in which r^T M^-1 r fell below tol^2, maxIter when it never did, -1 when
  // memory runs out, -2 on breakdown (a zero, negative or non-finite p^T A p or
  // r^T M^-1 r) with x left at the last finite iterate, and -3 when goOn answered
  // false. A start residual of exactly 0 returns 0 at once with x unchanged. b shorter than n
  // throws std::out_of_range, a column without its diagonal entry std::invalid_argument.
  int SolveConjugateGradient(const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter,
                             double tol) const;
  int SolveConjugateGradientJacobiPrecond(const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter,
                                          double tol) const;
  int SolveConjugateGradientSGSPrecond(const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter,
                                       double tol) const;
  int SolveConjugateGradientICholeskyPrecond(const T1DDoubleVector& b, T1DDoubleVector& x,
                                             int maxIter, double tol) const;
};
