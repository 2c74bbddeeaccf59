/*
 * Supplies small 4x4 matrix operations on arrays of 16 numbers stored row by row, element (row,
 * column) at 4 * row + column. Points are row vectors, so translation sits in elements 12 to 14
 * and products read left to right in order of application.
 */
#include "document/patient/matrix_helpers.h"

#include <cmath>
#include <utility>

namespace patient_matrix {

TMatrix4d Identity()
{
  TMatrix4d m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

TMatrix4d Multiply(const TMatrix4d& a, const TMatrix4d& b)
{
  TMatrix4d r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = s;
    }
  return r;
}

TVector4d Project(const TVector4d& v, const TMatrix4d& m)
{
  TVector4d r{};
  for (int j = 0; j < 4; ++j)
    r[j] = v[0] * m[j] + v[1] * m[4 + j] + v[2] * m[8 + j] + v[3] * m[12 + j];
  // With w = 0 there is no finite point to divide out, so the vector is returned as it is.
  if (r[3] != 0.0 && r[3] != 1.0) {
    r[0] /= r[3];
    r[1] /= r[3];
    r[2] /= r[3];
    r[3] = 1.0;
  }
  return r;
}

TMatrix4d RotationEulerAbout(double ax, double ay, double az, double cx, double cy, double cz)
{
  // Row-vector rotations: a point p maps to p*R.
  auto rx = Identity(), ry = Identity(), rz = Identity();
  // A quarter turn about x takes (0, 1, 0) to (0, 0, 1).
  rx[5] = std::cos(ax); rx[6] = std::sin(ax); rx[9] = -std::sin(ax); rx[10] = std::cos(ax);
  ry[0] = std::cos(ay); ry[2] = -std::sin(ay); ry[8] = std::sin(ay); ry[10] = std::cos(ay);
  rz[0] = std::cos(az); rz[1] = std::sin(az); rz[4] = -std::sin(az); rz[5] = std::cos(az);
  auto toOrigin = Identity(), back = Identity();
  toOrigin[12] = -cx; toOrigin[13] = -cy; toOrigin[14] = -cz;
  back[12] = cx; back[13] = cy; back[14] = cz;
  // The centre is moved to the origin first and back last, so it stays fixed under the rotation.
  return Multiply(Multiply(Multiply(Multiply(toOrigin, rx), ry), rz), back);
}

TMatrix4d Inverse(const TMatrix4d& m)
{
  // Each row operation is applied to both matrices; once a has become the identity, inv holds the
  // inverse.
  TMatrix4d a = m, inv = Identity();
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[4 * r + col]) > std::fabs(a[4 * pivot + col])) pivot = r;
    // Only an exact zero counts as singular. The identity is also a valid inverse, so a caller
    // cannot tell the two cases apart from the result.
    if (a[4 * pivot + col] == 0.0) return Identity();
    for (int k = 0; k < 4; ++k) {
      std::swap(a[4 * col + k], a[4 * pivot + k]);
      std::swap(inv[4 * col + k], inv[4 * pivot + k]);
    }
    // The pivot is copied because the loop overwrites it at k = col; f below is copied for the
    // same reason.
    const double d = a[4 * col + col];
    for (int k = 0; k < 4; ++k) {
      a[4 * col + k] /= d;
      inv[4 * col + k] /= d;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[4 * r + col];
      for (int k = 0; k < 4; ++k) {
        a[4 * r + k] -= f * a[4 * col + k];
        inv[4 * r + k] -= f * inv[4 * col + k];
      }
    }
  }
  return inv;
}

}  // namespace patient_matrix
