#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "document/measure/variable.h"

class TXRayElement;
class TXRPoint;

// The value of each plain measurement kind from its inputs already gathered: the
// reference kinds reuse these on inputs read from the reference dataset. Each gives the
// value text, or nothing when the kind produces no value.

using TKindPoints = std::array<TXRPoint*, 6>;

// An operand of an arithmetic kind, computed.
struct TOperand {
  bool valid = false;
  std::string text;
};

// The plain kind of a reference kind (the kind itself for a plain one).
TVarKind PlainKind(TVarKind kind);
bool IsPointKind(TVarKind plain);
bool IsArithmeticKind(TVarKind plain);
bool IsRecordKind(TVarKind plain);
bool IsOutlineKind(TVarKind plain);
bool IsShapeKind(TVarKind plain);

// Angles, distances and coordinates from the points of the used slots.
std::optional<std::string> PointKindValue(TVarKind plain, const TKindPoints& p);
// Sums, differences, ratios, minimum, maximum, absolute value and square root; operand
// texts that are not numbers give nothing.
std::optional<std::string> ArithmeticValue(TVarKind plain, const std::vector<TOperand>& ops);
// Area, semi-plane area (p[1..3] the plane's points) and length of the outline element.
std::optional<std::string> OutlineKindValue(TVarKind plain, TXRayElement* outline,
                                            const TKindPoints& p);
// The component a component-score kind reads from aux1: the nearest whole number, halves
// to even; nothing when aux1 is beyond any component number. The value and the hint
// picture both take it from here, so that they show the same component.
std::optional<int> ComponentNumber(double aux1);
// Centroid sizes, Procrustes distance and component scores of the shape model element.
std::optional<std::string> ShapeKindValue(TVarKind plain, TXRayElement* model, double aux1);
