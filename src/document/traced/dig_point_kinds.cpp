/*
 * Holds the table that ties each landmark kind to its stored key, its caption, the element types
 * its reference slots accept and the captions of its parameters. The readers and writers of both
 * template formats go through it, by row index when writing and by searching the stored key when
 * reading. The slots and parameter captions must agree with how TDigPoint::calcXY uses points and
 * aux1 to aux3, because nothing checks one against the other.
 */
#include "document/traced/dig_point_kinds.h"

#include "framework/translation/resource_string.h"

namespace {

constexpr array5ElementType kNoSlots = {xrNone, xrNone, xrNone, xrNone, xrNone};
// Slot 0 is the curve, 1 and 2 are the start and end on it, and 3 and 4 are the two points that
// calcXY passes as a direction.
constexpr array5ElementType kOutline5 = {xrDrawingSnake, xrAllPoints, xrAllPoints, xrAllPoints,
                                         xrAllPoints};
// The same layout for constructions that take no direction points.
constexpr array5ElementType kOutline3 = {xrDrawingSnake, xrAllPoints, xrAllPoints, xrNone, xrNone};

const ResourceString SNormal{"dig_point_kinds.SNormal", "Normal"};
const ResourceString SPreset{"dig_point_kinds.SPreset", "Preset"};
const ResourceString SDuplicate{"dig_point_kinds.SDuplicate", "Copy Coordinates"};
const ResourceString SExtreme{"dig_point_kinds.SExtreme", "Extreme"};
const ResourceString SFirstExtreme{"dig_point_kinds.SFirstExtreme", "First Extreme"};
const ResourceString SSelfExtreme{"dig_point_kinds.SSelfExtreme", "Self Extreme"};
const ResourceString SSelfFirstExtreme{"dig_point_kinds.SSelfFirstExtreme", "Self First Extreme"};
const ResourceString SLowestCurvature{"dig_point_kinds.SLowestCurvature", "Lowest Curvature"};
const ResourceString SHighestCurvature{"dig_point_kinds.SHighestCurvature", "Highest Curvature"};
const ResourceString SCentered{"dig_point_kinds.SCentered", "Centred"};
const ResourceString SIntersection{"dig_point_kinds.SIntersection", "Curve Intersection"};
const ResourceString SWalkPercent{"dig_point_kinds.SWalkPercent", "Walk (%)"};
const ResourceString SWalkAbsolute{"dig_point_kinds.SWalkAbsolute", "Walk (mm)"};
const ResourceString SObjExtreme{"dig_point_kinds.SObjExtreme", "Object Extreme"};
const ResourceString SObjRandom{"dig_point_kinds.SObjRandom", "Random on Object"};
const ResourceString SObjAreaCentroid{"dig_point_kinds.SObjAreaCentroid",
                                      "Area Centroid of Object"};
const ResourceString SObjFixed{"dig_point_kinds.SObjFixed", "Fixed on Object"};

// The position of a caption decides its parameter: the first part belongs to aux1, the second to
// aux2, the third to aux3.
const ResourceString SAuxXYZ{"dig_point_kinds.SAuxXYZ", "&X:|&Y:|&Z:"};
const ResourceString SAuxAngle{"dig_point_kinds.SAuxAngle", "&Angle:|"};
const ResourceString SAuxAngleReverse{"dig_point_kinds.SAuxAngleReverse",
                                      "&Angle:|*&Reverse Path Direction"};
// The empty first part keeps the yes/no caption on aux2, which calcXY reads as the reverse flag.
// The kinds that use this string ignore aux1.
const ResourceString SAuxReverse{"dig_point_kinds.SAuxReverse", "|*&Reverse Path Direction"};
const ResourceString SAuxDistReverse{"dig_point_kinds.SAuxDistReverse",
                                     "&Dist:|*&Reverse Path Direction"};

}  // namespace

// The order of rows must follow the enum, as the row index is derived from the kind. Changing a
// stored name makes KindRowOfName miss it in existing templates; captions may change freely, as
// with Duplicate, shown as Copy Coordinates. The count 17 is repeated in that function's loop.
// Intersection leaves slot 2 empty so that its direction points stay in slots 3 and 4, while Obj
// Extreme takes its direction from slots 0 and 1.
const TDigPointKindRow kDigPointKinds[17] = {
    {dk_Normal, "Normal", &SNormal, kNoSlots, nullptr},
    {dk_Preset, "Preset", &SPreset, kNoSlots, &SAuxXYZ},
    {dk_Duplicate,
     "Duplicate",
     &SDuplicate,
     {xrAllPoints, xrNone, xrNone, xrNone, xrNone},
     nullptr},
    {dk_Extreme, "Extreme", &SExtreme, kOutline5, &SAuxAngle},
    {dk_FirstExtreme, "First Extreme", &SFirstExtreme, kOutline5, &SAuxAngleReverse},
    {dk_SelfExtreme, "Self Extreme", &SSelfExtreme, kOutline3, &SAuxAngle},
    {dk_SelfFirstExtreme, "Self First Extreme", &SSelfFirstExtreme, kOutline3, &SAuxAngleReverse},
    {dk_LowestCurvature, "Lowest Curvature", &SLowestCurvature, kOutline3, &SAuxReverse},
    {dk_HighestCurvature, "Highest Curvature", &SHighestCurvature, kOutline3, &SAuxReverse},
    {dk_Centered, "Centered", &SCentered, kOutline3, &SAuxReverse},
    {dk_Intersection,
     "Intersection",
     &SIntersection,
     {xrDrawingSnake, xrAllPoints, xrNone, xrAllPoints, xrAllPoints},
     &SAuxAngle},
    {dk_WalkPercent, "Walk (%)", &SWalkPercent, kOutline3, &SAuxDistReverse},
    {dk_WalkAbsolute, "Walk (mm)", &SWalkAbsolute, kOutline3, &SAuxDistReverse},
    {dk_ObjExtreme,
     "Obj Extreme",
     &SObjExtreme,
     {xrAllPoints, xrAllPoints, xrNone, xrNone, xrNone},
     nullptr},
    {dk_ObjRandom, "Obj Random", &SObjRandom, kNoSlots, nullptr},
    {dk_ObjAreaCentroid, "Obj AreaCentroid", &SObjAreaCentroid, kNoSlots, nullptr},
    {dk_ObjFixed, "Obj Fixed", &SObjFixed, kNoSlots, &SAuxXYZ},
};

std::string TDigPointKindRow::Caption() const
{
  return caption->str();
}

std::string TDigPointKindRow::AuxLabels() const
{
  // A kind without captions yields two empty parts, so the separator is present even then.
  return auxLabels ? auxLabels->str() : "|";
}
