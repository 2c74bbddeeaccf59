#include "document/derived/der_point_kinds.h"

namespace {
constexpr TElementType P = xrAllPoints;
constexpr TElementType O = xrDrawingSnake;
constexpr TElementType N = xrNone;
}  // namespace

const TDerPointKindRow DerivedPointKinds[kDerPointKindCount] = {
    {ek_Fixed, "Fixed", "Fixed", {N, N, N, N, N}, "&X:|&Y:|&Z:"},
    {ek_Midpoint, "Midpoint", "Midpoint", {P, P, N, N, N}, "|"},
    {ek_Projection, "Projection", "Projection", {P, P, P, N, N}, "|"},
    {ek_Intersection, "Intersection", "Intersection", {P, P, P, P, N}, "|"},
    {ek_SweepAngle, "Sweep Angle", "Sweep Angle (2D)", {P, P, N, N, N}, "&Angle:|"},
    {ek_CircleIntersection,
     "Circle Intersection",
     "Circle/Sphere Intersection",
     {P, P, P, P, N},
     "|"},
    {ek_Extension, "Extension", "Extension", {P, P, P, N, N}, "d&L:|"},
    {ek_Perpendicular, "Perpendicular", "Perpendicular", {P, P, P, N, N}, "d&L:|"},
    {ek_Sum, "Sum", "Sum", {P, P, N, N, N}, "|"},
    {ek_Difference, "Difference", "Difference", {P, P, N, N, N}, "|"},
    {ek_Product, "Product", "Product", {P, P, N, N, N}, "|"},
    {ek_Average, "Average", "Average", {O, N, N, N, N}, "|"},
    {ek_Circle, "Circle (3point)", "Circle from 3 points", {P, P, P, N, N}, "|"},
    {ek_AngleBisector, "Angle Bisector", "Angle Bisector (2D)", {P, P, P, P, N}, "|"},
    {ek_BestFitLine, "Best Fit Line", "Best Fit Line", {O, P, N, N, N}, "&Min.:|"},
    {ek_BestFitPlane, "Best Fit Plane", "Best Fit Plane", {O, P, N, N, N}, "|"},
    {ek_BestFitPlaneNormal, "Best Fit Plane Normal", "Best Fit Plane Normal", {O, P, N, N, N}, "|"},
    {ek_Mirror, "Mirror", "Mirror on Line", {P, P, P, N, N}, "|"},
    {ek_Interpolation, "Interpolation", "Interpolation", {P, P, N, N, N}, "|d&L(%):"},
    {ek_Centroid2D, "Centroid (2D)", "Area Centroid (2D)", {O, N, N, N, N}, "|"},
    {ek_Extreme, "Extreme", "Extreme", {O, P, P, P, P}, "&Angle:|"},
    {ek_FirstExtreme,
     "First Extreme",
     "First Extreme",
     {O, P, P, P, P},
     "&Angle:|*&Reverse Path Direction"},
    {ek_SelfExtreme, "Self Extreme", "Self Extreme", {O, P, P, N, N}, "&Angle:|"},
    {ek_SelfFirstExtreme,
     "Self First Extreme",
     "Self First Extreme",
     {O, P, P, N, N},
     "&Angle:|*&Reverse Path Direction"},
    {ek_LowestCurvature,
     "Lowest Curvature",
     "Lowest Curvature",
     {O, P, P, N, N},
     "|*&Reverse Path Direction"},
    {ek_HighestCurvature,
     "Highest Curvature",
     "Highest Curvature",
     {O, P, P, N, N},
     "|*&Reverse Path Direction"},
    {ek_CurveIntersection, "Curve Intersection", "Curve Intersection", {O, P, N, P, P}, "&Angle:|"},
    {ek_WalkPercent, "Walk (%)", "Walk (%)", {O, P, P, N, N}, "&Dist:|*&Reverse Path Direction"},
    {ek_WalkAbsolute, "Walk (mm)", "Walk (mm)", {O, P, P, N, N}, "&Dist:|*&Reverse Path Direction"},
    {ek_DecimateCurve,
     "Decimate Curve",
     "Decimate Curve",
     {O, P, P, N, N},
     "&Point:|*&Reverse Path Direction|&Total Points:"},
    {ek_CrossProduct, "Cross Product", "Cross Product", {P, P, P, P, P}, "&Dist:|"},
};

int DerPointKindRowOfName(const std::string& storedName)
{
  for (int row = 0; row < kDerPointKindCount; ++row)
    if (storedName == DerivedPointKinds[row].storedName) return row;
  return -1;
}
