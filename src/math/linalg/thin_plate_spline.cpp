/*
 * Fits and evaluates thin-plate spline mappings between 2D or 3D landmark sets. The landmarks'
 * pairwise kernel values, bordered by an affine part, form one symmetric system whose inverse,
 * multiplied by the target coordinates, gives the coefficients. Warping a point needs those
 * coefficients together with the same source landmarks in the same order. The landmark block of
 * the inverse, with its sign made uniform, is what the bending energy is computed from.
 */
#include "math/linalg/thin_plate_spline.h"

#include <cmath>
#include <limits>

#include "math/linalg/dense_checks.h"
#include "math/linalg/dense_matrix.h"
#include "math/linalg/dense_solve.h"
#include "math/linalg/svd.h"

using linalg_detail::Cols;
using linalg_detail::Require;

double TPSKernel2D(double x1, double y1, double x2, double y2)
{
  const double r2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  // The negated test also catches NaN coordinates. Callers rely on the NaN to recognise coincident
  // points.
  if (!(r2 > 0)) return std::numeric_limits<double>::quiet_NaN();
  // Equals r^2 * ln(r) without a square root: for r = 2, r2 = 4 and 0.5 * 4 * ln(4) = 4 * ln(2),
  // about 2.77.
  return 0.5 * r2 * std::log(r2);
}

double TPSKernel3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
  return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

int32_t TPSInverseMatrix(int32_t d, const T2DRealArray& source, T2DRealArray& L)
{
  Require(d == 2 || d == 3, "TPSInverseMatrix", "dimension not 2 or 3");
  const size_t n = source.size(), dim = static_cast<size_t>(d), size = n + dim + 1;
  for (const auto& p : source)
    Require(p.size() >= dim, "TPSInverseMatrix", "source landmark too short");
  L.assign(size, T1DRealVector(size, 0.0));
  for (size_t i = 0; i + 1 < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const auto& a = source[i];
      const auto& b = source[j];
      const double k = d == 3 ? TPSKernel3D(a[0], a[1], a[2], b[0], b[1], b[2])
                              : TPSKernel2D(a[0], a[1], b[0], b[1]);
      // The 3D kernel is a plain distance and gives 0 for coincident points, not NaN, hence its
      // separate threshold.
      if (std::isnan(k) || (d == 3 && k < 1e-12)) {
        L.clear();
        return -2;
      }
      L[i][j] = L[j][i] = k;
    }
  for (size_t i = 0; i < n; ++i) {
    L[i][n] = L[n][i] = 1.0;
    for (size_t c = 0; c < dim; ++c) L[i][n + 1 + c] = L[n + 1 + c][i] = source[i][c];
  }
  // Inversion works in place, so the fallback needs the untouched system. Collinear 2D or coplanar
  // 3D landmarks make it singular.
  const T2DRealArray copy = L;
  if (!RealMatrixInvert(L)) {
    L = copy;
    RealMatrixPseudoInverse(L);
  }
  return 0;
}

int32_t TPSBuildMatrix(int32_t d, const T2DRealArray& source, const T2DRealArray& target,
                       T2DRealArray& W, T2DRealArray& L)
{
  Require(d == 2 || d == 3, "TPSBuildMatrix", "dimension not 2 or 3");
  const size_t n = source.size(), dim = static_cast<size_t>(d), size = n + dim + 1;
  if (!target.empty()) {
    Require(target.size() == n, "TPSBuildMatrix", "target and source landmark counts differ");
    for (const auto& p : target)
      Require(p.size() >= dim, "TPSBuildMatrix", "target landmark too short");
  }
  T2DRealArray inverse;
  if (TPSInverseMatrix(d, source, inverse) != 0) {
    // On failure W is untouched and L only takes its full size: entries it already held stay, new
    // ones are 0.
    L.resize(size);
    for (auto& row : L) row.resize(size, 0.0);
    return -2;
  }
  L = std::move(inverse);
  if (!target.empty()) {
    // The last d + 1 rows stay 0, which makes the kernel weights sum to zero and be orthogonal to
    // the source coordinates.
    T2DRealArray Y(size, T1DRealVector(dim, 0.0));
    for (size_t i = 0; i < n; ++i)
      for (size_t c = 0; c < dim; ++c) Y[i][c] = target[i][c];
    RealMatrixMultiply(L, Y, W);
  }
  // Cut down only after W is computed, since that product needs the full inverse.
  L.resize(n);
  for (auto& row : L) row.resize(n);
  // The block comes out with opposite signs for the two kernels; this leaves its diagonal
  // non-positive, as TPSBendingEnergy expects.
  if (n > 0 && L[0][0] > 0)
    for (auto& row : L)
      for (double& v : row) v = -v;
  return 0;
}

void TPSWarpPoint(int32_t d, double x, double y, double z, double& xOut, double& yOut, double& zOut,
                  const T2DRealArray& source, const T2DRealArray& W)
{
  Require(d == 2 || d == 3, "TPSWarpPoint", "dimension not 2 or 3");
  const size_t dim = static_cast<size_t>(d);
  Require(W.size() >= dim + 1, "TPSWarpPoint", "coefficients with too few rows");
  // With d = 2 and 7 rows, n = 4: rows 0..3 hold kernel weights, row 4 the constant, rows 5 and 6
  // the factors of x and y.
  const size_t n = W.size() - (dim + 1);
  Require(source.size() >= n, "TPSWarpPoint", "fewer source landmarks than kernel weights");
  for (const auto& row : W)
    Require(row.size() >= dim, "TPSWarpPoint", "coefficients with too few columns");
  for (size_t i = 0; i < n; ++i)
    Require(source[i].size() >= dim, "TPSWarpPoint", "source landmark too short");
  if (d == 2) {
    double out[2];
    for (int c = 0; c < 2; ++c) out[c] = W[n][c] + W[n + 1][c] * x + W[n + 2][c] * y;
    for (size_t i = 0; i < n; ++i) {
      const double u = TPSKernel2D(x, y, source[i][0], source[i][1]);
      // The point lies on a landmark, where r^2 * ln(r) tends to 0, so the term adds nothing.
      if (std::isnan(u)) continue;
      out[0] += W[i][0] * u;
      out[1] += W[i][1] * u;
    }
    // zOut is left unwritten in 2D.
    xOut = out[0];
    yOut = out[1];
    return;
  }
  double out[3];
  for (int c = 0; c < 3; ++c)
    out[c] = W[n][c] + W[n + 1][c] * x + W[n + 2][c] * y + W[n + 3][c] * z;
  for (size_t i = 0; i < n; ++i) {
    const double u = TPSKernel3D(x, y, z, source[i][0], source[i][1], source[i][2]);
    for (int c = 0; c < 3; ++c) out[c] += W[i][c] * u;
  }
  xOut = out[0];
  yOut = out[1];
  zOut = out[2];
}

double TPSBendingEnergy(const T2DRealArray& X, const T2DRealArray& B)
{
  const size_t n = X.size();
  Require(B.size() == n, "TPSBendingEnergy", "configuration and matrix sizes differ");
  const size_t cols = Cols(X) >= 3 ? 3 : 2;
  double e = 0;
  for (size_t c = 0; c < cols; ++c) {
    T2DRealArray column(n, T1DRealVector(1));
    for (size_t i = 0; i < n; ++i) {
      Require(X[i].size() >= cols, "TPSBendingEnergy", "landmark too short");
      column[i][0] = X[i][c];
    }
    T2DRealArray bx, xt, q;
    RealMatrixMultiply(B, column, bx);
    RealMatrixTranspose(column, xt);
    RealMatrixMultiply(xt, bx, q);
    // Subtracting x^T B x turns the non-positive form into a non-negative energy, summed over the
    // coordinates.
    e -= q.empty() ? 0.0 : q[0][0];
  }
  return e;
}
