#pragma once

#include <string>

class TXRayElement;
class TXRPoint;

// Measurements that need the constructions on points and outlines. Lengths are in
// millimetres, areas in square millimetres (divided by CoordUnitsPerLengthUnit and its
// square). Each writes the value as a variable keeps it (ValueToText) and returns true,
// or returns false and leaves text as it was.

// Signed distance of P1 from the line through P2 and P3 in the image plane (z ignored),
// negative on the right of the direction P2 -> P3 as seen on the screen.
bool PointLineDistanceText2D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, std::string& text);
// Signed distance of P2 minus that of P1 from the line through P3 and P4, in the image
// plane, with the sign rule of PointLineDistanceText2D.
bool LineDistanceDifferenceText2D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                                  std::string& text);

// The outline of a curve or drawing is measured piece by piece (pieces are the traced
// curves of a drawing made of curves) and the results summed; false when the element
// has no outline (an untraced curve, a drawing on a shape model, another element).

// Length of the outline, each piece closed only for the polygon and closed-spline drawings.
bool ElementLengthText(TXRayElement* element, std::string& text);
// Area enclosed by the outline's pieces.
bool ElementAreaText(TXRayElement* element, std::string& text);
// Area of the outline's pieces on one side of the plane through A and B (see
// PolygonSemiPlaneArea; C may be absent).
bool ElementSemiPlaneAreaText(TXRayElement* element, TXRPoint* A, TXRPoint* B, TXRPoint* C,
                              std::string& text);
