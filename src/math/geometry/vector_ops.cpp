#include "math/geometry/vector_ops.h"

#include <cmath>
#include <numbers>

namespace {

vectord3 ToD(const vector3& v)
{
  return {v[0], v[1], v[2]};
}

vector3 ToS(const vectord3& v)
{
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

vector3 VectorAdd3S(const vector3& a, const vector3& b)
{
  return ToS({double(a[0]) + b[0], double(a[1]) + b[1], double(a[2]) + b[2]});
}

vectord3 VectorAdd3D(const vectord3& a, const vectord3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

vector3 VectorSub3S(const vector3& a, const vector3& b)
{
  return ToS({double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]});
}

vectord3 VectorSub3D(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vector3 VectorScale3S(const vector3& v, double f)
{
  return ToS({v[0] * f, v[1] * f, v[2] * f});
}

vectord3 VectorScale3D(const vectord3& v, double f)
{
  return {v[0] * f, v[1] * f, v[2] * f};
}

float VectorDot3S(const vector3& a, const vector3& b)
{
  return static_cast<float>(Dot(ToD(a), ToD(b)));
}

double VectorDot3D(const vectord3& a, const vectord3& b)
{
  return Dot(a, b);
}

vector3 VectorCross3S(const vector3& a, const vector3& b)
{
  return ToS(VectorCross3D(ToD(a), ToD(b)));
}

vectord3 VectorCross3D(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float VectorLength3S(const vector3& v)
{
  return static_cast<float>(std::sqrt(Dot(ToD(v), ToD(v))));
}

double VectorLength3D(const vectord3& v)
{
  return std::sqrt(Dot(v, v));
}

double VectorDistance3S(const vector3& a, const vector3& b)
{
  return VectorLength3D(VectorSub3D(ToD(a), ToD(b)));
}

double VectorDistance3D(const vectord3& a, const vectord3& b)
{
  return VectorLength3D(VectorSub3D(a, b));
}

double VectorDistanceSq3D(const vectord3& a, const vectord3& b)
{
  const vectord3 d = VectorSub3D(a, b);
  return Dot(d, d);
}

vector3 VectorNormalize3S(const vector3& v)
{
  float len = VectorLength3S(v);
  if (len <= 0.0f) len = 1.0f;
  return ToS({v[0] / double(len), v[1] / double(len), v[2] / double(len)});
}

vectord3 VectorNormalize3D(const vectord3& v)
{
  double len = VectorLength3D(v);
  if (len <= 0.0) len = 1.0;
  return {v[0] / len, v[1] / len, v[2] / len};
}

vectord2 VectorNormalize2D(const vectord2& v)
{
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (len <= 0.0) len = 1.0;
  return {v[0] / len, v[1] / len};
}

float VectorAngle3S(const vector3& a, const vector3& b)
{
  const double p = VectorLength3D(ToD(a)) * VectorLength3D(ToD(b));
  if (p == 0.0) return 0.0f;
  const double k = Dot(ToD(a), ToD(b)) / p;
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
