#include "document/construct/curve_points.h"

#include "document/construct/point_sets.h"
#include "document/measure/drawing.h"
#include "render/spline/poly_spline.h"

namespace {

bool IsSplineKind(TGraphicKind kind)
{
  return kind == gk_Spline || kind == gk_SplineNoBreaks || kind == gk_SplineClosed ||
         kind == gk_SplineCyclic;
}

TLinkedPointList CurveSamples(TDigSnake* curve)
{
  T1DIntegerArray noSegments;
  return LinkedPointsOf(curve->Polyspline()->SplinePointsCombi(SplineStep, noSegments));
}

void Append(TElementPoints& points, TLinkedPointList&& samples)
{
  for (auto& s : samples) {
    points.list.push_back(s.get());
    points.owned.push_back(std::move(s));
  }
}

void AppendCoords(TVd3Array& coords, const TLinkedPointList& samples)
{
  for (const auto& s : samples)
    coords.push_back({s->GetX(), s->GetY(), s->GetZ()});
}

}  // namespace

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
  if (auto* drawing = dynamic_cast<TXRGraphic*>(element)) {
    if (drawing->UsesPCA())
      return false;
    if (drawing->UsesCurve()) {
      points.ownsPoints = true;
      for (TXRayElement* e : drawing->points) {
        auto* curve = dynamic_cast<TDigSnake*>(e);
        if (!curve || !curve->isDirty)
          continue;
        TLinkedPointList samples = CurveSamples(curve);
        if (samples.empty())
          continue;
        if (!points.list.empty() && !noSeparators)
          points.list.push_back(nullptr);
        Append(points, std::move(samples));
      }
    } else if (IsSplineKind(drawing->GetGraphicKind())) {
      points.ownsPoints = true;
      Append(points, SplineThroughPoints(drawing->ValidPointsOnlyEx(),
                                         drawing->GetGraphicKind() == gk_SplineCyclic));
    } else {
      points.list = drawing->ValidPointsOnlyEx();
    }
  } else if (auto* curve = dynamic_cast<TDigSnake*>(element)) {
    if (!curve->isDirty)
      return false;
    points.ownsPoints = true;
    Append(points, CurveSamples(curve));
  } else {
    return false;
  }
  return !points.list.empty();
}

bool OutlineCoords(TXRayElement* element, size_t minDrawingPoints, TVd3Array& coords)
{
  coords.clear();
  if (auto* drawing = dynamic_cast<TXRGraphic*>(element)) {
    if (drawing->UsesPCA())
      return false;
    const std::vector<TXRPoint*> valid = drawing->ValidPointsOnlyEx();
    if (valid.size() < minDrawingPoints)
      return false;
    const TGraphicKind kind = drawing->GetGraphicKind();
    if (IsSplineKind(kind)) {
      AppendCoords(coords, SplineThroughPoints(valid, kind == gk_SplineCyclic));
    } else {
      for (TXRPoint* p : valid)
        coords.push_back({p->GetX(), p->GetY(), 0});
    }
  } else if (auto* curve = dynamic_cast<TDigSnake*>(element)) {
    if (!curve->isDirty)
      return false;
    AppendCoords(coords, CurveSamples(curve));
  }
  return !coords.empty();
}

int StretchIndex(const std::vector<TXRPoint*>& list, TXRPoint* ref, int defaultIndex)
{
  if (!ref || !ref->GetValid())
    return defaultIndex;
  return NearestPointIndex(list, ref, defaultIndex);
}

std::vector<int> StretchIndices(int count, int startIndex, int endIndex, int direction)
{
  std::vector<int> indices{startIndex};
  for (int i = startIndex; i != endIndex;) {
    i = (i + direction + count) % count;
    indices.push_back(i);
  }
  return indices;
}
