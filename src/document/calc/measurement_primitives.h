#pragma once

#include <array>
#include <span>
#include <string>

#include "document/elements/element_types.h"
#include "framework/vector_types.h"

class TXRPoint;

// Measurements between landmark-like points for the geometric variable kinds. Distances
// are in millimetres (coordinate units divided by CoordUnitsPerLengthUnit), angles in
// degrees. The text functions write the value as a variable keeps it (ValueToText) and
// return true; they return false and leave text as it was when a point is missing or
// invalid or the lines are degenerate.

// Entries of row `kind` before the first xrNone (4 when there is none); a kind beyond
// the last row raises std::out_of_range.
int NumberOfPointsOfKind(std::span<const std::array<TElementType, 4>> rows, int kind);

// Unsigned distance of P1 from the line through P2 and P3 in space.
bool PointLineDistanceText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, std::string& text);
// Angle between the lines P1P2 and P3P4 in space, 0..180, or folded to 0..90 when acute.
bool AngleBetweenLinesText(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4, bool acute,
                           std::string& text);
// Angle from P1P2 to P3P4 in -180..180, its sign that of (P1P2 x P3P4) along A->C.
bool SignedAngleText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4, TXRPoint* A,
                       TXRPoint* C, std::string& text);
// The same on single-precision vectors: lines AB and CD signed along E->F.
bool SignedAngle3S(const vector3& A, const vector3& B, const vector3& C, const vector3& D,
                   const vector3& E, const vector3& F, double& angle);
// Signed length of the step P1->P2 projected on the direction P3->P4.
bool ProjectedDistanceText(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                           std::string& text);
// Length of the part of P1 - P2 perpendicular to the direction P3->P4.
bool PerpendicularDistanceText3D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                                 std::string& text);
