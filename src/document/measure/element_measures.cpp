/*
 * Turns distances, lengths and areas into value text. The two distance functions share a signed
 * point-to-line helper, and the three outline functions share a loop that cuts an outline into
 * pieces and adds up a measure for each. Conversion from coordinate units happens once, in the
 * signed helper for distances and after summing for outlines.
 */
#include "document/measure/element_measures.h"

#include <cmath>
#include <functional>
#include <vector>

#include "document/calc/polygon_measures.h"
#include "document/construct/curve_points.h"
#include "document/construct/point_constructions.h"
#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"

namespace {

// Distance of P from its foot F in the image plane, negative when P lies on the
// negative side of the line A -> B.
double SignedInPlaneDistance(TXRPoint* P, double fx, double fy, TXRPoint* A, TXRPoint* B)
{
  const double px = P->GetX(), py = P->GetY();
  const double d = std::sqrt((px - fx) * (px - fx) + (py - fy) * (py - fy));
  // The cross product of A -> B and A -> P gives the side. With A = (0, 0) and B = (10, 0), P =
  // (5, 3) gives 30 and keeps the distance positive, while P = (5, -3) gives -30 and makes it
  // negative.
  const double s =
      (B->GetX() - A->GetX()) * (py - A->GetY()) - (B->GetY() - A->GetY()) * (px - A->GetX());
  return (s < 0 ? -d : d) / CoordUnitsPerLengthUnit;
}

bool SignedLineDistance(TXRPoint* P, TXRPoint* A, TXRPoint* B, double& distance)
{
  double fx, fy, fz;
  // On failure distance stays unset, so callers test the result before reading it.
  if (!ProjectPointOnLine3D(P, A, B, fx, fy, fz)) return false;
  distance = SignedInPlaneDistance(P, fx, fy, A, B);
  return true;
}

// Sums measure over the pieces of the element's outline (cut at null entries).
bool SumOverPieces(TXRayElement* element,
                   const std::function<double(const std::vector<TXRPoint*>&)>& measure, double& sum)
{
  // Must outlive the loop: the pieces hold bare pointers to points that the outline may own.
  TElementPoints outline;
  if (!CurvePointsOfElement(element, outline, false)) return false;
  sum = 0;
  std::vector<TXRPoint*> piece;
  for (TXRPoint* p : outline.list) {
    if (p) {
      piece.push_back(p);
      continue;
    }
    sum += measure(piece);
    piece.clear();
  }
  // No null follows the last piece, so it is measured after the loop. A list a, b, null, c, d
  // gives {a, b} inside the loop and {c, d} here.
  sum += measure(piece);
  return true;
}

bool ClosedOutline(TXRayElement* element)
{
  // A null element or one that is not a drawing, such as a curve, counts as open.
  auto* drawing = dynamic_cast<TXRGraphic*>(element);
  return drawing &&
         (drawing->GetGraphicKind() == gk_Polygon || drawing->GetGraphicKind() == gk_SplineClosed);
}

}  // namespace

bool PointLineDistanceText2D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, std::string& text)
{
  double distance;
  if (!SignedLineDistance(P1, P2, P3, distance)) return false;
  text = ValueToText(distance);
  return true;
}

bool LineDistanceDifferenceText2D(TXRPoint* P1, TXRPoint* P2, TXRPoint* P3, TXRPoint* P4,
                                  std::string& text)
{
  double d1, d2;
  if (!SignedLineDistance(P1, P3, P4, d1) || !SignedLineDistance(P2, P3, P4, d2)) return false;
  // The signs matter: distances of -2 and 5, on opposite sides of the line, differ by 7, not 3.
  text = ValueToText(d2 - d1);
  return true;
}

bool ElementLengthText(TXRayElement* element, std::string& text)
{
  const bool closed = ClosedOutline(element);
  double sum;
  if (!SumOverPieces(
          element,
          [closed](const std::vector<TXRPoint*>& piece) {
            return PolylineLengthOfList(piece, closed);
          },
          sum))
    return false;
  text = ValueToText(sum / CoordUnitsPerLengthUnit);
  return true;
}

bool ElementAreaText(TXRayElement* element, std::string& text)
{
  double sum;
  if (!SumOverPieces(element, PolygonAreaOfList, sum)) return false;
  const double unit = CoordUnitsPerLengthUnit;
  // An area scales with the square of the unit. At 10 units per millimetre, 500 square units would
  // be 5 square millimetres.
  text = ValueToText(sum / (unit * unit));
  return true;
}

bool ElementSemiPlaneAreaText(TXRayElement* element, TXRPoint* A, TXRPoint* B, TXRPoint* C,
                              std::string& text)
{
  double sum;
  if (!SumOverPieces(
          element,
          [&](const std::vector<TXRPoint*>& piece) { return PolygonSemiPlaneArea(piece, A, B, C); },
          sum))
    return false;
  const double unit = CoordUnitsPerLengthUnit;
  text = ValueToText(sum / (unit * unit));
  return true;
}
