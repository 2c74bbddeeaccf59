/*
 * Finds eigenvalues in stages that hand on the same V, d and e: SymmetricEigen scales a copy of
 * the matrix into V, Tridiagonalize reduces it to a diagonal d and subdiagonal e, and
 * DiagonalizeTridiagonal sweeps e towards zero until d holds the eigenvalues. V first holds the
 * matrix, then the Householder vectors, and with accumulate the transform whose columns the sweeps
 * turn into eigenvectors. Without vectors the last use is skipped, which saves much of the work.
 * Apart from the table of inner loops, chosen once, the working state is local to each call.
 */
#include "stats/pca/symmetric_eigen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

using TDouble4 = double __attribute__((vector_size(32)));

// Unaligned vector access without aliasing questions; compiled to plain vector moves.
[[gnu::always_inline]] inline void Load(TDouble4& v, const double* p) { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void Store(double* p, const TDouble4& v) { std::memcpy(p, &v, sizeof v); }

// The inner loops of the reduction and the sweeps, four entries at a time; they hold
// nearly all of the work.
struct TKernels {
  double (*dot)(const double* a, const double* b, size_t n);
  void (*axpy)(double* y, double f, const double* x, size_t n);  // y += f x
  void (*rotate)(double* a, double* b, size_t n, double c, double s);  // (ca - sb, sa + cb)
};

// Forced inline so that the body is compiled again inside each wrapper, with that wrapper's
// instruction set. For n = 10 two vector steps cover entries 0 to 7 and the tail loop takes 8 and
// 9.
[[gnu::always_inline]] inline double Dot(const double* a, const double* b, size_t n)
{
  TDouble4 sum{0, 0, 0, 0};
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    TDouble4 x, y;
    Load(x, a + k);
    Load(y, b + k);
    sum += x * y;
  }
  double total = (sum[0] + sum[1]) + (sum[2] + sum[3]);
  for (; k < n; ++k) total += a[k] * b[k];
  return total;
}

[[gnu::always_inline]] inline void Axpy(double* y, double f, const double* x, size_t n)
{
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    TDouble4 u, v;
    Load(u, y + k);
    Load(v, x + k);
    Store(y + k, u + f * v);
  }
  for (; k < n; ++k) y[k] += f * x[k];
}

// Both old values are needed for both results, so the vector loop loads a and b before storing
// either, and the tail keeps the old b[k] in t.
[[gnu::always_inline]] inline void Rotate(double* a, double* b, size_t n, double c, double s)
{
  size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    TDouble4 x, y;
    Load(x, a + k);
    Load(y, b + k);
    Store(a + k, c * x - s * y);
    Store(b + k, s * x + c * y);
  }
  for (; k < n; ++k) {
    const double t = b[k];
    b[k] = s * a[k] + c * t;
    a[k] = c * a[k] - s * t;
  }
}

// The same loops built for processors with 256-bit vectors, chosen at run time.
[[gnu::target("avx2,fma")]] double DotWide(const double* a, const double* b, size_t n) { return Dot(a, b, n); }
[[gnu::target("avx2,fma")]] void AxpyWide(double* y, double f, const double* x, size_t n) { Axpy(y, f, x, n); }
[[gnu::target("avx2,fma")]] void RotateWide(double* a, double* b, size_t n, double c, double s)
{
  Rotate(a, b, n, c, s);
}
double DotPlain(const double* a, const double* b, size_t n) { return Dot(a, b, n); }
void AxpyPlain(double* y, double f, const double* x, size_t n) { Axpy(y, f, x, n); }
void RotatePlain(double* a, double* b, size_t n, double c, double s) { Rotate(a, b, n, c, s); }

// The wide loops are built with both extensions, so both must be present before they may be
// called. The static is initialised once even when several threads arrive together.
const TKernels& Kernels()
{
  static const TKernels kernels = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")
                                      ? TKernels{DotWide, AxpyWide, RotateWide}
                                      : TKernels{DotPlain, AxpyPlain, RotatePlain};
  return kernels;
}

// The orthogonal matrix V of the reduction, stored by columns: column c of V is the
// contiguous row c of the storage, so the rotations of the sweeps, which combine two
// columns, run over contiguous memory.
class TColumns {
public:
  explicit TColumns(size_t n) : n_(n), q_(n * n) {}
  double& operator()(size_t r, size_t c) { return q_[c * n_ + r]; }
  double* Column(size_t c) { return &q_[c * n_]; }

private:
  size_t n_;
  std::vector<double> q_;
};

// Householder reduction of the symmetric V to tridiagonal form: d receives the diagonal,
// e the subdiagonal in e[1..n-1]; with accumulate, V becomes the orthogonal transform.
void Tridiagonalize(TColumns& V, size_t n, std::vector<double>& d, std::vector<double>& e,
                    bool accumulate)
{
  const TKernels& K = Kernels();
  // Throughout the reduction d carries the row about to be reduced, starting with the last. Only
  // the lower triangle of V is read as the matrix.
  for (size_t j = 0; j < n; ++j) d[j] = V(n - 1, j);
  for (size_t i = n - 1; i > 0; --i) {
    double scale = 0, h = 0;
    for (size_t k = 0; k < i; ++k) scale += std::fabs(d[k]);
    // The row is already zero left of the diagonal, so no reflection is needed. h stays 0, which
    // tells the accumulation below to skip this step.
    if (scale == 0) {
      e[i] = d[i - 1];
      for (size_t j = 0; j < i; ++j) {
        d[j] = V(i - 1, j);
        V(i, j) = 0;
        V(j, i) = 0;
      }
    } else {
      // Dividing by the sum of magnitudes keeps the squares in range; e[i] gets the scale back.
      for (size_t k = 0; k < i; ++k) {
        d[k] /= scale;
        h += d[k] * d[k];
      }
      double f = d[i - 1];
      // g takes the sign opposite to f so that f - g adds magnitudes and loses no digits. Scaling
      // aside, d = (4, 3) gives h = 25 and g = -5; the vector becomes (4, 8) and h becomes 40,
      // half its squared length.
      double g = f > 0 ? -std::sqrt(h) : std::sqrt(h);
      e[i] = scale * g;
      h -= f * g;
      d[i - 1] = f - g;
      std::fill(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(i), 0.0);
      for (size_t j = 0; j < i; ++j) {
        f = d[j];
        // The Householder vector is kept in column i, above the diagonal, for the accumulation.
        V(j, i) = f;
        const double* column = V.Column(j);
        g = e[j] + column[j] * f;
        // Builds the matrix times the vector in e from the lower triangle alone: each entry below
        // the diagonal serves once in its row, through axpy, and once as its mirror image, through
        // dot.
        if (j + 1 < i) {
          g += K.dot(column + j + 1, &d[j + 1], i - j - 1);
          K.axpy(&e[j + 1], f, column + j + 1, i - j - 1);
        }
        e[j] = g;
      }
      f = 0;
      for (size_t j = 0; j < i; ++j) {
        e[j] /= h;
        f += e[j] * d[j];
      }
      const double hh = f / (h + h);
      // With this correction the two-sided reflection becomes a rank-two update, subtracting the
      // products of d and e in both orders.
      for (size_t j = 0; j < i; ++j) e[j] -= hh * d[j];
      for (size_t j = 0; j < i; ++j) {
        f = d[j];
        g = e[j];
        double* column = V.Column(j);
        K.axpy(column + j, -f, &e[j], i - j);
        K.axpy(column + j, -g, &d[j], i - j);
        // Column j is final now, so its entry in row i - 1 can be loaded for the next step.
        // Overwriting d[j] does no harm, as the later columns read only from d[j + 1] on.
        d[j] = V(i - 1, j);
        V(i, j) = 0;
      }
    }
    // Holds h for the accumulation, not the diagonal, which is still in V(i, i).
    d[i] = h;
  }
  e[0] = 0;
  if (!accumulate) {
    for (size_t j = 0; j < n; ++j) d[j] = V(j, j);
    return;
  }
  // Multiplies the reflections together, growing the finished leading block by one column a step.
  // Row n - 1 collects the diagonal meanwhile, since V(i, i) is needed for the transform; the last
  // loop moves it to d.
  for (size_t i = 0; i + 1 < n; ++i) {
    V(n - 1, i) = V(i, i);
    V(i, i) = 1;
    const double h = d[i + 1];
    double* next = V.Column(i + 1);
    if (h != 0) {
      for (size_t k = 0; k <= i; ++k) d[k] = next[k] / h;
      for (size_t j = 0; j <= i; ++j) {
        double* column = V.Column(j);
        K.axpy(column, -K.dot(next, column, i + 1), d.data(), i + 1);
      }
    }
    for (size_t k = 0; k <= i; ++k) next[k] = 0;
  }
  for (size_t j = 0; j < n; ++j) {
    d[j] = V(n - 1, j);
    V(n - 1, j) = 0;
  }
  V(n - 1, n - 1) = 1;
}

// Implicit-shift QL sweeps on the tridiagonal (d, e): d receives the eigenvalues and,
// with accumulate, the columns of V the eigenvectors. False when a value's sweeps did not
// converge.
bool DiagonalizeTridiagonal(TColumns& V, size_t n, std::vector<double>& d, std::vector<double>& e,
                            bool accumulate, int maxSweeps)
{
  // Moves the subdiagonal down one place so that e[i] couples d[i] with d[i + 1].
  for (size_t i = 1; i < n; ++i) e[i - 1] = e[i];
  e[n - 1] = 0;
  const auto rotate = Kernels().rotate;
  double shift = 0, largest = 0;
  const double eps = std::ldexp(1.0, -52);
  bool converged = true;
  for (size_t l = 0; l < n; ++l) {
    largest = std::max(largest, std::fabs(d[l]) + std::fabs(e[l]));
    // m becomes the end of the block starting at l, where the coupling to the next value is
    // negligible. With m equal to l the value is already separate and no sweep runs.
    size_t m = l;
    while (m + 1 < n && !(std::fabs(e[m]) <= eps * largest)) ++m;
    for (int sweep = 0; m > l && sweep < maxSweeps && !(std::fabs(e[l]) <= eps * largest);
         ++sweep) {
      // Example: d = (2, 2) with e = 1 gives p = 0, r = 1 and a shift of 1. The sweep leaves d =
      // (0, 2) and e = 0, and adding the shift back yields the eigenvalues 1 and 3.
      double g = d[l];
      double p = (d[l + 1] - g) / (2 * e[l]);
      double r = std::hypot(p, 1.0);
      if (p < 0) r = -r;
      d[l] = e[l] / (p + r);
      d[l + 1] = e[l] * (p + r);
      const double dl1 = d[l + 1];
      double h = g - d[l];
      // The shift also comes off the values beyond this block, so that the single running total in
      // shift is right for each of them when it is added back.
      for (size_t i = l + 2; i < n; ++i) d[i] -= h;
      shift += h;
      p = d[m];
      double c = 1, c2 = 1, c3 = 1, s = 0, s2 = 0;
      // Saved with dl1 before the loop, which overwrites e[l + 1] and d[l + 1] in its last step.
      const double el1 = e[l + 1];
      // Visits m - 1 down to l; testing before the decrement keeps the unsigned index from
      // wrapping when l is 0.
      for (size_t i = m; i-- > l;) {
        c3 = c2;
        c2 = c;
        s2 = s;
        g = c * e[i];
        h = c * p;
        r = std::hypot(p, e[i]);
        e[i + 1] = s * r;
        s = e[i] / r;
        c = p / r;
        p = c * d[i] - s * g;
        d[i + 1] = h + s * (c * g + s * d[i]);
        if (accumulate) rotate(V.Column(i), V.Column(i + 1), n, c, s);
      }
      p = -s * s2 * c3 * el1 * e[l] / dl1;
      e[l] = s * p;
      d[l] = c * p;
    }
    // A value that ran out of sweeps is still finished with the shift below, and the remaining
    // values are still worked on.
    if (m > l && !(std::fabs(e[l]) <= eps * largest)) converged = false;
    d[l] += shift;
    e[l] = 0;
  }
  return converged;
}

}  // namespace

TEigenInfo SymmetricEigen(const T2DRealArray& C, T1DRealVector& values, T2DRealArray* vectors,
                          int maxSweeps)
{
  const size_t n = C.size();
  values.assign(n, 0.0);
  if (vectors) vectors->assign(n, T1DRealVector(n, 0.0));
  if (n == 0) return TEigenInfo::Success;
  double largest = 0;
  for (const T1DRealVector& row : C)
    for (double v : row) {
      if (!std::isfinite(v)) return TEigenInfo::InvalidInput;
      largest = std::max(largest, std::fabs(v));
    }
  // An even power of two: the scaling is exact and commutes with the square roots.
  int exponent = 0;
  std::frexp(largest, &exponent);
  // Clearing the lowest bit rounds down to an even exponent: a largest entry of 5 has exponent 3,
  // hence 2, and is scaled to 1.25. The largest scaled entry of a nonzero matrix lies from 0.5 up
  // to below 2.
  exponent &= ~1;
  TColumns V(n);
  for (size_t r = 0; r < n; ++r)
    for (size_t c = 0; c < n; ++c) V(r, c) = std::ldexp(C[r][c], -exponent);
  std::vector<double> d(n), e(n);
  Tridiagonalize(V, n, d, e, vectors != nullptr);
  const bool converged = DiagonalizeTridiagonal(V, n, d, e, vectors != nullptr, maxSweeps);
  const TEigenInfo info = converged ? TEigenInfo::Success : TEigenInfo::NoConvergence;

  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices, not values, so that the columns of V can follow the same order. Equal
  // magnitudes keep the order in which they were found.
  std::stable_sort(order.begin(), order.end(),
                   [&d](size_t a, size_t b) { return std::fabs(d[a]) > std::fabs(d[b]); });
  for (size_t k = 0; k < n; ++k) values[k] = std::ldexp(std::fabs(d[order[k]]), exponent);
  if (!vectors) return info;
  for (size_t k = 0; k < n; ++k) {
    const double* column = V.Column(order[k]);
    size_t big = 0;
    for (size_t i = 1; i < n; ++i)
      if (std::fabs(column[i]) > std::fabs(column[big])) big = i;
    // An eigenvector's sign is arbitrary; fixing it makes results comparable. On a tie in
    // magnitude the first row decides.
    const double sign = column[big] < 0 ? -1.0 : 1.0;
    for (size_t i = 0; i < n; ++i) (*vectors)[i][k] = sign * column[i];
  }
  return info;
}

void RequireEigenSuccess(TEigenInfo info, const std::string& what)
{
  switch (info) {
    case TEigenInfo::Success: return;
    case TEigenInfo::NoConvergence:
      throw EEigenFailure(what + " could not be computed: the eigenvalues did not converge.");
    case TEigenInfo::InvalidInput:
      throw EEigenFailure(what +
                          " could not be computed: the data hold a value that is not a "
                          "finite number.");
  }
}
