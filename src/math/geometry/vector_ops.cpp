/*
 * Widens Single input to Double, computes there and rounds once at the end where a Single result
 * is due. Both slerps take the dot product first and use it to choose between a normalised
 * straight blend and the shared arc routine. Nothing normalises the slerp inputs, so callers must
 * pass unit vectors.
 */
#include "math/geometry/vector_ops.h"

#include <cmath>
#include <numbers>

using vector_ops_detail::Dot;
using vector_ops_detail::ToD;
using vector_ops_detail::ToS;

float VectorAngle3S(const vector3& a, const vector3& b)
{
  const double p = VectorLength3D(ToD(a)) * VectorLength3D(ToD(b));
  if (p == 0.0) return 0.0f;
  const double k = Dot(ToD(a), ToD(b)) / p;
  // Rounding can push the quotient just past 1 or -1, where acos would give NaN, so both ends are
  // answered directly.
  if (k >= 1.0) return 0.0f;
  if (k <= -1.0) return std::numbers::pi_v<float>;
  return static_cast<float>(std::acos(k));
}

double VectorAngle3D(const vectord3& a, const vectord3& b)
{
  const double p = VectorLength3D(a) * VectorLength3D(b);
  if (p == 0.0) return 0.0;
  const double k = Dot(a, b) / p;
  if (k >= 1.0) return 0.0;
  if (k <= -1.0) return std::numbers::pi;
  return std::acos(k);
}

namespace {

// The spherical branch shared by both slerps: a rotated towards b by t*theta.
vectord3 SlerpArc(const vectord3& a, const vectord3& b, double d, double t)
{
  const double theta = std::acos(d);
  // Unit part of b perpendicular to a. For a = (1,0,0), b = (0,1,0), t = 0.5, theta is pi/2 and
  // the result is about (0.707, 0.707, 0).
  const vectord3 o = VectorNormalize3D(VectorSub3D(b, VectorScale3D(a, d)));
  return VectorAdd3D(VectorScale3D(a, std::cos(t * theta)), VectorScale3D(o, std::sin(t * theta)));
}

vectord3 Blend(const vectord3& a, const vectord3& b, double t)
{
  return VectorAdd3D(a, VectorScale3D(VectorSub3D(b, a), t));
}

}  // namespace

vectord3 VectorSlerp3D(const vectord3& a, const vectord3& b, double t)
{
  const double d = Dot(a, b);
  // Near |d| = 1 the perpendicular part almost vanishes and its direction would be mostly rounding
  // error.
  if (std::fabs(d) > 0.9999999) return VectorNormalize3D(Blend(a, b, t));
  return SlerpArc(a, b, d, t);
}

vector3 VectorSlerp3S(const vector3& a, const vector3& b, double t)
{
  const vectord3 ad = ToD(a), bd = ToD(b);
  const double d = Dot(ad, bd);
  if (std::fabs(d) > 0.9999999) return VectorNormalize3S(ToS(Blend(ad, bd, t)));
  return ToS(SlerpArc(ad, bd, d, t));
}

TVector4f VectorSub4S(const TVector4f& a, const TVector4f& b)
{
  TVector4f r;
  for (int i = 0; i < 4; ++i) r[i] = static_cast<float>(double(a[i]) - b[i]);
  return r;
}

TVector4f VectorNormalize4S(const TVector4f& v)
{
  // The incoming w counts neither in the length nor in the result: (3, 4, 0, 7) becomes (0.6, 0.8,
  // 0, 1).
  double len = std::sqrt(Dot({v[0], v[1], v[2]}, {v[0], v[1], v[2]}));
  if (len == 0.0) len = 1.0;
  return {static_cast<float>(v[0] / len), static_cast<float>(v[1] / len),
          static_cast<float>(v[2] / len), 1.0f};
}

double TetraSignedVolumeS(float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                          float y2, float z2, float x3, float y3, float z3)
{
  const vectord3 e1{double(x1) - x0, double(y1) - y0, double(z1) - z0};
  const vectord3 e2{double(x2) - x0, double(y2) - y0, double(z2) - z0};
  const vectord3 e3{double(x3) - x0, double(y3) - y0, double(z3) - z0};
  // The origin and the three unit axis points, in x, y, z order, give 1/6; swapping p1 and p2
  // flips the sign.
  return Dot(e3, VectorCross3D(e1, e2)) / 6.0;
}
