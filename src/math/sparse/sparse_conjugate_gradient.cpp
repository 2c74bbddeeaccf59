// Conjugate-gradient solvers of the stored SPD matrix: one iteration and stopping
// rule, four preconditioners (none, Jacobi, symmetric Gauss-Seidel, incomplete
// Cholesky without fill).

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "math/sparse/sparse_matrix_spd.h"

namespace {

// The failure codes are negative so that they can't be confused with an iteration count.
constexpr int kBreakdown = -2;
constexpr int kNoMemory = -1;
constexpr int kStopped = -3;
// The recursively updated residual drifts from b - A x; it is recomputed this often.
constexpr int kResidualRefresh = 50;

using Preconditioner = std::function<void(const std::vector<double>& r, std::vector<double>& z)>;

// Row access to the stored triangle: column i of the transpose is row i, diagonal first.
struct Rows {
  T1DIntegerArray p, i;
  T1DDoubleVector x;
};

// The solvers read the diagonal of column j at p_col[j + 1] - 1, so it has to be the last stored
// entry. An empty column is caught first, before that index is used.
void RequireDiagonals(const TSparseMatrixSPD& a)
{
  for (int32_t j = 0; j < a.ncol; ++j)
    if (a.p_col[j + 1] <= a.p_col[j] || a.i_row[a.p_col[j + 1] - 1] != j)
      throw std::invalid_argument("TSparseMatrixSPD: column " + std::to_string(j) +
                                  " lacks its diagonal entry");
}

// Column i of the stored triangle supplies row i up to the diagonal, and the transpose supplies
// the rest. The second loop skips the first entry, or the diagonal would count twice. For rows (4,
// 1) and (1, 3) and v = (1, 2), the result is (6, 7). out must not be v.
void SymmetricProduct(const TSparseMatrixSPD& a, const Rows& t, const std::vector<double>& v,
                      std::vector<double>& out)
{
  const int32_t* cp = a.p_col.data();
  const int32_t* ci = a.i_row.data();
  const double* cx = a.x_val.data();
  const int32_t* rp = t.p.data();
  const int32_t* ri = t.i.data();
  const double* rx = t.x.data();
  for (int32_t i = 0; i < a.ncol; ++i) {
    double s = 0;
    for (int32_t p = cp[i]; p < cp[i + 1]; ++p) s += cx[p] * v[ci[p]];
    for (int32_t p = rp[i] + 1; p < rp[i + 1]; ++p) s += rx[p] * v[ri[p]];
    out[i] = s;
  }
}

double DotProduct(const std::vector<double>& a, const std::vector<double>& b)
{
  double s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// Improves x in place, so on a stop or breakdown it keeps the last iterate. The result is the
// zero-based number of the iteration that met the tolerance, or maxIter when the limit ended the
// loop; 0 also stands for a start that was already exact.
int Iterate(const TSparseMatrixSPD& a, const Rows& t, const Preconditioner& precond,
            const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter, double tol)
{
  // An empty goOn means that the solver can't be interrupted.
  const auto stopped = [&a] { return a.goOn && !a.goOn(); };
  const size_t n = static_cast<size_t>(a.ncol);
  std::vector<double> r(n), z(n), p(n), q(n);
  auto residual = [&] {
    SymmetricProduct(a, t, x, q);
    for (size_t i = 0; i < n; ++i) r[i] = b[i] - q[i];
  };
  residual();
  // An exact start would give rho = 0 and be reported as a breakdown below, so it is handled
  // first.
  bool zeroResidual = true;
  for (double v : r) zeroResidual = zeroResidual && v == 0;
  if (zeroResidual) return 0;
  precond(r, z);
  p = z;
  double rho = DotProduct(r, z);
  // The negated comparison also catches NaN, for which rho > 0 is false.
  if (!(rho > 0) || !std::isfinite(rho)) return kBreakdown;
  int k = 0;
  for (;;) {
    if (stopped()) return kStopped;
    SymmetricProduct(a, t, p, q);
    const double pq = DotProduct(p, q);
    // For a positive definite matrix and a non-zero p this product is positive; otherwise the step
    // length has no meaning.
    if (!(pq > 0) || !std::isfinite(pq)) return kBreakdown;
    const double alpha = rho / pq;
    for (size_t i = 0; i < n; ++i) x[i] += alpha * p[i];
    if (k % kResidualRefresh == 0) {
      // The refresh overwrites q, which is harmless because alpha has been computed and the next
      // pass refills q. It also runs at k = 0, right after the first step.
      residual();
    } else {
      for (size_t i = 0; i < n; ++i) r[i] -= alpha * q[i];
    }
    precond(r, z);
    const double rhoNew = DotProduct(r, z);
    if (!std::isfinite(rhoNew) || rhoNew < 0) return kBreakdown;
    // The test is absolute and uses the preconditioned product r^T z, not the size of b: tol =
    // 1e-6 stops below 1e-12. The check for 0 makes tol = 0 end on an exact solution instead of
    // dividing by zero in the next round.
    if (rhoNew < tol * tol || rhoNew == 0) return k;
    const double beta = rhoNew / rho;
    for (size_t i = 0; i < n; ++i) p[i] = z[i] + beta * p[i];
    rho = rhoNew;
    ++k;
    if (k >= maxIter) return k;
  }
}

// Shared set-up of the four solvers: checks, x sized to n, the transposed matrix.
int RunSolver(const TSparseMatrixSPD& a, const T1DDoubleVector& b, T1DDoubleVector& x, int maxIter,
              double tol, const std::function<Preconditioner(const Rows&)>& makePrecond)
{
  const int32_t n = a.ncol;
  if (b.size() < static_cast<size_t>(n))
    throw std::out_of_range("TSparseMatrixSPD: right-hand side shorter than the order");
  RequireDiagonals(a);
  // Zero selects a default limit, the length of b, which may exceed the order.
  if (maxIter == 0) maxIter = static_cast<int>(b.size());
  try {
    // An x of the right size serves as the starting guess; otherwise it is resized, with new
    // entries set to 0.
    if (x.size() != static_cast<size_t>(n)) x.resize(n, 0.0);
    Rows t;
    if (!a.Transpose(a.p_col, a.i_row, a.x_val, t.p, t.i, t.x, true)) return kNoMemory;
    // The preconditioner may keep a reference to t, so t has to live until Iterate returns.
    const Preconditioner precond = makePrecond(t);
    return Iterate(a, t, precond, b, x, maxIter, tol);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

void Identity(const std::vector<double>& r, std::vector<double>& z)
{
  z = r;
}

}  // namespace

int TSparseMatrixSPD::SolveConjugateGradient(const T1DDoubleVector& b, T1DDoubleVector& x,
                                             int maxIter, double tol) const
{
  return RunSolver(*this, b, x, maxIter, tol, [](const Rows&) { return Preconditioner(Identity); });
}

int TSparseMatrixSPD::SolveConjugateGradientJacobiPrecond(const T1DDoubleVector& b,
                                                          T1DDoubleVector& x, int maxIter,
                                                          double tol) const
{
  return RunSolver(*this, b, x, maxIter, tol, [this](const Rows&) {
    std::vector<double> d(ncol);
    // The last entry of each column is its diagonal, as RequireDiagonals has checked.
    for (int32_t i = 0; i < ncol; ++i) d[i] = 1.0 / x_val[p_col[i + 1] - 1];
    return Preconditioner([d = std::move(d)](const std::vector<double>& r, std::vector<double>& z) {
      for (size_t i = 0; i < r.size(); ++i) z[i] = d[i] * r[i];
    });
  });
}

int TSparseMatrixSPD::SolveConjugateGradientSGSPrecond(const T1DDoubleVector& b, T1DDoubleVector& x,
                                                       int maxIter, double tol) const
{
  return RunSolver(*this, b, x, maxIter, tol, [this](const Rows& t) {
    // F: 1 on the diagonal, A(k, j) / A(k, k) above it; M = (D + L) D^-1 (D + L^T).
    std::vector<double> f(x_val.size(), 0.0);
    // Scaling by the diagonal of the row gives the first factor a unit diagonal, so the forward
    // sweep needs no division.
    for (int32_t j = 0; j < ncol; ++j) {
      for (int32_t p = p_col[j]; p < p_col[j + 1] - 1; ++p)
        f[p] = x_val[p] / x_val[p_col[i_row[p] + 1] - 1];
      f[p_col[j + 1] - 1] = 1.0;
    }
    return Preconditioner(
        [this, &t, f = std::move(f)](const std::vector<double>& r, std::vector<double>& z) {
          const int32_t n = ncol;
          // Forward sweep with F^T, then backward with D + L^T taken from the transposed matrix.
          // For rows (4, 2) and (2, 3) and r = (4, 5), f is 0.5, the first sweep gives (4, 3) and
          // the second (0.5, 1).
          for (int32_t i = 0; i < n; ++i) {
            double s = r[i];
            for (int32_t p = p_col[i]; p < p_col[i + 1] - 1; ++p) s -= f[p] * z[i_row[p]];
            z[i] = s;
          }
          for (int32_t i = n - 1; i >= 0; --i) {
            double s = z[i];
            for (int32_t p = t.p[i] + 1; p < t.p[i + 1]; ++p) s -= t.x[p] * z[t.i[p]];
            z[i] = s / t.x[t.p[i]];
          }
        });
  });
}

int TSparseMatrixSPD::SolveConjugateGradientICholeskyPrecond(const T1DDoubleVector& b,
                                                             T1DDoubleVector& x, int maxIter,
                                                             double tol) const
{
  return RunSolver(*this, b, x, maxIter, tol, [this](const Rows&) {
    // A ~ R^T R with R restricted to the stored pattern.
    std::vector<double> rv(x_val.size(), 0.0);
    // Columns are handled from left to right because entry (i, j) needs column i of R finished
    // down to its diagonal.
    for (int32_t j = 0; j < ncol; ++j) {
      for (int32_t pe = p_col[j]; pe < p_col[j + 1]; ++pe) {
        const int32_t i = i_row[pe];
        double s = x_val[pe];
        int32_t q = p_col[i];
        const int32_t qEnd = p_col[i + 1];
        // Merges columns i and j over their common rows above i. q only moves forward, so rows
        // have to be stored in increasing order.
        for (int32_t pk = p_col[j]; pk < pe; ++pk) {
          const int32_t k = i_row[pk];
          while (q < qEnd && i_row[q] < k) ++q;
          if (q < qEnd && i_row[q] == k) s -= rv[q] * rv[pk];
        }
        if (i == j) {
          // Dropped fill can push the pivot to zero or below even for a positive definite matrix;
          // the root of the stored diagonal then takes its place.
          rv[pe] = s > 0 ? std::sqrt(s) : std::sqrt(x_val[pe]);
        } else {
          const double rii = rv[p_col[i + 1] - 1];
          rv[pe] = rii == 0 ? x_val[pe] : s / rii;
        }
      }
    }
    auto rows = std::make_shared<Rows>();
    // The backward sweep needs R by rows, so the factor is transposed rather than reusing the
    // transposed matrix. The exception is turned into kNoMemory by RunSolver.
    if (!Transpose(p_col, i_row, rv, rows->p, rows->i, rows->x, true)) throw std::bad_alloc();
    return Preconditioner(
        [this, rows, rv = std::move(rv)](const std::vector<double>& r, std::vector<double>& z) {
          const int32_t n = ncol;
          // Solves R^T y = r by columns of R, then R z = y by its rows; z holds both results in
          // turn.
          for (int32_t i = 0; i < n; ++i) {
            double s = r[i];
            for (int32_t p = p_col[i]; p < p_col[i + 1] - 1; ++p) s -= rv[p] * z[i_row[p]];
            z[i] = s / rv[p_col[i + 1] - 1];
          }
          for (int32_t i = n - 1; i >= 0; --i) {
            double s = z[i];
            for (int32_t p = rows->p[i] + 1; p < rows->p[i + 1]; ++p)
              s -= rows->x[p] * z[rows->i[p]];
            z[i] = s / rows->x[rows->p[i]];
          }
        });
  });
}
