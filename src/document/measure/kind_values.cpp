/*
 * Computes the value text of a measurement kind from inputs the caller has already collected. A
 * reference kind is first mapped to its plain kind, the range tests then tell which family it
 * belongs to, and the matching value function switches on the exact kind. An empty optional means
 * no value, whether the inputs were unusable or the kind belongs to another family. The mapping
 * and the range tests rest on the order of TVarKind, so new kinds must be placed with care.
 */
#include "document/measure/kind_values.h"

#include <cmath>
#include <numbers>

#include "document/calc/measurement_primitives.h"
#include "document/construct/point_constructions.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/element_measures.h"
#include "document/measure/shape_model.h"

namespace {

// The reference kinds must repeat the plain kinds in the same order, since this single distance
// converts all of them.
constexpr int kReferenceOffset = vk_R_Angle_180 - vk_Angle_180;

bool AllUsable(const TKindPoints& p, int n)
{
  for (int i = 0; i < n; ++i)
    if (!UsablePoint(p[static_cast<size_t>(i)])) return false;
  return true;
}

// Callers pass the call that fills t and std::move(t) in one argument list. That works in either
// order of evaluation, because std::move is only a cast and the string is read here, after the
// call has finished.
std::optional<std::string> FromText(bool ok, std::string&& text)
{
  if (!ok) return std::nullopt;
  return std::move(text);
}

double RadiansToDegrees(double r)
{
  return r * 180.0 / std::numbers::pi;
}

std::optional<std::string> CoordinateValue(TXRPoint* p, int axis)
{
  if (!UsablePoint(p)) return std::nullopt;
  // Coordinates are written in their own units, without the division that distances get.
  return ValueToText(axis == 0 ? p->GetX() : axis == 1 ? p->GetY() : p->GetZ());
}

}  // namespace

TVarKind PlainKind(TVarKind kind)
{
  // Everything from vk_R_Angle_180 on is taken as a reference kind, so a plain kind added after it
  // would be shifted by mistake.
  return kind >= vk_R_Angle_180 ? static_cast<TVarKind>(kind - kReferenceOffset) : kind;
}

bool IsPointKind(TVarKind k)
{
  // Like the four tests below, this compares positions in the enum, so a kind inserted inside a
  // range joins that family. A reference kind lies outside the plain ranges and must go through
  // PlainKind first.
  return (k >= vk_Angle_180 && k <= vk_3D_Distance4) ||
         (k >= vk_X_Coordinate && k <= vk_Z_Coordinate);
}

bool IsArithmeticKind(TVarKind k)
{
  return (k >= vk_Sum && k <= vk_Ratio_100) || (k >= vk_Absolute && k <= vk_Square_Root);
}

bool IsRecordKind(TVarKind k)
{
  return k >= vk_Patient_ID && k <= vk_Comments;
}

bool IsOutlineKind(TVarKind k)
{
  return k >= vk_Area && k <= vk_Length;
}

bool IsShapeKind(TVarKind k)
{
  return k >= vk_Centroid_Size && k <= vk_Principal_Component_z;
}

std::optional<std::string> PointKindValue(TVarKind plain, const TKindPoints& p)
{
  std::string t;
  switch (plain) {
    case vk_Angle_180:
    case vk_Angle_360: {
      // The angle comes back as a bare number with no sign of failure, so the points are checked
      // beforehand. The text functions below report failure themselves.
      if (!AllUsable(p, 4)) return std::nullopt;
      double a = RadiansToDegrees(AngleBetweenLines2D(p[0], p[1], p[2], p[3]));
      // An angle of -30 degrees stays -30 for vk_Angle_180 and becomes 330 for vk_Angle_360.
      if (plain == vk_Angle_360 && a < 0) a += 360;
      return ValueToText(a);
    }
    case vk_3D_Angle_180:
    case vk_3D_Angle_90:
      return FromText(AngleBetweenLinesText(p[0], p[1], p[2], p[3], plain == vk_3D_Angle_90, t),
                      std::move(t));
    case vk_3D_AngleSigned:
      return FromText(SignedAngleText3D(p[0], p[1], p[2], p[3], p[4], p[5], t), std::move(t));
    case vk_Distance1:
      // Always tenths of a millimetre, whatever CoordUnitsPerLengthUnit says.
      if (!AllUsable(p, 2)) return std::nullopt;
      return ValueToText(PointDistance3D(p[0], p[1]) / 10);
    case vk_Distance2: return FromText(PointLineDistanceText2D(p[0], p[1], p[2], t), std::move(t));
    case vk_Distance3:
      return FromText(ProjectedDistanceText(p[0], p[1], p[2], p[3], t), std::move(t));
    case vk_Distance4:
      return FromText(LineDistanceDifferenceText2D(p[0], p[1], p[2], p[3], t), std::move(t));
    case vk_3D_Distance2:
      return FromText(PointLineDistanceText3D(p[0], p[1], p[2], t), std::move(t));
    case vk_3D_Distance4:
      return FromText(PerpendicularDistanceText3D(p[0], p[1], p[2], p[3], t), std::move(t));
    case vk_X_Coordinate: return CoordinateValue(p[0], 0);
    case vk_Y_Coordinate: return CoordinateValue(p[0], 1);
    case vk_Z_Coordinate: return CoordinateValue(p[0], 2);
    default: return std::nullopt;
  }
}

std::optional<std::string> ArithmeticValue(TVarKind plain, const std::vector<TOperand>& ops)
{
  // These two kinds count an invalid operand as 0; for the others one invalid operand means no
  // value. With "3" and an invalid operand, vk_Sum_any gives 3 and vk_Sum gives nothing.
  const bool anyKind = plain == vk_Sum_any || plain == vk_Sum4_any;
  std::vector<double> x;
  bool anyValid = false;
  for (const TOperand& op : ops) {
    double v = 0;
    if (op.valid) {
      // A valid operand whose text is not a number ends the calculation even for the two tolerant
      // kinds.
      if (!TryTextToValue(op.text, v)) return std::nullopt;
      anyValid = true;
    } else if (!anyKind) {
      return std::nullopt;
    }
    x.push_back(v);
  }
  // If no operand is valid there is no sum, so a tolerant kind gives nothing instead of 0.
  if (x.empty() || !anyValid) return std::nullopt;
  const double a = x[0];
  // The kinds with one operand use only a, so a missing second operand is harmless to them.
  const double b = x.size() > 1 ? x[1] : 0;
  switch (plain) {
    case vk_Sum:
    case vk_Sum_any: return ValueToText(a + b);
    case vk_Sum4:
    case vk_Sum4_any:
      if (x.size() < 4) return std::nullopt;
      return ValueToText(a + b + x[2] + x[3]);
    case vk_Difference: return ValueToText(a - b);
    case vk_Product: return ValueToText(a * b);
    case vk_Ratio: return ValueToText(a / b);
    case vk_Ratio_100: return ValueToText(a / b * 100);
    case vk_Absolute: return ValueToText(std::fabs(a));
    case vk_Minimum: return ValueToText(a <= b ? a : b);
    case vk_Maximum: return ValueToText(b <= a ? a : b);
    case vk_Square_Root: return ValueToText(std::sqrt(a));
    default: return std::nullopt;
  }
}

std::optional<std::string> OutlineKindValue(TVarKind plain, TXRayElement* outline,
                                            const TKindPoints& p)
{
  std::string t;
  switch (plain) {
    case vk_Area: return FromText(ElementAreaText(outline, t), std::move(t));
    case vk_Length: return FromText(ElementLengthText(outline, t), std::move(t));
    case vk_Area_Semi:
      return FromText(ElementSemiPlaneAreaText(outline, p[1], p[2], p[3], t), std::move(t));
    default: return std::nullopt;
  }
}

std::optional<int> ComponentNumber(double aux1)
{
  const double rounded = std::nearbyint(aux1);
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too. The
  // bound also keeps the cast to int defined.
  if (!(std::fabs(rounded) < 2147483647.0)) return std::nullopt;
  return static_cast<int>(rounded);
}

std::optional<std::string> ShapeKindValue(TVarKind plain, TXRayElement* model, double aux1)
{
  // A null model or an element of another type ends here with no value.
  auto* pca = dynamic_cast<TXRPCA*>(model);
  if (!pca) return std::nullopt;
  std::string t;
  switch (plain) {
    case vk_Centroid_Size: return FromText(pca->CentroidSize(0, t, true), std::move(t));
    case vk_Normalized_Centroid_Size: return FromText(pca->CentroidSize(1, t, true), std::move(t));
    case vk_Procrustes_Distance: return FromText(pca->PCscore(2, 0, t), std::move(t));
    case vk_Principal_Component:
    case vk_Principal_Component_z: {
      // Only the components read aux1: a number no component can have gives no value.
      const std::optional<int> component = ComponentNumber(aux1);
      if (!component) return std::nullopt;
      const int option = plain == vk_Principal_Component ? 3 : 4;
      return FromText(pca->PCscore(option, *component, t), std::move(t));
    }
    default: return std::nullopt;
  }
}
