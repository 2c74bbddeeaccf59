/*
 * Splits an affine transform into translation, x-y-z angles and scale, and builds it back.
 * MatrixDecompose4x4D and MatrixCompose4x4D are the two halves; the scale deltas decompose M,
 * change the scale and recompose a target N. Their result is inverse(M)*N, so that M*D = N, and M
 * must therefore be invertible. The position delta is a plain translation and needs no inverse.
 */
#include "math/geometry/matrix_decompose.h"

#include <algorithm>
#include <cmath>

#include "math/geometry/matrix_ops.h"
#include "math/geometry/orthonormalize.h"
#include "math/geometry/quaternion_ops.h"
#include "math/geometry/rotation_builders.h"
#include "math/geometry/vector_ops.h"

TMatrixComponents MatrixDecompose4x4D(const TMatrix4d& matrix)
{
  TMatrixComponents c;
  c.scale = {0.0, 0.0, 0.0};
  // No division by a zero w is possible, so the zeroed components go back, scale included.
  if (matrix[15] == 0.0) return c;
  TMatrix4d m = matrix;
  if (m[15] != 1.0)
    for (double& v : m) v /= matrix[15];
  c.translation = {m[12], m[13], m[14]};
  vectord3 r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = {m[4 * i], m[4 * i + 1], m[4 * i + 2]};
    c.scale[i] = VectorLength3D(r[i]);
    r[i] = VectorNormalize3D(r[i]);
  }
  const double h = VectorDot3D(r[0], VectorCross3D(r[1], r[2]));
  if (h < 0.0) {
    // A mirror: carry it in the sign of scale.x so the rows left form a rotation.
    c.scale[0] = -c.scale[0];
    r[0] = VectorScale3D(r[0], -1.0);
  }
  // Row 0 of Rx*Ry*Rz ends in -sin(y), so y lies in [-pi/2, pi/2]. Rounding can leave a value just
  // above 1 there, for which asin would return NaN, hence the clamp.
  c.angles[1] = std::asin(std::clamp(-r[0][2], -1.0, 1.0));
  // The sum is cos(y)^2. For x = 30, y = 90, z = 10 degrees it is about 0 and the result is x =
  // 20, z = 0, the same rotation.
  if (r[1][2] * r[1][2] + r[2][2] * r[2][2] < 1e-24) {
    // cos(angles.y) is 0: rows 1 and 2 hold only the difference of the x and z
    // turns, and the general formulas would read it from rounding noise.
    c.angles[0] = std::atan2(-r[2][1], r[1][1]);
    c.angles[2] = 0.0;
  } else {
    c.angles[0] = std::atan2(r[1][2], r[2][2]);
    c.angles[2] = std::atan2(r[0][1], r[0][0]);
  }
  return c;
}

TMatrix4d MatrixRotationFromAngles4x4D(const TMatrixComponents& c)
{
  TMatrix4d r = MatrixMultiply4x4D(MatrixMultiply4x4D(MatrixRotationAxis4x4D(c.angles[0], 1, 0, 0),
                                                      MatrixRotationAxis4x4D(c.angles[1], 0, 1, 0)),
                                   MatrixRotationAxis4x4D(c.angles[2], 0, 0, 1));
  ReorthonormalizeRotationBlock(r);
  return r;
}

TMatrix4d MatrixCompose4x4D(const TMatrixComponents& c)
{
  TMatrix4d m = MatrixRotationFromAngles4x4D(c);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) m[4 * i + j] *= c.scale[i];
  m[12] = c.translation[0];
  m[13] = c.translation[1];
  m[14] = c.translation[2];
  m[15] = 1.0;
  return m;
}

TPose PoseOfMatrix4x4D(const TMatrix4d& m)
{
  TMatrixComponents parts = MatrixDecompose4x4D(m);
  TPose pose;
  pose.p = parts.translation;
  pose.s = parts.scale;
  // pose.s already has the scale, so unit scale here leaves a pure rotation for the quaternion.
  parts.scale = {1, 1, 1};
  pose.q = QuatFromMatrix4x4D(MatrixCompose4x4D(parts));
  return pose;
}

TMatrix4d MatrixSetPositionDelta4x4D(const TMatrix4d& m, float x, float y, float z)
{
  TMatrix4d d = MatrixIdentity4x4D();
  d[12] = x - m[12];
  d[13] = y - m[13];
  d[14] = z - m[14];
  return d;
}

TMatrix4d MatrixSetRotationDelta4x4D(const TMatrix4d& m, double ax, double ay, double az)
{
  const TMatrixComponents c = MatrixDecompose4x4D(m);
  TMatrix4d s = MatrixIdentity4x4D();
  s[0] = c.scale[0];
  s[5] = c.scale[1];
  s[10] = c.scale[2];
  // M*inverse(M) cancels and leaves S*R; the translation appended last then restores M's position
  // unrotated.
  const TMatrix4d d = MatrixMultiply4x4D(MatrixMultiply4x4D(MatrixInverse4x4D(m), s),
                                         MatrixRotationEulerAbout4x4D(ax, ay, az, 0, 0, 0));
  return MatrixTranslate4x4D(d, m[12], m[13], m[14], true);
}

TMatrix4d MatrixSetScaleDelta4x4D(const TMatrix4d& m, double sx, double sy, double sz)
{
  // A zero factor would make M*D singular, and a later delta could not invert it.
  if (sx == 0.0 || sy == 0.0 || sz == 0.0) return MatrixIdentity4x4D();
  TMatrixComponents c = MatrixDecompose4x4D(m);
  c.scale = {sx, sy, sz};
  return MatrixMultiply4x4D(MatrixInverse4x4D(m), MatrixCompose4x4D(c));
}

TMatrix4d MatrixScaleAboutPointDelta4x4D(const TMatrix4d& m, float sx, float sy, float sz, float px,
                                         float py, float pz)
{
  TMatrixComponents c = MatrixDecompose4x4D(m);
  c.scale = {c.scale[0] * sx, c.scale[1] * sy, c.scale[2] * sz};
  TMatrix4d n = MatrixCompose4x4D(c);
  // Along x, with scale 1, translation 10, point 2 and factor 3: a = 12, b = 16, so n moves by -4
  // and the point lands on 12 again.
  const TVector4f a = MatrixProjectVector4S({px, py, pz, 1.0f}, m);
  const TVector4f b = MatrixProjectVector4S({px, py, pz, 1.0f}, n);
  n = MatrixTranslate4x4D(n, double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2], true);
  return MatrixMultiply4x4D(MatrixInverse4x4D(m), n);
}
