/*
 * Stores a point's coordinates with a validity flag for each, which the setters raise.
 * Conversions, rotation and copying go through the virtual getters and setters, so a subclass that
 * computes its coordinates is served by the same code.
 */
#include "document/elements/xray_point.h"

#include <cmath>
#include <exception>
#include <limits>

std::unique_ptr<TXRPoint> TXRPoint::Build(double x, double y)
{
  auto p = std::make_unique<TXRPoint>();
  p->SetXYZ(x, y, 0);
  return p;
}

std::unique_ptr<TXRPoint> TXRPoint::Build3D(double x, double y, double z)
{
  auto p = std::make_unique<TXRPoint>();
  p->SetXYZ(x, y, z);
  return p;
}

double TXRPoint::GetX()
{
  return Fx;
}
double TXRPoint::GetY()
{
  return Fy;
}
double TXRPoint::GetZ()
{
  return Fz;
}

void TXRPoint::SetX(double value)
{
  Fx = value;
  FvalidX = true;
}

void TXRPoint::SetY(double value)
{
  Fy = value;
  FvalidY = true;
}

void TXRPoint::SetZ(double value)
{
  Fz = value;
  FvalidZ = true;
}

bool TXRPoint::GetValid()
{
  return FvalidX && FvalidY && FvalidZ;
}

void TXRPoint::SetValid(bool value)
{
  FvalidX = FvalidY = FvalidZ = value;
}

void TXRPoint::SetXY(double newX, double newY)
{
  SetX(newX);
  SetY(newY);
}

void TXRPoint::SetXYZ(double newX, double newY, double newZ)
{
  SetX(newX);
  SetY(newY);
  SetZ(newZ);
}

TScreenPoint TXRPoint::AsTPoint()
{
  double rx = 0, ry = 0;
  try {
    rx = std::nearbyint(GetX());
    ry = std::nearbyint(GetY());
  } catch (const std::exception&) {
    return {};
  }
  // Both int32_t limits are exact in a double, so the comparison is exact too.
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  // Written as a negated range test because comparisons with NaN are false; a NaN coordinate thus
  // ends at (0, 0) instead of in an undefined cast.
  if (!(rx >= lo && rx <= hi && ry >= lo && ry <= hi)) return {};
  return {static_cast<int32_t>(rx), static_cast<int32_t>(ry)};
}

TFloatPoint TXRPoint::AsFloatPoint()
{
  try {
    return {GetX(), GetY()};
  } catch (const std::exception&) {
    return {0, 0};
  }
}

void TXRPoint::Rotate(double theta, TFloatPoint rotationPt)
{
  if (!GetValid()) return;
  const double c = std::cos(theta), s = std::sin(theta);
  // Both offsets are taken before SetX, as each new coordinate needs both old ones. A quarter turn
  // takes (1, 0) about the origin to (0, 1).
  const double dx = GetX() - rotationPt.x, dy = GetY() - rotationPt.y;
  SetX(dx * c - dy * s + rotationPt.x);
  SetY(dx * s + dy * c + rotationPt.y);
}

void TXRPoint::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRPoint*>(aElem);
  if (!src) return;
  SetXYZ(src->GetX(), src->GetY(), src->GetZ());
  // Must follow SetXYZ, which raises all three flags.
  SetValid(src->GetValid());
}
