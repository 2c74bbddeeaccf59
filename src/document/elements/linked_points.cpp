/*
 * Converts between tracing points and the spline code's vertices and samples, and hands sample
 * points over to an outline.
 */
#include "document/elements/linked_points.h"

std::vector<TSplineVertex> SplineVerticesOf(const std::vector<TXRPoint*>& points)
{
  std::vector<TSplineVertex> v;
  v.reserve(points.size());
  // Every pointer is dereferenced, so points must hold no null.
  for (TXRPoint* p : points) v.push_back({p->GetX(), p->GetY(), p->GetZ(), p});
  return v;
}

TLinkedPointList LinkedPointsOf(const TSplinePoints& samples)
{
  TLinkedPointList list;
  list.reserve(samples.size());
  for (const TSplinePoint& s : samples) {
    auto p = std::make_unique<TLinkedPoint>();
    p->SetXYZ(s.x, s.y, s.z);
    p->preIdx = s.preIdx;
    p->postIdx = s.postIdx;
    p->curveType = s.isSpline ? ctSpline : ctLine;
    list.push_back(std::move(p));
  }
  return list;
}

void AppendSamples(TElementPoints& points, TLinkedPointList&& samples)
{
  for (auto& s : samples) {
    // The plain pointer must be taken first: after the move s is null. The point itself stays
    // where it is, so the entry in list remains valid while owned keeps it.
    points.list.push_back(s.get());
    points.owned.push_back(std::move(s));
  }
}
