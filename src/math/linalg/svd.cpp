#include "math/linalg/svd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "math/linalg/dense_checks.h"
#include "math/linalg/dense_matrix.h"

using linalg_detail::Cols;
using linalg_detail::RequireRectangular;

namespace {

double Pythag(double a, double b)
{
  const double aa = std::fabs(a), ab = std::fabs(b);
  if (aa > ab) return aa * std::sqrt(1.0 + (ab / aa) * (ab / aa));
  if (b != 0) return ab * std::sqrt(1.0 + (aa / ab) * (aa / ab));
  return 0.0;
}

double Sign(double a, double b)
{
  return b >= 0 ? std::fabs(a) : -std::fabs(a);
}

// Column-major working copies so that every column operation and every rotation of
// the QR sweeps runs over contiguous memory.
struct Work {
  size_t m, n;
  std::vector<double> u;  // m x n, column j at u[j*m]
  std::vector<double> v;  // n x n, column j at v[j*n]
  double* U(size_t col) { return u.data() + col * m; }
  double* V(size_t col) { return v.data() + col * n; }
};

void Rotate(double* x, double* y, size_t len, double c, double s)
{
  for (size_t k = 0; k < len; ++k) {
    const double a = x[k], b = y[k];
    x[k] = a * c + b * s;
    y[k] = b * c - a * s;
  }
}

void Decompose(Work& W, std::vector<double>& w)
{
  const size_t m = W.m, n = W.n;
  std::vector<double> rv1(n, 0.0), rowBuf(n, 0.0), sums(m, 0.0);
  double g = 0, scale = 0, anorm = 0;
  size_t l = 0;
  // Householder reduction to bidiagonal form.
  for (size_t i = 0; i < n; ++i) {
    l = i + 1;
    rv1[i] = scale * g;
    g = scale = 0;
    double s = 0;
    if (i < m) {
      double* ci = W.U(i);
      for (size_t k = i; k < m; ++k) scale += std::fabs(ci[k]);
      if (scale != 0) {
        for (size_t k = i; k < m; ++k) {
          ci[k] /= scale;
          s += ci[k] * ci[k];
        }
        const double f = ci[i];
        g = -Sign(std::sqrt(s), f);
        const double h = f * g - s;
        ci[i] = f - g;
        for (size_t j = l; j < n; ++j) {
          double* cj = W.U(j);
          double sj = 0;
          for (size_t k = i; k < m; ++k) sj += ci[k] * cj[k];
          const double fj = sj / h;
          for (size_t k = i; k < m; ++k) cj[k] += fj * ci[k];
        }
        for (size_t k = i; k < m; ++k) ci[k] *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0;
    if (i < m && i + 1 != n) {
      for (size_t k = l; k < n; ++k) scale += std::fabs(W.U(k)[i]);
      if (scale != 0) {
        for (size_t k = l; k < n; ++k) {
          double& aik = W.U(k)[i];
          aik /= scale;
          s += aik * aik;
        }
        const double f = W.U(l)[i];
        g = -Sign(std::sqrt(s), f);
        const double h = f * g - s;
        W.U(l)[i] = f - g;
        for (size_t k = l; k < n; ++k) rv1[k] = W.U(k)[i] / h;
        // Row j of the trailing block gets (row j . row i) * rv1: the dot products are
        // accumulated column by column so each pass reads one contiguous column.
        std::fill(sums.begin() + l, sums.end(), 0.0);
        for (size_t k = l; k < n; ++k) {
          const double* ck = W.U(k);
          const double aik = ck[i];
          for (size_t j = l; j < m; ++j) sums[j] += ck[j] * aik;
        }
        for (size_t k = l; k < n; ++k) {
          double* ck = W.U(k);
          const double r = rv1[k];
          for (size_t j = l; j < m; ++j) ck[j] += sums[j] * r;
        }
        for (size_t k = l; k < n; ++k) W.U(k)[i] *= scale;
      }
    }
    anorm = std::max(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  // Accumulation of the right-hand transformations.
  for (size_t i = n; i-- > 0;) {
    if (i + 1 < n) {
      if (g != 0) {
        for (size_t k = l; k < n; ++k) rowBuf[k] = W.U(k)[i];
        double* vi = W.V(i);
        for (size_t j = l; j < n; ++j) vi[j] = (rowBuf[j] / rowBuf[l]) / g;
        for (size_t j = l; j < n; ++j) {
          double* vj = W.V(j);
          double s = 0;
          for (size_t k = l; k < n; ++k) s += rowBuf[k] * vj[k];
          for (size_t k = l; k < n; ++k) vj[k] += s * vi[k];
        }
      }
      for (size_t j = l; j < n; ++j) {
        W.V(j)[i] = 0;
        W.V(i)[j] = 0;
      }
    }
    W.V(i)[i] = 1;
    g = rv1[i];
    l = i;
  }
  // Accumulation of the left-hand transformations.
  for (size_t i = std::min(m, n); i-- > 0;) {
    l = i + 1;
    g = w[i];
    for (size_t j = l; j < n; ++j) W.U(j)[i] = 0;
    double* ci = W.U(i);
    if (g != 0) {
      g = 1.0 / g;
      for (size_t j = l; j < n; ++j) {
        double* cj = W.U(j);
        double s = 0;
        for (size_t k = l; k < m; ++k) s += ci[k] * cj[k];
        const double f = (s / ci[i]) * g;
        for (size_t k = i; k < m; ++k) cj[k] += f * ci[k];
      }
      for (size_t j = i; j < m; ++j) ci[j] *= g;
    } else {
      for (size_t j = i; j < m; ++j) ci[j] = 0;
    }
    ++ci[i];
  }
  // Diagonalisation of the bidiagonal form.
  const double eps = 1e-15 * anorm;
  for (size_t k = n; k-- > 0;) {
    for (int its = 1; its <= 30; ++its) {
      bool cancel = true;
      size_t nm = 0;
      for (l = k + 1; l-- > 0;) {
        // rv1[0] is always 0; testing l first also keeps NaN input inside the arrays.
        if (l == 0 || std::fabs(rv1[l]) <= eps) {
          cancel = false;
          break;
        }
        nm = l - 1;
        if (std::fabs(w[nm]) <= eps) break;
      }
      if (cancel) {
        double c = 0, s = 1;
        for (size_t i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) <= eps) break;
          const double gg = w[i];
          double h = Pythag(f, gg);
          w[i] = h;
          h = 1.0 / h;
          c = gg * h;
          s = -f * h;
          Rotate(W.U(nm), W.U(i), m, c, s);
        }
      }
      double z = w[k];
      if (l == k) {
        if (z < 0) {
          w[k] = -z;
          double* vk = W.V(k);
          for (size_t j = 0; j < n; ++j) vk[j] = -vk[j];
        }
        break;
      }
      double x = w[l];
      nm = k - 1;
      double y = w[nm];
      double gg = rv1[nm];
      double h = rv1[k];
      double f = ((y - z) * (y + z) + (gg - h) * (gg + h)) / (2.0 * h * y);
      gg = Pythag(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + Sign(gg, f))) - h)) / x;
      double c = 1, s = 1;
      for (size_t j = l; j <= nm; ++j) {
        const size_t i = j + 1;
        gg = rv1[i];
        y = w[i];
        h = s * gg;
        gg = c * gg;
        z = Pythag(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + gg * s;
        gg = gg * c - x * s;
        h = y * s;
        y *= c;
        Rotate(W.V(j), W.V(i), n, c, s);
        z = Pythag(f, h);
        w[j] = z;
        if (z != 0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * gg + s * y;
        x = c * y - s * gg;
        Rotate(W.U(j), W.U(i), m, c, s);
      }
      rv1[l] = 0;
      rv1[k] = f;
      w[k] = x;
    }
  }
}

void SortAndFixSigns(Work& W, std::vector<double>& w)
{
  const size_t m = W.m, n = W.n;
  std::vector<double> su(m), sv(n);
  size_t inc = 1;
  do {
    inc = inc * 3 + 1;
  } while (inc <= n);
  do {
    inc /= 3;
    for (size_t i = inc; i < n; ++i) {
      const double sw = w[i];
      std::copy_n(W.U(i), m, su.begin());
      std::copy_n(W.V(i), n, sv.begin());
      size_t j = i;
      while (w[j - inc] < sw) {
        w[j] = w[j - inc];
        std::copy_n(W.U(j - inc), m, W.U(j));
        std::copy_n(W.V(j - inc), n, W.V(j));
        j -= inc;
        if (j < inc) break;
      }
      w[j] = sw;
      std::copy_n(su.begin(), m, W.U(j));
      std::copy_n(sv.begin(), n, W.V(j));
    }
  } while (inc > 1);
  for (size_t k = 0; k < n; ++k) {
    double* uk = W.U(k);
    double* vk = W.V(k);
    size_t negative = 0;
    for (size_t i = 0; i < m; ++i) negative += uk[i] < 0;
    for (size_t j = 0; j < n; ++j) negative += vk[j] < 0;
    if (negative > (m + n) / 2) {
      for (size_t i = 0; i < m; ++i) uk[i] = -uk[i];
      for (size_t j = 0; j < n; ++j) vk[j] = -vk[j];
    }
  }
}

// Binary exponent of the largest finite entry magnitude; 0 for a matrix of zeros or
// one that holds no finite value.
int ScaleExponent(const T2DRealArray& A)
{
  double largest = 0;
  for (const auto& row : A)
    for (double v : row)
      if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  if (largest == 0) return 0;
  int exponent = 0;
  std::frexp(largest, &exponent);
  return exponent;
}

}  // namespace

void RealMatrixSVD(T2DRealArray& A, T1DRealVector& w, T2DRealArray& V, bool sort)
{
  RequireRectangular(A, "RealMatrixSVD");
  Work W{A.size(), Cols(A), {}, {}};
  const size_t m = W.m, n = W.n;
  W.u.assign(m * n, 0.0);
  W.v.assign(n * n, 0.0);
  // The sweeps form products of two entries, which overflow above about 1e154 and
  // underflow below about 1e-154: A is scaled by a power of two near its largest
  // entry, which leaves U and V unchanged and scales w exactly.
  const int exponent = ScaleExponent(A);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) W.U(j)[i] = std::ldexp(A[i][j], -exponent);
  std::vector<double> values(n, 0.0);
  if (n > 0) {
    Decompose(W, values);
    if (sort) SortAndFixSigns(W, values);
  }
  for (double& value : values) value = std::ldexp(value, exponent);
  for (size_t i = 0; i < m; ++i)
    for (size_t j = 0; j < n; ++j) A[i][j] = W.U(j)[i];
  T2DRealArray vOut(n, T1DRealVector(n, 0.0));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) vOut[i][j] = W.V(j)[i];
  V = std::move(vOut);
  w = std::move(values);
}

void RealMatrixPseudoInverse(T2DRealArray& A)
{
  T1DRealVector w;
  T2DRealArray V;
  RealMatrixSVD(A, w, V, true);
  const size_t n = w.size();
  // Besides the absolute floor, values below the rounding level of the largest one
  // count as zero: a matrix that is singular in exact arithmetic keeps singular values
  // near 1e-16 * w[0] after rounding, whose reciprocals would swamp the result.
  const double cutoff =
      std::max(1e-16, (w.empty() ? 0.0 : w[0]) * static_cast<double>(std::max(A.size(), n)) *
                          std::numeric_limits<double>::epsilon());
  // V*diag(w+) has its columns scaled; then the product with U^T.
  for (size_t j = 0; j < n; ++j) {
    const double inv = std::fabs(w[j]) < cutoff ? 0.0 : 1.0 / w[j];
    for (size_t i = 0; i < n; ++i) V[i][j] *= inv;
  }
  T2DRealArray ut;
  RealMatrixTranspose(A, ut);
  RealMatrixMultiply(V, ut, A);
}
