// Computation of derived points from their references, kind by kind.

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "document/construct/curve_constructions.h"
#include "document/construct/fitted_axes.h"
#include "document/construct/point_constructions.h"
#include "document/derived/der_point.h"
#include "document/elements/tracing_units.h"

namespace {

// The derived points whose computation is running, innermost last. A point read while
// it is on this stack closes a reference cycle.
thread_local std::vector<TDerPoint*> computing;

double DegreesToRadians(double d)
{
  return d * std::numbers::pi / 180;
}

// Null for an empty slot, an element that is not a point, or an invalid point. Asking a derived
// point for its validity computes it first, so this call can recurse through a chain of
// references.
TXRPoint* Usable(TXRayElement* e)
{
  auto* p = dynamic_cast<TXRPoint*>(e);
  return p && p->GetValid() ? p : nullptr;
}

// A count parameter: the stored value / 10 rounded half to even. Raises
// std::out_of_range when that lies outside the 32-bit integer range.
int32_t Count(double stored)
{
  // Stored 25 is 2.5 and gives 2; stored 35 is 3.5 and gives 4.
  const double r = std::nearbyint(stored / 10);
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
  if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
    throw std::out_of_range("A derived point's count parameter is out of range.");
  return static_cast<int32_t>(r);
}

}  // namespace

// A clean point returns at once and a dirty one is computed. A point already being computed has
// been reached again through its own references; it is not entered a second time, which would
// recurse without end, but the cycle is noted and the reader gets what is stored.
void TDerPoint::EnsureComputed()
{
  if (FComputing) {
    // Every point from this one to the innermost reads through the cycle.
    for (auto it = computing.rbegin(); it != computing.rend(); ++it) {
      (*it)->FInCycle = true;
      // Points further out only depend on the cycle and are not marked. With A, B, C on the stack
      // and C reading B, C and B are marked but A is not; A's own construction then meets an
      // invalid B.
      if (*it == this) break;
    }
    return;
  }
  if (FDirty) calcDerived();
}

void TDerPoint::calcDerived()
{
  // Pushes the point for the time of its construction and removes it in the destructor, so the
  // stack and FComputing are also restored when Construct throws, as Count can. FDirty is then
  // still set, and the next read tries again.
  struct TRunning {
    TDerPoint* p;
    explicit TRunning(TDerPoint* point) : p(point)
    {
      p->FComputing = true;
      p->FInCycle = false;
      computing.push_back(p);
    }
    ~TRunning()
    {
      computing.pop_back();
      p->FComputing = false;
    }
  };
  // Invalid from the start, so that a read coming back through a cycle does not take the old
  // result as valid.
  SetValid(false);
  bool ok = false;
  {
    TRunning running(this);
    ok = Construct();
  }
  // Decided after the construction has stored its coordinates: being on a cycle overrides a
  // successful result.
  SetValid(ok && !FInCycle);
  FInCycle = false;
  // Cleared after a failure too, so an invalid point is not constructed again at every read, only
  // once something makes it dirty.
  FDirty = false;
}

// Turns r2 about r1 and leaves z as it was. With a quarter turn, r1 at (10, 10) and r2 at (30,
// 10), the offset (20, 0) becomes (0, 20) and the result is (10, 30).
bool TDerPoint::CalcSweepAngle(TXRPoint* r1, TXRPoint* r2)
{
  if (!r1 || !r2) return false;
  const double theta = DegreesToRadians(aux1 / CoordUnitsPerLengthUnit);
  const double dx = r2->GetX() - r1->GetX(), dy = r2->GetY() - r1->GetY();
  TXRPoint::SetX(r1->GetX() + dx * std::cos(theta) - dy * std::sin(theta));
  TXRPoint::SetY(r1->GetY() + dx * std::sin(theta) + dy * std::cos(theta));
  return true;
}

bool TDerPoint::CalcInterpolation(TXRPoint* r1, TXRPoint* r2)
{
  if (!r1 || !r2) return false;
  // aux2 is in tenths of a percent: 250 gives 0.25, so between x 10 and x 50 the result is 20. The
  // fraction is not clamped; 1500 lands beyond r2.
  const double f = aux2 / 1000;
  TXRPoint::SetX(r1->GetX() + (r2->GetX() - r1->GetX()) * f);
  TXRPoint::SetY(r1->GetY() + (r2->GetY() - r1->GetY()) * f);
  TXRPoint::SetZ(r1->GetZ() + (r2->GetZ() - r1->GetZ()) * f);
  return true;
}

bool TDerPoint::CalcExtension(TXRPoint* r1, TXRPoint* r2, TXRPoint* r3)
{
  double x = 0, y = 0, z = 0;
  const bool ok = OffsetPointAlongLine(aux1, r1, r2, r3, x, y, z);
  Store(x, y, z);
  return ok;
}

bool TDerPoint::CalcPerpendicular(TXRPoint* r1, TXRPoint* r2, TXRPoint* r3)
{
  double x = 0, y = 0, z = 0;
  const bool ok = PerpendicularPointToLine(aux1, r1, r2, r3, x, y, z);
  Store(x, y, z);
  return ok;
}

bool TDerPoint::Store(double x, double y, double z)
{
  // The calls must name the base class, because this class overrides the setters to do nothing.
  TXRPoint::SetX(x);
  TXRPoint::SetY(y);
  TXRPoint::SetZ(z);
  return true;
}

// Runs the one construction that belongs to the kind and reports whether it succeeded; calcDerived
// turns that answer into the validity. Coordinates may be written even when the answer is false.
bool TDerPoint::Construct()
{
  TXRayElement* const r[5] = {points[0], points[1], points[2], points[3], points[4]};
  // The point slots, read (and so computed) only by the kinds that use them.
  auto P = [&](int i) { return Usable(r[i]); };
  // Slots handed to a construction, which tests them itself.
  auto Q = [&](int i) { return dynamic_cast<TXRPoint*>(r[i]); };
  // Filled by reference while the argument of xyz or xy is evaluated, so they hold the result by
  // the time the lambda body stores them.
  double x = 0, y = 0, z = 0, gap = 0;
  // Constructions of all three coordinates; the coordinates are kept even on failure.
  auto xyz = [&](bool ok) {
    Store(x, y, z);
    return ok;
  };
  // The 2D constructions write x and y only; z keeps its value.
  auto xy = [&](bool ok) {
    TXRPoint::SetX(x);
    TXRPoint::SetY(y);
    return ok;
  };
  auto componentwise = [&](auto op) {
    TXRPoint* a = P(0);
    // The second point is read, and so computed, only when the first is usable.
    TXRPoint* b = a ? P(1) : nullptr;
    if (!b) return false;
    TXRPoint::SetX(op(a->GetX(), b->GetX()));
    TXRPoint::SetY(op(a->GetY(), b->GetY()));
    TXRPoint::SetZ(op(a->GetZ(), b->GetZ()));
    return true;
  };
  // The kinds built on an outline need one in slot 1 before anything is read.
  if (GetPointsTypes()[0] == xrDrawingSnake && !r[0]) return false;
  // Meaningful only to the curve kinds that pass it on; ek_Fixed and ek_Interpolation use aux2 as
  // a number.
  const bool reverse = aux2 > 0;
  vector3 v{};
  switch (GetKind()) {
    case ek_Average: return xyz(AverageOfCurvePoints(r[0], x, y, z));
    case ek_BestFitLine:
      return xyz(ProjectOnBestFitLineOfElement(r[0], Q(1), Count(aux1), x, y, z));
    case ek_BestFitPlane:
    case ek_BestFitPlaneNormal: {
      // Both kinds share one fit, and the selector 1 or 2 tells which result is wanted. It arrives
      // in v, in single precision, rather than in x, y, z.
      const bool ok = BestFitPlaneOfElement(r[0], Q(1), GetKind() == ek_BestFitPlane ? 1 : 2, v);
      Store(v[0], v[1], v[2]);
      return ok;
    }
    case ek_Centroid2D: return xy(AreaCentroid2D(r[0], x, y));
    case ek_Extreme:
    case ek_FirstExtreme:
      return xyz(ExtremePointOnCurve(r[0],
                                     {.start = Q(1),
                                      .end = Q(2),
                                      .dirA = Q(3),
                                      .dirB = Q(4),
                                      .angle = aux1,
                                      .reverse = reverse,
                                      .global = GetKind() == ek_Extreme},
                                     x, y, z));
    case ek_SelfExtreme:
    case ek_SelfFirstExtreme:
      return xyz(SelfExtremePointOnCurve(r[0], Q(1), Q(2), aux1, reverse,
                                         GetKind() == ek_SelfExtreme, x, y, z));
    case ek_LowestCurvature:
    case ek_HighestCurvature:
      return xyz(CurvatureExtremeOnCurve(r[0], Q(1), Q(2), reverse,
                                         GetKind() == ek_HighestCurvature, x, y, z));
    case ek_CurveIntersection:
      // Slot 2 is not used by this kind; the points come from slots 1, 3 and 4.
      return xyz(CurveRayIntersection(r[0], Q(1), Q(3), Q(4), aux1, x, y, z));
    case ek_WalkPercent:
    case ek_WalkAbsolute:
      return xyz(
          WalkAlongCurve(r[0], Q(1), Q(2), aux1, reverse, GetKind() == ek_WalkPercent, x, y, z));
    case ek_DecimateCurve:
      return xyz(DecimatedCurvePoint(r[0], Q(1), Q(2), Count(aux1), Count(aux3), reverse, x, y, z));
    case ek_Fixed:
      // The parameters are the coordinates themselves, taken unscaled and without any reference.
      TXRPoint::SetX(aux1);
      TXRPoint::SetY(aux2);
      TXRPoint::SetZ(aux3);
      return true;
    case ek_Midpoint: return xyz(MidpointOfPoints(Q(0), Q(1), x, y, z));
    case ek_Projection: return xyz(ProjectPointOnLine3D(Q(0), Q(1), Q(2), x, y, z));
    case ek_Intersection:
      // gap is an output the call requires; its value does not influence the validity here.
      return xyz(LineIntersection3D(Q(0), Q(1), Q(2), Q(3), false, false, x, y, z, gap));
    case ek_CircleIntersection: return xyz(CircleLineIntersection(Q(0), Q(1), Q(2), Q(3), x, y, z));
    case ek_Extension: return CalcExtension(Q(0), Q(1), Q(2));
    case ek_Perpendicular: return CalcPerpendicular(Q(0), Q(1), Q(2));
    case ek_Circle: return xyz(CircleCenter3Points(Q(0), Q(1), Q(2), x, y, z));
    case ek_AngleBisector: return xy(AngleBisectorPoint2D(Q(0), Q(1), Q(2), Q(3), x, y));
    case ek_Mirror: return xyz(MirrorPointOnLine(Q(0), Q(1), Q(2), x, y, z));
    case ek_CrossProduct:
      return xyz(CrossProductOffset(Q(0), Q(1), Q(2), Q(3), Q(4), aux1, x, y, z));
    case ek_SweepAngle: {
      TXRPoint* a = P(0);
      return CalcSweepAngle(a, a ? P(1) : nullptr);
    }
    case ek_Sum: return componentwise([](double a, double b) { return a + b; });
    case ek_Difference: return componentwise([](double a, double b) { return a - b; });
    case ek_Product: return componentwise([](double a, double b) { return a * b; });
    case ek_Interpolation: {
      TXRPoint* a = P(0);
      return CalcInterpolation(a, a ? P(1) : nullptr);
    }
    case ek_None: break;
  }
  // Reached only for ek_None, as every other kind returns from its case. Without a default label,
  // a compiler can warn when a new kind lacks one.
  return false;
}
