/*
 * Builds rotation matrices for row vectors, so in a product the left factor acts first. The line
 * rotation is the base: it carries the line onto the z axis, turns there and carries it back. The
 * Euler version chains three of these about one centre, and the direction-to-direction version
 * uses a closed formula, falling back on the line rotation for opposite inputs.
 */
#include "math/geometry/rotation_builders.h"

#include <cmath>
#include <numbers>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/orthonormalize.h"
#include "math/geometry/vector_ops.h"

TMatrix4d MatrixRotationAboutLine4x4D(const TVector4f& p1, const TVector4f& p2, double angle,
                                      bool isDirection)
{
  const vectord3 c{p1[0], p1[1], p1[2]};
  vectord3 d{p2[0], p2[1], p2[2]};
  if (!isDirection) d = VectorSub3D(d, c);
  const double len = VectorLength3D(d);
  if (len == 0.0) return MatrixIdentity4x4D();
  d = VectorScale3D(d, 1.0 / len);
  const double v = std::sqrt(d[1] * d[1] + d[2] * d[2]);

  // A moves c to the origin and turns d onto +z: first about x into the xz
  // plane, then about y.
  TMatrix4d rx = MatrixIdentity4x4D();
  // With v = 0 the direction already lies on the x axis, so rx stays the identity and ry alone
  // brings it onto +z.
  if (v != 0.0) {
    rx[5] = d[2] / v;
    rx[6] = d[1] / v;
    rx[9] = -d[1] / v;
    rx[10] = d[2] / v;
  }
  TMatrix4d ry = MatrixIdentity4x4D();
  ry[0] = v;
  ry[2] = d[0];
  ry[8] = -d[0];
  ry[10] = v;
  const TMatrix4d a =
      MatrixMultiply4x4D(MatrixTranslate4x4D(MatrixIdentity4x4D(), -c[0], -c[1], -c[2], true),
                         MatrixMultiply4x4D(rx, ry));
  TMatrix4d rz = MatrixIdentity4x4D();
  rz[0] = std::cos(angle);
  rz[1] = std::sin(angle);
  rz[4] = -std::sin(angle);
  rz[5] = std::cos(angle);
  // The inverse of A: transposed rotation block, translation back to c.
  TMatrix4d b = MatrixIdentity4x4D();
  // The translation row can be c itself because the inverse rotates first and moves last.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[4 * i + j] = a[4 * j + i];
  b[12] = c[0];
  b[13] = c[1];
  b[14] = c[2];
  TMatrix4d r = MatrixMultiply4x4D(MatrixMultiply4x4D(a, rz), b);
  ReorthonormalizeRotationBlock(r);
  return r;
}

TMatrix4d MatrixRotationEulerAbout4x4D(double ax, double ay, double az, double cx, double cy,
                                       double cz)
{
  const TVector4f c{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(cz), 1.0f};
  const TMatrix4d rx = MatrixRotationAboutLine4x4D(c, {1, 0, 0, 1}, ax, true);
  const TMatrix4d ry = MatrixRotationAboutLine4x4D(c, {0, 1, 0, 1}, ay, true);
  const TMatrix4d rz = MatrixRotationAboutLine4x4D(c, {0, 0, 1, 1}, az, true);
  // The axes stay fixed in space and do not turn with the earlier rotations, so the order matters.
  return MatrixMultiply4x4D(MatrixMultiply4x4D(rx, ry), rz);
}

void MatrixRotationBetween4x4D(const vectord3& a, const vectord3& b, TMatrix4d& R)
{
  R = MatrixIdentity4x4D();
  const vectord3 v = VectorCross3D(a, b);
  const double k = VectorDot3D(a, b);
  if (k == 1.0) return;
  if (k == -1.0) {
    // Crossing a with the axis of its smallest component keeps u well away from zero; u need not
    // be unit, as the line rotation normalises it.
    const double x = std::fabs(a[0]), y = std::fabs(a[1]), z = std::fabs(a[2]);
    vectord3 e{0, 0, 1};
    if (x < y && x < z)
      e = {1, 0, 0};
    else if (y <= x && y < z)
      e = {0, 1, 0};
    const vectord3 u = VectorCross3D(a, e);
    R = MatrixRotationAboutLine4x4D(
        {0, 0, 0, 1},
        {static_cast<float>(u[0]), static_cast<float>(u[1]), static_cast<float>(u[2]), 1.0f},
        std::numbers::pi, true);
    return;
  }
  // kk is the matrix for which x*kk = v cross x. For a = (1, 0, 0) and b = (0, 1, 0), k is 0 and
  // the first row of R sums to (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = b.
  const TMatrix4d kk{0, v[2], -v[1], 0, -v[2], 0, v[0], 0, v[1], -v[0], 0, 0, 0, 0, 0, 0};
  const TMatrix4d k2 = MatrixMultiply4x4D(kk, kk);
  for (int i = 0; i < 16; ++i) R[i] += kk[i] + k2[i] / (1.0 + k);
}
