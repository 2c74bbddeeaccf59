/*
 * Computes distances and angles from landmark coordinates and turns them into the text a variable
 * stores. The text functions first reject unusable points and then degenerate directions, and
 * reach Write only with a finished value, which is why a failure leaves the caller's text alone.
 * The vector work is shared: PerpendicularPart serves both perpendicular distances and SignedAngle
 * both signed angles. Calculations run in double precision.
 */
#include "document/calc/measurement_primitives.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "math/geometry/vector_ops.h"

namespace {

constexpr double kNearZero = 1e-12;

bool NearZero(double x)
{
  return std::fabs(x) <= kNearZero;
}

// c counts as equal to target (1 or -1) by a relative test.
bool SameCosine(double c, double target)
{
  // The scaled term cannot exceed kNearZero, so for a finite c the tolerance works out at 1e-12.
  return std::fabs(c - target) <= std::max(std::min(std::fabs(c), 1.0) * kNearZero, kNearZero);
}

double Degrees(double radians)
{
  return radians * 180.0 / std::numbers::pi;
}

double PerLength(double length)
{
  return length / CoordUnitsPerLengthUnit;
}

// |d x (d x v)| / |d|^2: the part of v perpendicular to d.
double PerpendicularPart(const vectord3& d, const vectord3& v)
{
  // Each cross product with d multiplies the perpendicular part by |d|, hence the division by |d|
  // squared. For d = (2,0,0) and v = (3,4,0) the products are (0,0,8) and (0,-16,0), and 16 / 4 =
  // 4. Callers must rule out a zero d.
  return VectorLength3D(VectorCross3D(d, VectorCross3D(d, v))) / VectorDot3D(d, d);
}

// Signed angle from u to w in degrees, signed along n; false for a degenerate vector.
bool SignedAngle(const vectord3& u, const vectord3& w, vectord3 n, double& angle)
{
  // These are squared lengths, so a vector counts as degenerate at a length of about 1e-6 or less.
  if (NearZero(VectorDot3D(u, u)) || NearZero(VectorDot3D(w, w)) || NearZero(VectorDot3D(n, n)))
    return false;
  n = VectorNormalize3D(n);
  const vectord3 x = VectorCross3D(u, w);
  const double side = VectorDot3D(x, n);
  // Only the side of n on which u x w lies matters: u = (1,0,0), w = (0,1,0) give +90 for n =
  // (0,0,2) and -90 for n = (0,0,-2). A cross product without a component along n gives 0.
  const double sign = side > 0 ? 1.0 : (side < 0 ? -1.0 : 0.0);
  // atan2 takes the unnormalized cross and dot products, since both carry the same factor |u||w|.
  angle = sign * Degrees(std::atan2(VectorLength3D(x), VectorDot3D(u, w)));
  return true;
}

bool Write(double value, std::string& text)
{
  text = ValueToText(value);
  return true;
}

}  // namespace

int NumberOfPointsOfKind(std::span<const std::array<TElementType, 4>> rows, int kind)
{
  // The negative test has to precede the cast, which would turn -1 into a huge index.
  if (kind < 0 || static_cast<size_t>(kind) >= rows.size())
    throw std::out_of_range("Range check error");
  const auto& row = rows[static_cast<size_t>(kind)];
  for (int i = 0; i < 4; ++i)
    if (row[static_cast<size_t>(i)] == xrNone) return i;
  return 4;
}

bool PointLineDistanceText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, std::string& text)
{
  if (!UsablePoint(P1) || !UsablePoint(P2) || !UsablePoint(P3)) return false;
  const vectord3 d = VectorSub3D(PointCoords(P2), PointCoords(P3));
  if (NearZero(VectorDot3D(d, d))) return false;
  return Write(PerLength(PerpendicularPart(d, VectorSub3D(PointCoords(P1), PointCoords(P2)))), text);
}

bool AngleBetweenLinesText(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4, bool acute,
                           std::string& text)
{
  if (!UsablePoint(P1) || !UsablePoint(P2) || !UsablePoint(P3) || !UsablePoint(P4)) return false;
  const vectord3 u = VectorSub3D(PointCoords(P2), PointCoords(P1));
  const vectord3 w = VectorSub3D(PointCoords(P4), PointCoords(P3));
  // One product covers both lines: it vanishes when either has no length, and its square root is
  // |u||w|.
  const double q = VectorDot3D(u, u) * VectorDot3D(w, w);
  if (NearZero(q)) return false;
  const double c = VectorDot3D(u, w) / std::sqrt(q);
  double angle;
  // Rounding can push the cosine of parallel lines slightly past 1 or -1, where acos returns NaN,
  // so values that close are snapped to 0 or pi.
  if (SameCosine(c, 1.0))
    angle = 0;
  else if (SameCosine(c, -1.0))
    angle = std::numbers::pi;
  else
    angle = std::acos(c);
  if (std::isnan(angle)) return false;
  // Lines have no direction in this mode, so 150 degrees becomes 30.
  if (acute && angle > std::numbers::pi / 2) angle = std::numbers::pi - angle;
  return Write(Degrees(angle), text);
}

bool SignedAngleText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4, TXRPoint* A,
                       TXRPoint* C, std::string& text)
{
  for (TXRPoint* p : {P1, P2, P3, P4, A, C})
    if (!UsablePoint(p)) return false;
  double angle;
  if (!SignedAngle(VectorSub3D(PointCoords(P2), PointCoords(P1)), VectorSub3D(PointCoords(P4), PointCoords(P3)),
                   VectorSub3D(PointCoords(C), PointCoords(A)), angle))
    return false;
  return Write(angle, text);
}

bool SignedAngle3S(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                   const vector3& E, const vector3& F, double& angle)
{
  return SignedAngle(VectorSub3D(ToDouble(B), ToDouble(A)), VectorSub3D(ToDouble(D), ToDouble(C)),
                     VectorSub3D(ToDouble(F), ToDouble(E)), angle);
}

bool ProjectedDistanceText(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                           std::string& text)
{
  if (!UsablePoint(P1) || !UsablePoint(P2) || !UsablePoint(P3) || !UsablePoint(P4)) return false;
  const vectord3 d = VectorSub3D(PointCoords(P4), PointCoords(P3));
  const double dd = VectorDot3D(d, d);
  if (dd == 0) return false;
  const vectord3 step = VectorSub3D(PointCoords(P2), PointCoords(P1));
  // Dividing by |d| once makes the result independent of the distance from P3 to P4. For d =
  // (0,2,0) and a step of (3,-5,0) it is -10 / 2 = -5 coordinate units; swapping P3 and P4 flips
  // the sign.
  return Write(PerLength(VectorDot3D(d, step) / std::sqrt(dd)), text);
}

bool PerpendicularDistanceText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                                 std::string& text)
{
  if (!UsablePoint(P1) || !UsablePoint(P2) || !UsablePoint(P3) || !UsablePoint(P4)) return false;
  const vectord3 d = VectorSub3D(PointCoords(P4), PointCoords(P3));
  if (VectorDot3D(d, d) == 0) return false;
  // Only the direction of P3P4 enters, not its position: moving both points by the same offset
  // changes nothing.
  return Write(PerLength(PerpendicularPart(d, VectorSub3D(PointCoords(P1), PointCoords(P2)))), text);
}
