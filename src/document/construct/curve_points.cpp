/*
 * Samples splines and traced outlines, and turns reference points into index ranges over the
 * resulting lists. Walks first resolve their two ends with StretchIndex, then step between them
 * with StretchIndices.
 */
#include "document/construct/curve_points.h"

#include "document/construct/point_sets.h"
#include "render/spline/poly_spline.h"

TLinkedPointList SplineThroughPoints(const std::vector<TXRPoint*>& controls, bool cyclic)
{
  TPolySpline spline;
  std::vector<TXRPoint*> nodes = controls;
  // A cyclic spline ends on its first node again.
  if (cyclic && nodes.size() > 1) {
    nodes.push_back(nodes.front());
    spline.endConditions = cbec_cyclic;
  }
  spline.vertices = SplineVerticesOf(nodes);
  T1DIntegerArray noSegments;
  return LinkedPointsOf(spline.SplinePointsCombi(SplineStep, noSegments));
}

bool CurvePointsOfElement(TXRayElement* element, TElementPoints& points, bool noSeparators)
{
  points = TElementPoints{};
  return element && element->TracedOutline(points, noSeparators);
}

bool OutlineCoords(TXRayElement* element, size_t minDrawingPoints, TVd3Array& coords)
{
  coords.clear();
  return element && element->TracedOutlineCoords(minDrawingPoints, coords);
}

int StretchIndex(const std::vector<TXRPoint*>& list, TXRPoint* ref, int defaultIndex)
{
  if (!ref || !ref->GetValid()) return defaultIndex;
  return NearestPointIndex(list, ref, defaultIndex);
}

std::vector<int> StretchIndices(int count, int startIndex, int endIndex, int direction)
{
  std::vector<int> indices{startIndex};
  // The only exit is reaching endIndex, so both indices must lie within 0..count - 1.
  for (int i = startIndex; i != endIndex;) {
    // Adding count keeps the remainder non-negative for a step of -1: with count 5, index 0 goes
    // to (0 - 1 + 5) % 5 = 4.
    i = (i + direction + count) % count;
    indices.push_back(i);
  }
  return indices;
}
