/*
 * Holds the fixed table that describes each kind of derived point: its key in the template files,
 * its caption, the element types its slots take and the captions of its parameters. Reading a
 * template turns a stored name into a row number through a search of the table, and writing takes
 * the stored name from the row. Captions and parameter captions are separate translatable strings
 * which the rows point to, so their text can change while the file keys stay the same. The table
 * is constant and shared by all derived points, and its row order is part of its contract.
 */
#include "document/derived/der_point_kinds.h"

#include "framework/translation/resource_string.h"

namespace {

// One-letter names keep the slot lists of the table readable: P stands for xrAllPoints, O for
// xrDrawingSnake, and N for xrNone, a slot the kind doesn't use.
constexpr TElementType P = xrAllPoints;
constexpr TElementType O = xrDrawingSnake;
constexpr TElementType N = xrNone;

// These captions are for display only and may differ from the stored names: ek_SweepAngle shows
// "Sweep Angle (2D)" but is stored as "Sweep Angle", and ek_Mirror shows "Mirror on Line" but is
// stored as "Mirror". Rewording a caption leaves existing templates readable; rewording a stored
// name doesn't.
const ResourceString SFixed{"der_point_kinds.SFixed", "Fixed"};
const ResourceString SMidpoint{"der_point_kinds.SMidpoint", "Midpoint"};
const ResourceString SProjection{"der_point_kinds.SProjection", "Projection"};
const ResourceString SIntersection{"der_point_kinds.SIntersection", "Intersection"};
const ResourceString SSweepAngle{"der_point_kinds.SSweepAngle", "Sweep Angle (2D)"};
const ResourceString SCircleIntersection{"der_point_kinds.SCircleIntersection",
                                         "Circle/Sphere Intersection"};
const ResourceString SExtension{"der_point_kinds.SExtension", "Extension"};
const ResourceString SPerpendicular{"der_point_kinds.SPerpendicular", "Perpendicular"};
const ResourceString SSum{"der_point_kinds.SSum", "Sum"};
const ResourceString SDifference{"der_point_kinds.SDifference", "Difference"};
const ResourceString SProduct{"der_point_kinds.SProduct", "Product"};
const ResourceString SAverage{"der_point_kinds.SAverage", "Average"};
const ResourceString SCircle{"der_point_kinds.SCircle", "Circle from 3 points"};
const ResourceString SAngleBisector{"der_point_kinds.SAngleBisector", "Angle Bisector (2D)"};
const ResourceString SBestFitLine{"der_point_kinds.SBestFitLine", "Best Fit Line"};
const ResourceString SBestFitPlane{"der_point_kinds.SBestFitPlane", "Best Fit Plane"};
const ResourceString SBestFitPlaneNormal{"der_point_kinds.SBestFitPlaneNormal",
                                         "Best Fit Plane Normal"};
const ResourceString SMirror{"der_point_kinds.SMirror", "Mirror on Line"};
const ResourceString SInterpolation{"der_point_kinds.SInterpolation", "Interpolation"};
const ResourceString SCentroid2D{"der_point_kinds.SCentroid2D", "Area Centroid (2D)"};
const ResourceString SExtreme{"der_point_kinds.SExtreme", "Extreme"};
const ResourceString SFirstExtreme{"der_point_kinds.SFirstExtreme", "First Extreme"};
const ResourceString SSelfExtreme{"der_point_kinds.SSelfExtreme", "Self Extreme"};
const ResourceString SSelfFirstExtreme{"der_point_kinds.SSelfFirstExtreme", "Self First Extreme"};
const ResourceString SLowestCurvature{"der_point_kinds.SLowestCurvature", "Lowest Curvature"};
const ResourceString SHighestCurvature{"der_point_kinds.SHighestCurvature", "Highest Curvature"};
const ResourceString SCurveIntersection{"der_point_kinds.SCurveIntersection", "Curve Intersection"};
const ResourceString SWalkPercent{"der_point_kinds.SWalkPercent", "Walk (%)"};
const ResourceString SWalkAbsolute{"der_point_kinds.SWalkAbsolute", "Walk (mm)"};
const ResourceString SDecimateCurve{"der_point_kinds.SDecimateCurve", "Decimate Curve"};
const ResourceString SCrossProduct{"der_point_kinds.SCrossProduct", "Cross Product"};

// The position between the bars decides which parameter a caption belongs to, so a translation has
// to keep the bars and the "*" where they are. "&" marks the access key of the caption, as is
// usual on Windows.
const ResourceString SAuxXYZ{"der_point_kinds.SAuxXYZ", "&X:|&Y:|&Z:"};
const ResourceString SAuxAngle{"der_point_kinds.SAuxAngle", "&Angle:|"};
const ResourceString SAuxLength{"der_point_kinds.SAuxLength", "d&L:|"};
const ResourceString SAuxMinimum{"der_point_kinds.SAuxMinimum", "&Min.:|"};
// The leading bar leaves aux1 without a caption and gives "d&L(%):" to aux2.
const ResourceString SAuxFraction{"der_point_kinds.SAuxFraction", "|d&L(%):"};
const ResourceString SAuxAngleReverse{"der_point_kinds.SAuxAngleReverse",
                                      "&Angle:|*&Reverse Path Direction"};
// Here aux1 has no caption and aux2 is the yes/no parameter, in the same place as in the other
// captions with a path direction.
const ResourceString SAuxReverse{"der_point_kinds.SAuxReverse", "|*&Reverse Path Direction"};
const ResourceString SAuxDistReverse{"der_point_kinds.SAuxDistReverse",
                                     "&Dist:|*&Reverse Path Direction"};
// The one caption list here that names three parameters: aux1 is a value, aux2 a yes/no choice and
// aux3 a value.
const ResourceString SAuxDecimate{"der_point_kinds.SAuxDecimate",
                                  "&Point:|*&Reverse Path Direction|&Total Points:"};
const ResourceString SAuxDist{"der_point_kinds.SAuxDist", "&Dist:|"};

}  // namespace

// A new kind needs its row at the index kind - 1 and a larger kDerPointKindCount. Too many rows
// won't compile, but too few do: the rest are zero-filled, and DerPointKindRowOfName would then
// compare with a null storedName. An unused slot needn't be the last one: ek_CurveIntersection has
// N in its third slot and P in the two after it, so code that goes through the slots can't stop at
// the first N.
const TDerPointKindRow DerivedPointKinds[kDerPointKindCount] = {
    {ek_Fixed, "Fixed", &SFixed, {N, N, N, N, N}, &SAuxXYZ},
    {ek_Midpoint, "Midpoint", &SMidpoint, {P, P, N, N, N}, nullptr},
    {ek_Projection, "Projection", &SProjection, {P, P, P, N, N}, nullptr},
    {ek_Intersection, "Intersection", &SIntersection, {P, P, P, P, N}, nullptr},
    {ek_SweepAngle, "Sweep Angle", &SSweepAngle, {P, P, N, N, N}, &SAuxAngle},
    {ek_CircleIntersection, "Circle Intersection", &SCircleIntersection, {P, P, P, P, N}, nullptr},
    {ek_Extension, "Extension", &SExtension, {P, P, P, N, N}, &SAuxLength},
    {ek_Perpendicular, "Perpendicular", &SPerpendicular, {P, P, P, N, N}, &SAuxLength},
    {ek_Sum, "Sum", &SSum, {P, P, N, N, N}, nullptr},
    {ek_Difference, "Difference", &SDifference, {P, P, N, N, N}, nullptr},
    {ek_Product, "Product", &SProduct, {P, P, N, N, N}, nullptr},
    {ek_Average, "Average", &SAverage, {O, N, N, N, N}, nullptr},
    {ek_Circle, "Circle (3point)", &SCircle, {P, P, P, N, N}, nullptr},
    {ek_AngleBisector, "Angle Bisector", &SAngleBisector, {P, P, P, P, N}, nullptr},
    {ek_BestFitLine, "Best Fit Line", &SBestFitLine, {O, P, N, N, N}, &SAuxMinimum},
    {ek_BestFitPlane, "Best Fit Plane", &SBestFitPlane, {O, P, N, N, N}, nullptr},
    {ek_BestFitPlaneNormal,
     "Best Fit Plane Normal",
     &SBestFitPlaneNormal,
     {O, P, N, N, N},
     nullptr},
    {ek_Mirror, "Mirror", &SMirror, {P, P, P, N, N}, nullptr},
    {ek_Interpolation, "Interpolation", &SInterpolation, {P, P, N, N, N}, &SAuxFraction},
    {ek_Centroid2D, "Centroid (2D)", &SCentroid2D, {O, N, N, N, N}, nullptr},
    {ek_Extreme, "Extreme", &SExtreme, {O, P, P, P, P}, &SAuxAngle},
    {ek_FirstExtreme, "First Extreme", &SFirstExtreme, {O, P, P, P, P}, &SAuxAngleReverse},
    {ek_SelfExtreme, "Self Extreme", &SSelfExtreme, {O, P, P, N, N}, &SAuxAngle},
    {ek_SelfFirstExtreme,
     "Self First Extreme",
     &SSelfFirstExtreme,
     {O, P, P, N, N},
     &SAuxAngleReverse},
    {ek_LowestCurvature, "Lowest Curvature", &SLowestCurvature, {O, P, P, N, N}, &SAuxReverse},
    {ek_HighestCurvature, "Highest Curvature", &SHighestCurvature, {O, P, P, N, N}, &SAuxReverse},
    {ek_CurveIntersection, "Curve Intersection", &SCurveIntersection, {O, P, N, P, P}, &SAuxAngle},
    {ek_WalkPercent, "Walk (%)", &SWalkPercent, {O, P, P, N, N}, &SAuxDistReverse},
    {ek_WalkAbsolute, "Walk (mm)", &SWalkAbsolute, {O, P, P, N, N}, &SAuxDistReverse},
    {ek_DecimateCurve, "Decimate Curve", &SDecimateCurve, {O, P, P, N, N}, &SAuxDecimate},
    {ek_CrossProduct, "Cross Product", &SCrossProduct, {P, P, P, P, P}, &SAuxDist},
};

// Compares the whole name, case included, row by row: "Midpoint" gives 1, while "midpoint" gives
// -1. The result is a row and not a kind, so callers take the kind from the row, after checking
// for -1 since that is no valid index.
int DerPointKindRowOfName(const std::string& storedName)
{
  for (int row = 0; row < kDerPointKindCount; ++row)
    if (storedName == DerivedPointKinds[row].storedName) return row;
  return -1;
}

std::string TDerPointKindRow::Caption() const
{
  // The text is asked for at each call instead of being kept in the row, which holds just the
  // pointer.
  return caption->str();
}

std::string TDerPointKindRow::AuxLabels() const
{
  // A kind without parameters has a null pointer, which must not be followed. The lone bar keeps
  // the result in the form of the other lists, with empty captions: ek_Midpoint gives "|",
  // ek_Extension gives "d&L:|".
  return auxLabels ? auxLabels->str() : "|";
}
