/*
 * Solves the symmetric eigenproblem directly: the matrix is scaled, its eigenvalues come from a
 * cosine formula, and the eigenvectors are built one from another. The best separated eigenvalue
 * gets its vector first, the middle one is solved in the plane perpendicular to that, and a cross
 * product supplies the third. The helpers depend on this order, since the second needs the unit
 * result of the first.
 */
#include "math/geometry/sym_eigen3.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/vector_ops.h"

namespace {

// A*v with A symmetric, read from its upper triangle.
vectord3 SymTimes(const TMatrix3d& a, const vectord3& v)
{
  return {a[0] * v[0] + a[1] * v[1] + a[2] * v[2], a[1] * v[0] + a[4] * v[1] + a[5] * v[2],
          a[2] * v[0] + a[5] * v[1] + a[8] * v[2]};
}

}  // namespace

// An eigenvector is perpendicular to every row of A - lambda*I, so the cross product of two
// independent rows gives it. The longest of the three products is taken because nearly parallel
// rows lose accuracy. Lambda must be simple, as a repeated one leaves no two independent rows.
void SymEigen3x3Vector0(const TMatrix3d& a, double lambda, vectord3& v)
{
  const vectord3 r0{a[0] - lambda, a[1], a[2]};
  const vectord3 r1{a[1], a[4] - lambda, a[5]};
  const vectord3 r2{a[2], a[5], a[8] - lambda};
  const vectord3 c01 = VectorCross3D(r0, r1), c02 = VectorCross3D(r0, r2),
                 c12 = VectorCross3D(r1, r2);
  const double d0 = VectorDot3D(c01, c01), d1 = VectorDot3D(c02, c02), d2 = VectorDot3D(c12, c12);
  if (d2 > std::max(d0, d1))
    v = VectorScale3D(c12, 1.0 / std::sqrt(d2));
  else if (d1 > d0)
    v = VectorScale3D(c02, 1.0 / std::sqrt(d1));
  else
    v = VectorScale3D(c01, 1.0 / std::sqrt(d0));
}

void SymEigen3x3Vector1(const TMatrix3d& a, const vectord3& w, double lambda, vectord3& v)
{
  vectord3 u;
  // Dropping the smaller of w[0] and w[1] keeps the squared divisor at 1/2 or more for a unit w.
  if (std::fabs(w[0]) > std::fabs(w[1]))
    u = VectorScale3D({-w[2], 0.0, w[0]}, 1.0 / std::sqrt(w[0] * w[0] + w[2] * w[2]));
  else
    u = VectorScale3D({0.0, w[2], -w[1]}, 1.0 / std::sqrt(w[1] * w[1] + w[2] * w[2]));
  const vectord3 vv = VectorCross3D(w, u);
  const vectord3 au = SymTimes(a, u), av = SymTimes(a, vv);
  double m00 = VectorDot3D(u, au) - lambda;
  double m01 = VectorDot3D(u, av);
  double m11 = VectorDot3D(vv, av) - lambda;
  // (m01, -m00) or (m11, -m01) spans the null space of the 2x2 restriction;
  // the larger row is used and normalised without overflow.
  if (std::fabs(m00) >= std::fabs(m11)) {
    // The whole 2x2 restriction is zero here, so any vector perpendicular to w is an eigenvector
    // and u will do.
    if (std::max(std::fabs(m00), std::fabs(m01)) == 0.0) {
      v = u;
      return;
    }
    // Dividing by the larger entry keeps the ratio within 1. With m00 = 4 and m01 = 3 the ratio is
    // 0.75, and v = 0.6 u - 0.8 vv.
    if (std::fabs(m00) >= std::fabs(m01)) {
      m01 /= m00;
      m00 = 1.0 / std::sqrt(1.0 + m01 * m01);
      m01 *= m00;
    } else {
      m00 /= m01;
      m01 = 1.0 / std::sqrt(1.0 + m00 * m00);
      m00 *= m01;
    }
    v = VectorSub3D(VectorScale3D(u, m01), VectorScale3D(vv, m00));
  } else {
    if (std::max(std::fabs(m11), std::fabs(m01)) == 0.0) {
      v = u;
      return;
    }
    if (std::fabs(m11) >= std::fabs(m01)) {
      m01 /= m11;
      m11 = 1.0 / std::sqrt(1.0 + m01 * m01);
      m01 *= m11;
    } else {
      m11 /= m01;
      m01 = 1.0 / std::sqrt(1.0 + m11 * m11);
      m11 *= m01;
    }
    v = VectorSub3D(VectorScale3D(u, m11), VectorScale3D(vv, m01));
  }
}

void SymmetricEigen3x3(const TMatrix3d& A, T3Vectors& evecs, vectord3& evals)
{
  const double m = std::max({std::fabs(A[0]), std::fabs(A[1]), std::fabs(A[2]), std::fabs(A[4]),
                             std::fabs(A[5]), std::fabs(A[8])});
  evecs = {vectord3{1, 0, 0}, vectord3{0, 1, 0}, vectord3{0, 0, 1}};
  if (m == 0.0) {
    evals = {0, 0, 0};
    return;
  }
  // The lower triangle stays 0, so later steps must read only the upper one.
  TMatrix3d a{};
  for (int idx : {0, 1, 2, 4, 5, 8}) a[idx] = A[idx] / m;
  const double a00 = a[0], a01 = a[1], a02 = a[2], a11 = a[4], a12 = a[5], a22 = a[8];
  const double n = a01 * a01 + a02 * a02 + a12 * a12;
  // This exit also keeps p above zero for the division by its cube below.
  if (n <= 1e-10) {
    evals = {a00 * m, a11 * m, a22 * m};
    return;
  }
  const double q = (a00 + a11 + a22) / 3.0;
  const double b00 = a00 - q, b11 = a11 - q, b22 = a22 - q;
  const double p = std::sqrt((b00 * b00 + b11 * b11 + b22 * b22 + 2.0 * n) / 6.0);
  const double c00 = b11 * b22 - a12 * a12;
  const double c01 = a01 * b22 - a12 * a02;
  const double c02 = a01 * a12 - b11 * a02;
  // Rounding can carry this half determinant past 1 in magnitude, where acos gives NaN. With a
  // zero diagonal and ones elsewhere, q = 0, p = 1 and h = 1, so the eigenvalues are -1, -1 and 2.
  const double h = std::clamp((b00 * c00 - a01 * c01 + a02 * c02) / (p * p * p) * 0.5, -1.0, 1.0);
  const double phi = std::acos(h) / 3.0;
  const double beta2 = 2.0 * std::cos(phi);
  const double beta0 = 2.0 * std::cos(phi + 2.0943951023931957);
  const double beta1 = -(beta0 + beta2);
  const double e0 = q + p * beta0, e1 = q + p * beta1, e2 = q + p * beta2;
  // The sign of h tells which end of the spectrum lies farther from the middle eigenvalue; that
  // end is never the repeated one.
  if (h >= 0.0) {
    SymEigen3x3Vector0(a, e2, evecs[2]);
    SymEigen3x3Vector1(a, evecs[2], e1, evecs[1]);
    evecs[0] = VectorCross3D(evecs[1], evecs[2]);
  } else {
    SymEigen3x3Vector0(a, e0, evecs[0]);
    SymEigen3x3Vector1(a, evecs[0], e1, evecs[1]);
    evecs[2] = VectorCross3D(evecs[0], evecs[1]);
  }
  evals = {e0 * m, e1 * m, e2 * m};
}
