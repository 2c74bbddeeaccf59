/*
 * Stateless angle helpers; the line functions flip the y difference so that angles grow
 * counter-clockwise as seen on the screen.
 */
#include "math/geometry/angles.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

double WrapAngle2Pi(double angle)
{
  // fmod rather than repeated steps of 2*pi: the same result for ordinary angles,
  // and no endless loop for huge ones.
  double r = std::fmod(angle, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  // A tiny negative remainder such as -1e-20 rounds to exactly 2*pi after the addition, which
  // would break the half-open range.
  return r >= kTwoPi ? 0.0 : r;
}

double RadiansToDegrees(double angle)
{
  return angle * 180.0 / std::numbers::pi;
}

double DegreesToRadians(double angle)
{
  return angle * std::numbers::pi / 180.0;
}

int NextPowerOfTwo(int n)
{
  // Subtracting first lets a power of two map to itself: 8 gives 7, then 8, while 5 gives 4, is
  // filled to 7 and becomes 8.
  uint32_t m = static_cast<uint32_t>(n) - 1u;
  m |= m >> 1;
  m |= m >> 2;
  m |= m >> 4;
  m |= m >> 8;
  m |= m >> 16;
  return static_cast<int>(m + 1u);
}

double LineAngleFP(const TFloatPoint& a, const TFloatPoint& b)
{
  if (a.y == b.y) return a.x <= b.x ? 0.0 : std::numbers::pi;
  if (a.x == b.x) return a.y > b.y ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  // atan cannot tell opposite directions apart, so the y order adds the half turn: (0,0) to (-1,1)
  // gives pi/4, then 5*pi/4.
  double h = std::atan((a.y - b.y) / (b.x - a.x));
  if (h < 0) h += std::numbers::pi;
  if (a.y < b.y) h += std::numbers::pi;
  return h;
}

double AngleBetweenLinesFP(const TFloatPoint& p1, const TFloatPoint& p2, const TFloatPoint& p3,
                           const TFloatPoint& p4)
{
  const double a1 = LineAngleFP(p1, p2);
  const double a2 = LineAngleFP(p3, p4);
  double d = a2 <= a1 ? a1 - a2 : a1 - a2 + kTwoPi;
  if (d > std::numbers::pi) d -= kTwoPi;
  return d;
}

void RotateFloatPoints2D(TVd2Array& points, double angle, double cx, double cy)
{
  if (angle == 0.0) return;
  const double c = std::cos(angle), s = std::sin(angle);
  for (vectord2& p : points) {
    const double x = p[0] - cx, y = p[1] - cy;
    p = {x * c - y * s + cx, x * s + y * c + cy};
  }
}
