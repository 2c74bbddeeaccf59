#pragma once

#include <memory>
#include <vector>

#include "document/elements/xray_point.h"
#include "render/spline/poly_spline.h"

// Samples of a spline as tracing points, owned by the list.
using TLinkedPointList = std::vector<std::unique_ptr<TLinkedPoint>>;

// An outline's points in order (TXRayElement::TracedOutline). With ownsPoints the points
// were made for the caller (spline samples) and live in `owned`; otherwise they are the
// element's own points.
struct TElementPoints {
  std::vector<TXRPoint*> list;
  bool ownsPoints = false;
  TLinkedPointList owned;
};

// Spline vertices at the points' coordinates, each identified by its point object.
std::vector<TSplineVertex> SplineVerticesOf(const std::vector<TXRPoint*>& points);
// New valid tracing points for spline samples (spline samples ctSpline, others ctLine).
TLinkedPointList LinkedPointsOf(const TSplinePoints& samples);
// Moves spline samples to the end of points (which then owns them).
void AppendSamples(TElementPoints& points, TLinkedPointList&& samples);
