#pragma once
// The points that trace an outline element - a curve (TDigSnake) or a drawing
// (TXRGraphic) - and the stretches of them that the curve constructions walk.

#include <vector>

#include "document/elements/linked_points.h"
#include "framework/vector_types.h"

class TXRayElement;
class TXRPoint;

// Fills points (emptied first) with the outline of element (TXRayElement::TracedOutline);
// true when it holds points.
// - A curve: the samples of its spline (TDigSnake::Polyspline at SplineStep); false
//   while its isDirty flag is clear (no traced points).
// - A drawing made of curves: the spline samples of each traced curve in order, a null
//   entry between curves unless noSeparators.
// - A drawing of the spline kinds: the spline through its valid points (cyclic for
//   gk_SplineCyclic); another drawing: its valid points themselves.
// False for a drawing on a shape model, for any other element and for null.
bool CurvePointsOfElement(TXRayElement* element, TElementPoints& points, bool noSeparators);

// Spline samples (SplinePointsCombi at SplineStep) through the control points; a cyclic
// spline is closed back to its first point.
TLinkedPointList SplineThroughPoints(const std::vector<TXRPoint*>& controls, bool cyclic);

// Coordinates of an outline on its own terms, for the area and best-fit constructions
// (TXRayElement::TracedOutlineCoords):
// a drawing's valid points (at least minDrawingPoints of them), spline-sampled for the
// spline kinds, else as 2D points (z = 0); a traced curve's spline samples. False for a
// drawing on a shape model, an untraced curve, other elements, or no points.
bool OutlineCoords(TXRayElement* element, size_t minDrawingPoints, TVd3Array& coords);

// Index of the list point nearest to ref when ref is present and valid, else
// defaultIndex. The list holds no null entries.
int StretchIndex(const std::vector<TXRPoint*>& list, TXRPoint* ref, int defaultIndex);
// Indices of a stretch of a count-point outline: startIndex, then one step at a time in
// direction (+1 or -1), wrapping past either end, up to and including endIndex. Equal
// indices give that one index. Both indices lie in 0..count - 1.
std::vector<int> StretchIndices(int count, int startIndex, int endIndex, int direction);
