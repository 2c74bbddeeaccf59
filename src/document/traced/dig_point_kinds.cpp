#include "document/traced/dig_point_kinds.h"

namespace {
constexpr array5ElementType kNoSlots = {xrNone, xrNone, xrNone, xrNone, xrNone};
constexpr array5ElementType kOutline5 = {xrDrawingSnake, xrAllPoints, xrAllPoints, xrAllPoints,
                                         xrAllPoints};
constexpr array5ElementType kOutline3 = {xrDrawingSnake, xrAllPoints, xrAllPoints, xrNone, xrNone};
}  // namespace

const TDigPointKindRow kDigPointKinds[17] = {
    {dk_Normal, "Normal", "Normal", kNoSlots, "|"},
    {dk_Preset, "Preset", "Preset", kNoSlots, "&X:|&Y:|&Z:"},
    {dk_Duplicate,
     "Duplicate",
     "Copy Coordinates",
     {xrAllPoints, xrNone, xrNone, xrNone, xrNone},
     "|"},
    {dk_Extreme, "Extreme", "Extreme", kOutline5, "&Angle:|"},
    {dk_FirstExtreme, "First Extreme", "First Extreme", kOutline5,
     "&Angle:|*&Reverse Path Direction"},
    {dk_SelfExtreme, "Self Extreme", "Self Extreme", kOutline3, "&Angle:|"},
    {dk_SelfFirstExtreme, "Self First Extreme", "Self First Extreme", kOutline3,
     "&Angle:|*&Reverse Path Direction"},
    {dk_LowestCurvature, "Lowest Curvature", "Lowest Curvature", kOutline3,
     "|*&Reverse Path Direction"},
    {dk_HighestCurvature, "Highest Curvature", "Highest Curvature", kOutline3,
     "|*&Reverse Path Direction"},
    {dk_Centered, "Centered", "Centred", kOutline3, "|*&Reverse Path Direction"},
    {dk_Intersection,
     "Intersection",
     "Curve Intersection",
     {xrDrawingSnake, xrAllPoints, xrNone, xrAllPoints, xrAllPoints},
     "&Angle:|"},
    {dk_WalkPercent, "Walk (%)", "Walk (%)", kOutline3, "&Dist:|*&Reverse Path Direction"},
    {dk_WalkAbsolute, "Walk (mm)", "Walk (mm)", kOutline3, "&Dist:|*&Reverse Path Direction"},
    {dk_ObjExtreme,
     "Obj Extreme",
     "Object Extreme",
     {xrAllPoints, xrAllPoints, xrNone, xrNone, xrNone},
     "|"},
    {dk_ObjRandom, "Obj Random", "Random on Object", kNoSlots, "|"},
    {dk_ObjAreaCentroid, "Obj AreaCentroid", "Area Centroid of Object", kNoSlots, "|"},
    {dk_ObjFixed, "Obj Fixed", "Fixed on Object", kNoSlots, "&X:|&Y:|&Z:"},
};
