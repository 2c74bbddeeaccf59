/*
 * Solves dense and sparse linear systems and computes inverses and Cholesky factors. The dense
 * inverse and the augmented solver reduce the caller's matrix in place, so a caller that needs the
 * original must copy it first. The sparse solver validates its index arrays once, then iterates
 * with an unchecked matrix product that relies on those checks.
 */
#include "math/linalg/dense_solve.h"

#include <cmath>
#include <utility>

#include "math/linalg/dense_checks.h"

using linalg_detail::Cols;
using linalg_detail::Require;
using linalg_detail::RequireRectangular;

bool RealMatrixInvert(T2DRealArray& A)
{
  RequireRectangular(A, "RealMatrixInvert");
  const size_t n = A.size();
  if (Cols(A) != n) return false;
  // 1 marks an index whose pivot is done; its row and column are left out of later searches.
  std::vector<int> pivotCount(n, 0);
  std::vector<size_t> pivotRow(n), pivotCol(n);
  for (size_t step = 0; step < n; ++step) {
    double best = 0;
    size_t irow = 0, icol = 0;
    for (size_t j = 0; j < n; ++j) {
      if (pivotCount[j] == 1) continue;
      for (size_t k = 0; k < n; ++k) {
        // With >=, an all-zero remainder still selects an unused row and column, so the zero pivot
        // test below fires. With > the indices would stay at 0, 0, which may already be reduced.
        if (pivotCount[k] == 0 && std::fabs(A[j][k]) >= best) {
          best = std::fabs(A[j][k]);
          irow = j;
          icol = k;
        }
      }
    }
    ++pivotCount[icol];
    // Brings the pivot onto the diagonal; the swap is recorded so that it can be undone at the
    // end.
    if (irow != icol) std::swap(A[irow], A[icol]);
    pivotRow[step] = irow;
    pivotCol[step] = icol;
    const double pivot = A[icol][icol];
    if (pivot == 0) return false;
    const double inv = 1.0 / pivot;
    // The inverse grows in the columns being eliminated, so no second matrix is needed: the 1 here
    // and the 0 set in the other rows stand for the identity column before the row operations act
    // on it.
    A[icol][icol] = 1.0;
    for (double& v : A[icol]) v *= inv;
    for (size_t r = 0; r < n; ++r) {
      if (r == icol) continue;
      const double f = A[r][icol];
      A[r][icol] = 0;
      for (size_t c = 0; c < n; ++c) A[r][c] -= A[icol][c] * f;
    }
  }
  // Row swaps of A appear as column swaps in its inverse and must be undone last first.
  // {{0,2},{4,0}} is swapped and reduced to {{0.25,0},{0,0.5}}; swapping the columns back gives
  // {{0,0.25},{0.5,0}}.
  for (size_t step = n; step-- > 0;) {
    if (pivotRow[step] == pivotCol[step]) continue;
    for (size_t r = 0; r < n; ++r) std::swap(A[r][pivotRow[step]], A[r][pivotCol[step]]);
  }
  return true;
}

void RealMatrixCholesky(const T2DRealArray& A, T2DRealArray& L)
{
  RequireRectangular(A, "RealMatrixCholesky");
  const size_t n = A.size();
  Require(Cols(A) == n, "RealMatrixCholesky", "matrix not square");
  L.resize(n);
  for (auto& row : L) row.resize(n, 0.0);
  if (n == 0) return;
  L[0][0] = std::sqrt(A[0][0]);
  for (size_t i = 1; i < n; ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Only the lower triangle and diagonal of A are read, so asymmetry goes unnoticed. For
      // {{4,2},{2,5}}, L[0][0] = 2, L[1][0] = 2/2 = 1 and L[1][1] = sqrt(5 - 1) = 2.
      double s = A[i][j];
      for (size_t k = 0; k < j; ++k) s -= L[i][k] * L[j][k];
      L[i][j] = s / L[j][j];
    }
    double d = A[i][i];
    for (size_t k = 0; k < i; ++k) d -= L[i][k] * L[i][k];
    L[i][i] = d > 0 ? std::sqrt(d) : 0.0;
  }
}

bool SolveLinearSystem(T2DRealArray& A, std::span<double> x)
{
  RequireRectangular(A, "SolveLinearSystem");
  const size_t n = A.size();
  Require(Cols(A) == n + 1, "SolveLinearSystem", "matrix is not n x (n+1)");
  Require(x.size() >= n, "SolveLinearSystem", "solution buffer shorter than n");
  // If elimination fails, x stays all zero; if back substitution fails, the entries already solved
  // after the failing row remain.
  for (size_t i = 0; i < n; ++i) x[i] = 0;
  return SolveAugmentedInPlace(A, n, x);
}

namespace {

void CsrProduct(std::span<const double> values, std::span<const int32_t> columns,
                std::span<const int32_t> rowStarts, std::span<const double> v,
                std::span<double> out)
{
  // The row count comes from out, so out must have exactly the number of rows wanted.
  for (size_t i = 0; i < out.size(); ++i) {
    double s = 0;
    for (int32_t k = rowStarts[i]; k < rowStarts[i + 1]; ++k) s += values[k] * v[columns[k]];
    out[i] = s;
  }
}

double Dot(std::span<const double> a, std::span<const double> b)
{
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

}  // namespace

void SparseCSRConjugateGradient(std::span<const double> values, std::span<const int32_t> columns,
                                std::span<const int32_t> rowStarts, std::span<const double> b,
                                std::span<double> x, int maxIter, double tol)
{
  const size_t n = b.size();
  Require(x.size() >= n, "SparseCSRConjugateGradient", "solution shorter than b");
  Require(rowStarts.size() >= n + 1, "SparseCSRConjugateGradient", "row starts shorter than n+1");
  // A negative last row start wraps to a huge size here and is refused by the next check.
  const size_t nnz = n == 0 ? 0 : static_cast<size_t>(rowStarts[n]);
  Require(values.size() >= nnz && columns.size() >= nnz, "SparseCSRConjugateGradient",
          "fewer values or column indices than the row starts give");
  for (size_t k = 0; k < nnz; ++k)
    Require(columns[k] >= 0 && static_cast<size_t>(columns[k]) < n, "SparseCSRConjugateGradient",
            "column index outside the matrix");
  // Ascending starts that end at nnz keep each row's range inside the two arrays already measured.
  for (size_t i = 0; i < n; ++i)
    Require(rowStarts[i] >= 0 && rowStarts[i] <= rowStarts[i + 1], "SparseCSRConjugateGradient",
            "row starts not ascending");

  std::vector<double> r(n), p(n), q(n);
  CsrProduct(values, columns, rowStarts, x, q);
  for (size_t i = 0; i < n; ++i) r[i] = b[i] - q[i];
  p = r;
  double rho = Dot(r, r);
  // Starting with equal values lets a positive residual enter the loop when tol is below 1.
  double rhoOld = rho;
  // Each iteration must shrink the squared residual below tol^2 times the previous one.
  for (int iter = 0; iter < maxIter && rho > tol * tol * rhoOld; ++iter) {
    CsrProduct(values, columns, rowStarts, p, q);
    const double delta = Dot(p, q);
    // Breakdown (p.Ap zero or not a number) ends the loop before x is spoilt.
    if (delta == 0 || !std::isfinite(delta)) break;
    const double alpha = rho / delta;
    for (size_t i = 0; i < n; ++i) {
      x[i] += alpha * p[i];
      // Updating r from q avoids a second matrix product per iteration. For the 1x1 system 2x = 6
      // from x = 0: rho = 36, delta = 72, alpha = 0.5, giving x = 3 and r = 0.
      r[i] -= alpha * q[i];
    }
    rhoOld = rho;
    rho = Dot(r, r);
    const double beta = rho / rhoOld;
    for (size_t i = 0; i < n; ++i) p[i] = r[i] + beta * p[i];
  }
}
