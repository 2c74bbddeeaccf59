/*
 * Composes, interpolates and applies rotations held as quaternions, and converts them to and from
 * matrices whose rows are the images of the axes. Turning a vector is two Hamilton products, and
 * the single-precision rotation and the pose functions go through that path. The pose matrix is
 * built from the quaternion's matrix instead, so its scale and translation steps must stay in step
 * with the point transform. Nothing here keeps state.
 */
#include "math/geometry/quaternion_ops.h"

#include <cmath>

#include "math/geometry/vector_ops.h"

TPose PoseIdentity()
{
  return TPose{{0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}};
}

double QuatLength(const quaternion& q)
{
  return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

quaternion QuatNormalize(const quaternion& q)
{
  const double len = QuatLength(q);
  if (len == 0.0) return {0, 0, 0, 1};
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

quaternion QuatConjugate(const quaternion& q)
{
  return {-q.x, -q.y, -q.z, q.w};
}

quaternion QuatNegate(const quaternion& q)
{
  return {-q.x, -q.y, -q.z, -q.w};
}

quaternion QuatAdd(const quaternion& a, const quaternion& b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

// As rotations, a*b applies b first and then a, because a vector is multiplied from the left by
// the quaternion.
quaternion QuatMultiply(const quaternion& a, const quaternion& b)
{
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

namespace {

double Dot4(const quaternion& a, const quaternion& b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

quaternion Scale(const quaternion& q, double f)
{
  return {q.x * f, q.y * f, q.z * f, q.w * f};
}

}  // namespace

double QuatDistance(const quaternion& a, const quaternion& b)
{
  // For unit inputs this is the squared length of a - b, so q and -q, though the same rotation,
  // are 4 apart.
  return 2.0 * (1.0 - Dot4(a, b));
}

quaternion QuatSlerp(const quaternion& a, const quaternion& b, double t)
{
  const double d = Dot4(a, b);
  // Near-parallel inputs are blended linearly: sin(theta) would be close to 0 as a divisor, and a
  // dot product rounded past 1 would make acos return NaN.
  if (std::fabs(d) > 0.9999999)
    return QuatNormalize(QuatAdd(a, Scale(QuatAdd(b, QuatNegate(a)), t)));
  const double theta = std::acos(d);
  const double s = std::sin(theta);
  return QuatNormalize(Scale(
      QuatAdd(Scale(a, std::sin((1.0 - t) * theta)), Scale(b, std::sin(t * theta))), 1.0 / s));
}

quaternion QuatFromMatrix4x4D(const TMatrix4d& m)
{
  constexpr double eps = 1e-8;
  const double m00 = m[0], m01 = m[1], m02 = m[2];
  const double m10 = m[4], m11 = m[5], m12 = m[6];
  const double m20 = m[8], m21 = m[9], m22 = m[10];
  const double t = (m00 + m11 + m22 + 1.0) / 4.0;
  if (t > eps) {
    const double w = std::sqrt(t);
    return {(m12 - m21) / (4 * w), (m20 - m02) / (4 * w), (m01 - m10) / (4 * w), w};
  }
  // Here w is taken as 0, so for a unit q this expression equals x*x. The next case relies on x
  // being 0 too: a half turn about y has the diagonal (-1, 1, -1), giving 0 here and then y = 1.
  double s = -(m11 + m22) / 2.0;
  if (s > eps) {
    const double x = std::sqrt(s);
    return {x, m01 / (2 * x), m02 / (2 * x), 0.0};
  }
  s = (1.0 - m22) / 2.0;
  if (s > eps) {
    const double y = std::sqrt(s);
    return {0.0, y, m12 / (2 * y), 0.0};
  }
  return {0.0, 0.0, 1.0, 0.0};
}

TMatrix3d QuatToMatrix3x3D(const quaternion& q)
{
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  return {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
          2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
          2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
}

TMatrix4d QuatToMatrix4x4D(const quaternion& q)
{
  const TMatrix3d r = QuatToMatrix3x3D(q);
  return {r[0], r[1], r[2], 0, r[3], r[4], r[5], 0, r[6], r[7], r[8], 0, 0, 0, 0, 1};
}

vectord3 QuatRotateVector3D(const vectord3& v, const quaternion& q)
{
  const quaternion r = QuatMultiply(QuatMultiply(q, {v[0], v[1], v[2], 0.0}), QuatConjugate(q));
  return {r.x, r.y, r.z};
}

vector3 VectorRotateAxisAngle3S(const vector3& v, const vector3& axis, float angle)
{
  // Half the angle, since the quaternion acts on both sides of the vector.
  const float s = static_cast<float>(std::sin(angle / 2.0));
  const float c = static_cast<float>(std::cos(angle / 2.0));
  const quaternion r{double(axis[0]) * s, double(axis[1]) * s, double(axis[2]) * s, c};
  const vectord3 p = QuatRotateVector3D({v[0], v[1], v[2]}, r);
  return VectorNormalize3S(
      {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
}

vectord3 PoseTransformPoint3D(const vectord3& v, const TPose& pose, bool noScale)
{
  vectord3 a = v;
  // Scale must come before the turn, as it runs along the pose's own axes: (1, 0, 0) with s = (2,
  // 1, 1), a quarter turn about z and p = (5, 0, 0) gives (2, 0, 0), (0, 2, 0), then (5, 2, 0).
  if (!noScale) a = {v[0] * pose.s[0], v[1] * pose.s[1], v[2] * pose.s[2]};
  const vectord3 r = QuatRotateVector3D(a, pose.q);
  return {r[0] + pose.p[0], r[1] + pose.p[1], r[2] + pose.p[2]};
}

TMatrix4d PoseToMatrix4x4D(const TPose& pose)
{
  TMatrix4d m = QuatToMatrix4x4D(pose.q);
  // Scaling rows, not columns, applies the scale before the rotation. The translation row is
  // filled afterwards and stays unscaled.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) m[4 * i + j] *= pose.s[i];
  m[12] = pose.p[0];
  m[13] = pose.p[1];
  m[14] = pose.p[2];
  m[15] = 1.0;
  return m;
}
