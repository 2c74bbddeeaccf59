/*
 * Provides the size checks of the dense routines and the basic matrix operations built on them.
 * Transpose, products and the diagonal matrix fill a local result and move it into the output
 * last, so a failed check leaves the output untouched and an operand may double as the output.
 * Gram-Schmidt instead works directly in the caller's matrix, after its checks.
 */
#include "math/linalg/dense_matrix.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "math/linalg/dense_checks.h"

namespace linalg_detail {

void RequireRectangular(const T2DRealArray& M, const char* what)
{
  // A matrix without rows passes, since Cols gives 0 and the loop has nothing to compare.
  const size_t c = Cols(M);
  for (const auto& row : M)
    if (row.size() != c) throw std::out_of_range(std::string(what) + ": rows of unequal length");
}

void Require(bool ok, const char* what, const char* condition)
{
  // The message string is built only on failure, so a passing check inside a loop costs little
  // more than a branch.
  if (!ok) throw std::out_of_range(std::string(what) + ": " + condition);
}

}  // namespace linalg_detail

using linalg_detail::Cols;
using linalg_detail::Require;
using linalg_detail::RequireRectangular;

bool RealMatrixAllFinite(const T2DRealArray& M)
{
  for (const auto& row : M)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

void RealMatrixTranspose(const T2DRealArray& A, T2DRealArray& R)
{
  RequireRectangular(A, "RealMatrixTranspose");
  const size_t m = A.size(), n = Cols(A);
  // An m x 0 matrix transposes to one with no rows, so its row count m is lost.
  T2DRealArray t(n, T1DRealVector(m, 0.0));
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) t[j][i] = A[i][j];
  R = std::move(t);
}

void RealMatrixMultiply(const T2DRealArray& A, const T2DRealArray& B, T2DRealArray& C)
{
  RequireRectangular(A, "RealMatrixMultiply");
  RequireRectangular(B, "RealMatrixMultiply");
  const size_t m = A.size(), inner = Cols(A), n = Cols(B);
  Require(inner == B.size(), "RealMatrixMultiply", "columns(A) differ from rows(B)");
  // Transposing B turns each of its columns into a contiguous row, so the inner loops below run
  // along memory instead of jumping from row to row.
  T2DRealArray bt;
  RealMatrixTranspose(B, bt);
  T2DRealArray c(m, T1DRealVector(n, 0.0));
  // Two rows of A against two rows of B^T per pass: four dot products that share
  // their loads, each summed in column order.
  size_t i = 0;
  // With m = 5 this handles rows 0-1 and 2-3; row 4 is left to the single-row loop at the end.
  for (; i + 1 < m; i += 2) {
    const double* a0 = A[i].data();
    const double* a1 = A[i + 1].data();
    size_t j = 0;
    for (; j + 1 < n; j += 2) {
      const double* b0 = bt[j].data();
      const double* b1 = bt[j + 1].data();
      double s00 = 0, s01 = 0, s10 = 0, s11 = 0;
      for (size_t k = 0; k < inner; ++k) {
        s00 += a0[k] * b0[k];
        s01 += a0[k] * b1[k];
        s10 += a1[k] * b0[k];
        s11 += a1[k] * b1[k];
      }
      c[i][j] = s00;
      c[i][j + 1] = s01;
      c[i + 1][j] = s10;
      c[i + 1][j + 1] = s11;
    }
    // An odd n leaves one column without a partner, here taken against both rows of A.
    if (j < n) {
      const double* b0 = bt[j].data();
      double s0 = 0, s1 = 0;
      for (size_t k = 0; k < inner; ++k) {
        s0 += a0[k] * b0[k];
        s1 += a1[k] * b0[k];
      }
      c[i][j] = s0;
      c[i + 1][j] = s1;
    }
  }
  if (i < m) {
    const double* a0 = A[i].data();
    for (size_t j = 0; j < n; ++j) {
      const double* b0 = bt[j].data();
      double s = 0;
      for (size_t k = 0; k < inner; ++k) s += a0[k] * b0[k];
      c[i][j] = s;
    }
  }
  // A and B are read up to this point, so assigning C any earlier would break calls where C is one
  // of them.
  C = std::move(c);
}

void RealMatrixVectorProduct(const T2DRealArray& M, const T1DRealVector& v, T1DRealVector& r)
{
  RequireRectangular(M, "RealMatrixVectorProduct");
  const size_t n = Cols(M);
  // A longer vector is accepted and its surplus entries are ignored.
  Require(v.size() >= n, "RealMatrixVectorProduct", "vector shorter than columns(M)");
  T1DRealVector out(M.size(), 0.0);
  for (size_t i = 0; i < M.size(); ++i) {
    double s = 0;
    for (size_t j = 0; j < n; ++j) s += M[i][j] * v[j];
    out[i] = s;
  }
  r = std::move(out);
}

void RealMatrixDiagonal(const T1DRealVector& d, T2DRealArray& M)
{
  const size_t n = d.size();
  T2DRealArray out(n, T1DRealVector(n, 0.0));
  for (size_t i = 0; i < n; ++i) out[i][i] = d[i];
  M = std::move(out);
}

void Eigen2x2(const T2DRealArray& M, double& l1, double& l2, vectord2& e1, vectord2& e2)
{
  Require(M.size() >= 2 && M[0].size() >= 2 && M[1].size() >= 2, "Eigen2x2",
          "matrix smaller than 2x2");
  const double a = M[0][0], b = M[0][1], c = M[1][0], d = M[1][1];
  const double mid = (a + d) / 2;
  // Equals ((a - d)/2)^2 + b*c, which is negative exactly when the eigenvalues are complex; the
  // square roots then give NaN. For {{2,1},{1,2}}, mid is 2 and q is 1, so l1 = 3, l2 = 1, e1 =
  // (1,1) and e2 = (-1,1).
  const double q = mid * mid - (a * d - b * c);
  l1 = mid + std::sqrt(q);
  l2 = mid - std::sqrt(q);
  // Each eigenvector solves one row of (M - l*I)e = 0: the second row when c is nonzero, otherwise
  // the first. A diagonal M leaves neither usable, so the axes are assigned by the larger diagonal
  // entry.
  if (c != 0) {
    e1 = {l1 - d, c};
    e2 = {l2 - d, c};
  } else if (b != 0) {
    e1 = {b, l1 - a};
    e2 = {b, l2 - a};
  } else if (a >= d) {
    e1 = {1, 0};
    e2 = {0, 1};
  } else {
    e1 = {0, 1};
    e2 = {1, 0};
  }
}

void RealMatrixGramSchmidt(T2DRealArray& M, int count, bool normalise, bool lastOnly)
{
  RequireRectangular(M, "RealMatrixGramSchmidt");
  if (count <= 0) return;
  Require(static_cast<size_t>(count) <= Cols(M), "RealMatrixGramSchmidt",
          "count exceeds columns(M)");
  const size_t rows = M.size();
  // With lastOnly the earlier columns are taken as they are, so they must already be orthogonal to
  // each other for the last one to end orthogonal to them all.
  for (int i = lastOnly ? count - 1 : 0; i < count; ++i) {
    for (int j = 0; j < i; ++j) {
      // The dot product uses column i as already reduced by the earlier projectors, and dividing
      // by nj means those need not have unit length. Columns (1,1) and (1,0) give nj = 2, dot = 1,
      // f = 0.5, leaving (0.5, -0.5).
      double nj = 0, dot = 0;
      for (size_t r = 0; r < rows; ++r) {
        nj += M[r][j] * M[r][j];
        dot += M[r][j] * M[r][i];
      }
      if (nj == 0) continue;
      const double f = dot / nj;
      for (size_t r = 0; r < rows; ++r) M[r][i] -= f * M[r][j];
    }
    if (!normalise) continue;
    double s = 0;
    for (size_t r = 0; r < rows; ++r) s += M[r][i] * M[r][i];
    if (s != 0) {
      const double len = std::sqrt(s);
      for (size_t r = 0; r < rows; ++r) M[r][i] /= len;
    } else {
      // Also reached when the entries are so small that their squares underflow to 0; clearing
      // them leaves an exact zero column.
      for (size_t r = 0; r < rows; ++r) M[r][i] = 0;
    }
  }
}
