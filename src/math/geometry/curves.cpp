/*
 * Provides independent, stateless numeric helpers; those with several results write them through
 * reference parameters, and RadicalInverseFraction rejects bad arguments by throwing.
 */
#include "math/geometry/curves.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

void CubicBezierPoints(vector2 p0, vector2 p1, vector2 p2, vector2 p3, int32_t count,
                       TV2Array& points)
{
  points.assign(std::max(count, 0), vector2{});
  for (int32_t i = 0; i < count; ++i) {
    // A single sample would divide by zero, so it is pinned to t = 0.
    const double t = count > 1 ? double(i) / (count - 1) : 0.0;
    const double s = 1.0 - t;
    const double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    for (int k = 0; k < 2; ++k)
      points[i][k] = static_cast<float>(w0 * p0[k] + w1 * p1[k] + w2 * p2[k] + w3 * p3[k]);
  }
}

double SmoothStep(double edge0, double edge1, double x)
{
  // The edges must differ; with edge0 > edge1 the ramp falls as x grows.
  const double f = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return f * f * (3.0 - 2.0 * f);
}

float FastInvSqrt(float x)
{
  const float half = x * 0.5f;
  // The shift halves the exponent and the subtraction negates it, giving a rough power of -1/2.
  const uint32_t bits = 0x5F3759DFu - (std::bit_cast<uint32_t>(x) >> 1);
  const float y = std::bit_cast<float>(bits);
  return y * (1.5f - half * y * y);
}

double NiceNumber(double x, bool rounding)
{
  if (x <= 0.0) return 0.0;
  // For x = 23, scale is 10 and f is 2.3, giving 20 with rounding and 50 without.
  const double e = std::floor(std::log(x) / std::log(10.0));
  const double scale = std::pow(10.0, e);
  const double f = x / scale;
  double nice;
  if (rounding)
    nice = f < 1.5 ? 1 : (f < 3 ? 2 : (f < 7 ? 5 : 10));
  else
    nice = f <= 1 ? 1 : (f <= 2 ? 2 : (f <= 5 ? 5 : 10));
  return nice * scale;
}

void MinMax3(double a, double b, double c, double& min, double& max)
{
  min = a;
  if (a > b) min = b;
  if (c < min) min = c;
  max = a;
  if (a < b) max = b;
  if (c > max) max = c;
}

void RadicalInverseFraction(int32_t i, int32_t b, int32_t& p, int32_t& q)
{
  if (b < 2) throw std::invalid_argument("RadicalInverseFraction: base below 2");
  if (i < 0) throw std::invalid_argument("RadicalInverseFraction: negative index");
  int64_t num = 0, den = 1;
  // Digits leave i lowest first and enter num highest first: i = 6, b = 2 gives 0/2, 1/4, then
  // 3/8.
  while (i > 0) {
    num = b * num + i % b;
    den = b * den;
    // Checking every round keeps den within 32 bits, so the next 64-bit products cannot overflow.
    if (den > std::numeric_limits<int32_t>::max())
      throw std::overflow_error("RadicalInverseFraction: denominator exceeds the Integer range");
    i /= b;
  }
  const int64_t g = std::gcd(num, den);
  p = static_cast<int32_t>(num / g);
  q = static_cast<int32_t>(den / g);
}
