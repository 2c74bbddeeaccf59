/*
 * Implements matrix algebra on flat row-major arrays, where element (i, j) of a 4x4 is at 4*i + j
 * and of a 3x3 at 3*i + j. The vector transforms over 4x4 matrices mostly funnel into Transform4
 * and Project3, and the 4x4 inverse and the handedness test share Det3. Float products and
 * inverses are worked out in double and rounded to float at the end. No state is kept between
 * calls.
 */
#include "math/geometry/matrix_ops.h"

#include <cmath>

#include "math/geometry/vector_ops.h"

namespace {

// Expands along the first row of the matrix with rows (a, b, c), (d, e, f), (g, h, i); the result
// is positive when the rows are right-handed.
double Det3(double a, double b, double c, double d, double e, double f, double g, double h,
            double i)
{
  return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// Computes the row vector times M. V's value_type decides the precision of the result, while the
// sum runs in double even for float vectors.
template <typename V>
V Transform4(const V& v, const TMatrix4d& m)
{
  V r;
  for (int j = 0; j < 4; ++j) {
    double s = 0.0;
    for (int i = 0; i < 4; ++i) s += double(v[i]) * m[4 * i + j];
    r[j] = static_cast<typename V::value_type>(s);
  }
  return r;
}

// x, y, z of (v, w)*M, divided by the image's w when it is neither 0 nor 1.
vectord3 Project3(const vectord3& v, double w, const TMatrix4d& m)
{
  const TVector4d r = Transform4(TVector4d{v[0], v[1], v[2], w}, m);
  // A w of 0 cannot be divided by, which is also the usual case for directions under an affine
  // matrix.
  if (r[3] != 0.0 && r[3] != 1.0) return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
  return {r[0], r[1], r[2]};
}

}  // namespace

using vector_ops_detail::ToD;
using vector_ops_detail::ToS;

TMatrix4d MatrixIdentity4x4D()
{
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

TMatrix3d MatrixIdentity3x3D()
{
  return {1, 0, 0, 0, 1, 0, 0, 0, 1};
}

TMatrix3d MatrixZero3x3D()
{
  return {};
}

TMatrix4f MatrixToSingle4x4D(const TMatrix4d& m)
{
  TMatrix4f r;
  for (int i = 0; i < 16; ++i) r[i] = static_cast<float>(m[i]);
  return r;
}

// The order decides whose axes the shift follows. If M scales by 2, tx = 3 moves the result by 3
// with after = true, but by 6 with false, because M then scales the shift too.
TMatrix4d MatrixTranslate4x4D(const TMatrix4d& m, double tx, double ty, double tz, bool after)
{
  TMatrix4d t = MatrixIdentity4x4D();
  t[12] = tx;
  t[13] = ty;
  t[14] = tz;
  return after ? MatrixMultiply4x4D(m, t) : MatrixMultiply4x4D(t, m);
}

TMatrix4d MatrixRotationAxis4x4D(double angle, double ax, double ay, double az)
{
  const double len = std::sqrt(ax * ax + ay * ay + az * az);
  // This guards the divisions below. Components so small that their squares underflow to 0 also
  // count as a zero axis.
  if (len == 0.0) return MatrixIdentity4x4D();
  const double x = ax / len, y = ay / len, z = az / len;
  const double c = std::cos(angle), s = std::sin(angle), r = 1.0 - c;
  // This is the axis-angle formula laid out for row vectors. A quarter turn about z gives row 0 =
  // (0, 1, 0), so the x axis turns onto the y axis.
  return {x * x * r + c,
          y * x * r + z * s,
          z * x * r - y * s,
          0,
          x * y * r - z * s,
          y * y * r + c,
          z * y * r + x * s,
          0,
          x * z * r + y * s,
          y * z * r - x * s,
          z * z * r + c,
          0,
          0,
          0,
          0,
          1};
}

TMatrix4d MatrixRotate4x4D(const TMatrix4d& m, double angle, double ax, double ay, double az)
{
  if (ax * ax + ay * ay + az * az == 0.0) return m;
  // R stands on the left, so the turn happens in M's local frame, before M itself applies.
  return MatrixMultiply4x4D(MatrixRotationAxis4x4D(angle, ax, ay, az), m);
}

TMatrix4d MatrixTranspose4x4D(const TMatrix4d& m)
{
  TMatrix4d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[4 * i + j] = m[4 * j + i];
  return r;
}

TMatrix4f MatrixTranspose4x4S(const TMatrix4f& m)
{
  TMatrix4f r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[4 * i + j] = m[4 * j + i];
  return r;
}

TMatrix3d MatrixTranspose3x3D(const TMatrix3d& m)
{
  TMatrix3d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = m[3 * j + i];
  return r;
}

TMatrix4d MatrixMultiply4x4D(const TMatrix4d& a, const TMatrix4d& b)
{
  // The product is gathered in a separate matrix, so both arguments may be the same object.
  TMatrix4d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = s;
    }
  return r;
}

TMatrix4f MatrixMultiply4x4S(const TMatrix4f& a, const TMatrix4f& b)
{
  TMatrix4f r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // The double accumulator keeps the four float products from being rounded one by one.
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += double(a[4 * i + k]) * b[4 * k + j];
      r[4 * i + j] = static_cast<float>(s);
    }
  return r;
}

TMatrix3d MatrixMultiply3x3D(const TMatrix3d& a, const TMatrix3d& b)
{
  TMatrix3d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += a[3 * i + k] * b[3 * k + j];
      r[3 * i + j] = s;
    }
  return r;
}

TMatrix4d MatrixInverse4x4D(const TMatrix4d& m)
{
  // cof[i][j] = (-1)^(i+j) * minor(i, j); the inverse is the transposed cofactor
  // matrix over the determinant expanded along row 0.
  double cof[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Collects the nine elements left after striking out row i and column j, in row order, so n
      // ends at 9.
      double s[9];
      int n = 0;
      for (int r = 0; r < 4; ++r) {
        if (r == i) continue;
        for (int c = 0; c < 4; ++c)
          if (c != j) s[n++] = m[4 * r + c];
      }
      const double minor = Det3(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
      cof[i][j] = ((i + j) % 2 == 0) ? minor : -minor;
    }
  const double det = m[0] * cof[0][0] + m[1] * cof[0][1] + m[2] * cof[0][2] + m[3] * cof[0][3];
  TMatrix4d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[4 * i + j] = cof[j][i] / det;
  return r;
}

TMatrix4f MatrixInverse4x4S(const TMatrix4f& m)
{
  TMatrix4d d;
  for (int i = 0; i < 16; ++i) d[i] = m[i];
  return MatrixToSingle4x4D(MatrixInverse4x4D(d));
}

// cRC is the signed cofactor of row R, column C; the return lists them column by column, which
// transposes them. ReorthonormalizeRotationBlock relies on a zero determinant producing non-finite
// values here, since that is how it detects a singular block.
TMatrix3d MatrixInverse3x3D(const TMatrix3d& m)
{
  const double c00 = m[4] * m[8] - m[5] * m[7];
  const double c01 = -(m[3] * m[8] - m[5] * m[6]);
  const double c02 = m[3] * m[7] - m[4] * m[6];
  const double c10 = -(m[1] * m[8] - m[2] * m[7]);
  const double c11 = m[0] * m[8] - m[2] * m[6];
  const double c12 = -(m[0] * m[7] - m[1] * m[6]);
  const double c20 = m[1] * m[5] - m[2] * m[4];
  const double c21 = -(m[0] * m[5] - m[2] * m[3]);
  const double c22 = m[0] * m[4] - m[1] * m[3];
  const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
  return {c00 / det, c10 / det, c20 / det, c01 / det, c11 / det,
          c21 / det, c02 / det, c12 / det, c22 / det};
}

matrixd3x3 MatrixInverseD3x3(const matrixd3x3& m)
{
  return MatrixInverse3x3D(m);
}

bool MatrixIsIdentity4x4D(const TMatrix4d& m)
{
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (m[4 * i + j] != (i == j ? 1.0 : 0.0)) return false;
  return true;
}

bool MatrixKeepsHandedness4x4D(const TMatrix4d& m)
{
  // The negated comparison makes a zero or NaN determinant count as keeping handedness.
  return !(Det3(m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]) < 0.0);
}

TVector4f MatrixTransformVector4S(const TVector4f& v, const TMatrix4d& m)
{
  return Transform4(v, m);
}

TVector4d MatrixTransformVector4D(const TVector4d& v, const TMatrix4d& m)
{
  return Transform4(v, m);
}

TVector4d MatrixProjectVector4D(const TVector4d& v, const TMatrix4d& m)
{
  TVector4d r = Transform4(v, m);
  // The braced list is complete before the assignment, so the three quotients use the old w. An
  // image (2, 4, 6, 2) becomes (1, 2, 3, 1).
  if (r[3] != 0.0 && r[3] != 1.0) r = {r[0] / r[3], r[1] / r[3], r[2] / r[3], 1.0};
  return r;
}

TVector4f MatrixProjectVector4S(const TVector4f& v, const TMatrix4d& m)
{
  TVector4f r = Transform4(v, m);
  // w is tested after rounding to float, so a w of 1 + 1e-9 counts as 1 here, whereas
  // MatrixProjectVector4D would divide by it.
  if (r[3] != 0.0f && r[3] != 1.0f) r = {r[0] / r[3], r[1] / r[3], r[2] / r[3], 1.0f};
  return r;
}

vectord3 MatrixTransformPoint3D(const vectord3& p, const TMatrix4d& m)
{
  return Project3(p, 1.0, m);
}

vector3 MatrixTransformPoint3S(const vector3& p, const TMatrix4d& m)
{
  // The work runs in double and is converted back once, after the division.
  return ToS(Project3(ToD(p), 1.0, m));
}

vectord3 MatrixTransformDirection3D(const vectord3& d, const TMatrix4d& m)
{
  return Project3(d, 0.0, m);
}

vector3 MatrixTransformDirection3S(const vector3& d, const TMatrix4d& m)
{
  return ToS(Project3(ToD(d), 0.0, m));
}

vectord3 MatrixTransformNormal3D(const vectord3& n, const TMatrix4d& m)
{
  vectord3 r;
  for (int j = 0; j < 3; ++j) r[j] = n[0] * m[j] + n[1] * m[4 + j] + n[2] * m[8 + j];
  const double len = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  // Returning the zero vector here avoids 0/0, which would give NaN.
  if (len == 0.0) return r;
  return {r[0] / len, r[1] / len, r[2] / len};
}

vector3 MatrixTransformNormal3S(const vector3& n, const TMatrix4d& m)
{
  return ToS(MatrixTransformNormal3D(ToD(n), m));
}

vectord3 Matrix3x3TransformVector3D(const TMatrix3d& m, const vectord3& v)
{
  vectord3 r;
  for (int j = 0; j < 3; ++j) r[j] = v[0] * m[j] + v[1] * m[3 + j] + v[2] * m[6 + j];
  return r;
}

vector3 Matrix3x3TransformVector3DToS(const TMatrix3d& m, const vectord3& v)
{
  return ToS(Matrix3x3TransformVector3D(m, v));
}

// Takes the dot product of v with the rows of M. When the rows are orthonormal axes, this yields
// v's coordinates along them, and Matrix3x3TransformVector3D maps those coordinates back.
vectord3 Matrix3x3TransposeTransformVector3D(const TMatrix3d& m, const vectord3& v)
{
  vectord3 r;
  for (int i = 0; i < 3; ++i) r[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
  return r;
}

vectord3 Matrix3x3TransposeTransformVector2D(const TMatrix3d& m, const vectord2& v)
{
  return Matrix3x3TransposeTransformVector3D(m, {v[0], v[1], 0.0});
}

vector3 Matrix3x3TransposeTransformVector3S(const TMatrix3s& m, const vector3& v)
{
  vectord3 r;
  // TMatrix3s is indexed by row and column instead of by a flat offset; the products are widened
  // to double first.
  for (int i = 0; i < 3; ++i)
    r[i] = double(m[i][0]) * v[0] + double(m[i][1]) * v[1] + double(m[i][2]) * v[2];
  return ToS(r);
}
