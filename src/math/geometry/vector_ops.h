#pragma once
// Vector arithmetic on the fixed-size types. Operations ending in S take Single
// data (sums and products formed in Double, the stored result rounded to Single),
// those ending in D Double data. Pure functions; any thread may call them. The small
// ones are defined here so that the mesh loops calling them millions of times inline them.

#include <cmath>

#include "framework/vector_types.h"

namespace vector_ops_detail {

inline vectord3 ToD(const vector3& v)
{
  return {v[0], v[1], v[2]};
}

inline vector3 ToS(const vectord3& v)
{
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

inline double Dot(const vectord3& a, const vectord3& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace vector_ops_detail

// True when no coordinate is infinite or NaN.
inline bool VectorFinite3D(const vectord3& v)
{
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Single-precision coordinates widened to double.
inline vectord3 ToDouble(const vector3& v)
{
  return vector_ops_detail::ToD(v);
}

inline vector3 VectorAdd3S(const vector3& a, const vector3& b)
{
  return vector_ops_detail::ToS({double(a[0]) + b[0], double(a[1]) + b[1], double(a[2]) + b[2]});
}

inline vectord3 VectorAdd3D(const vectord3& a, const vectord3& b)
{
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

inline vector3 VectorSub3S(const vector3& a, const vector3& b)
{
  return vector_ops_detail::ToS({double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]});
}

inline vectord3 VectorSub3D(const vectord3& a, const vectord3& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

inline vector3 VectorScale3S(const vector3& v, double f)
{
  return vector_ops_detail::ToS({v[0] * f, v[1] * f, v[2] * f});
}

inline vectord3 VectorScale3D(const vectord3& v, double f)
{
  return {v[0] * f, v[1] * f, v[2] * f};
}

inline double VectorDot3D(const vectord3& a, const vectord3& b)
{
  return vector_ops_detail::Dot(a, b);
}

inline float VectorDot3S(const vector3& a, const vector3& b)
{
  using namespace vector_ops_detail;
  return static_cast<float>(Dot(ToD(a), ToD(b)));
}

inline vectord3 VectorCross3D(const vectord3& a, const vectord3& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

inline vector3 VectorCross3S(const vector3& a, const vector3& b)
{
  using namespace vector_ops_detail;
  return ToS(VectorCross3D(ToD(a), ToD(b)));
}

inline double VectorLength3D(const vectord3& v)
{
  return std::sqrt(vector_ops_detail::Dot(v, v));
}

inline float VectorLength3S(const vector3& v)
{
  return static_cast<float>(VectorLength3D(vector_ops_detail::ToD(v)));
}

inline double VectorDistance3D(const vectord3& a, const vectord3& b)
{
  return VectorLength3D(VectorSub3D(a, b));
}

inline double VectorDistance3S(const vector3& a, const vector3& b)
{
  using namespace vector_ops_detail;
  return VectorDistance3D(ToD(a), ToD(b));
}

inline double VectorDistanceSq3D(const vectord3& a, const vectord3& b)
{
  const vectord3 d = VectorSub3D(a, b);
  return vector_ops_detail::Dot(d, d);
}

// v divided by its length; a length <= 0 is replaced by 1, so the zero vector
// comes back unchanged. The Single variant rounds the length to Single first.
inline vector3 VectorNormalize3S(const vector3& v)
{
  float len = VectorLength3S(v);
  if (len <= 0.0f) len = 1.0f;
  return vector_ops_detail::ToS({v[0] / double(len), v[1] / double(len), v[2] / double(len)});
}

inline vectord3 VectorNormalize3D(const vectord3& v)
{
  double len = VectorLength3D(v);
  if (len <= 0.0) len = 1.0;
  return {v[0] / len, v[1] / len, v[2] / len};
}

inline vectord2 VectorNormalize2D(const vectord2& v)
{
  double len = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  if (len <= 0.0) len = 1.0;
  return {v[0] / len, v[1] / len};
}

TVector4f VectorSub4S(const TVector4f& a, const TVector4f& b);
// x, y, z divided by their length (0 replaced by 1); w set to 1.
TVector4f VectorNormalize4S(const TVector4f& v);

// (p3 - p0).((p1 - p0) x (p2 - p0)) / 6: positive when p3 lies on the side into
// which (p1 - p0) x (p2 - p0) points.
double TetraSignedVolumeS(float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                          float y2, float z2, float x3, float y3, float z3);

// Angle in [0, pi] between a and b; 0 when either has length 0.
float VectorAngle3S(const vector3& a, const vector3& b);
double VectorAngle3D(const vectord3& a, const vectord3& b);

// Spherical interpolation of unit directions; t = 0 gives a, t = 1 gives b.
// Nearly parallel directions (|a.b| > 0.9999999) are blended linearly and normalised.
vectord3 VectorSlerp3D(const vectord3& a, const vectord3& b, double t);
vector3 VectorSlerp3S(const vector3& a, const vector3& b, double t);
