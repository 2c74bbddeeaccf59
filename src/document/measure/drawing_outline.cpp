// The outline a drawing traces for the constructions on curves and drawings.
#include "document/construct/curve_points.h"
#include "document/measure/drawing.h"

namespace {

bool IsSplineKind(TGraphicKind kind)
{
  return kind == gk_Spline || kind == gk_SplineNoBreaks || kind == gk_SplineClosed ||
         kind == gk_SplineCyclic;
}

}  // namespace

bool TXRGraphic::TracedOutline(TElementPoints& outline, bool noSeparators)
{
  // A drawing on a shape model has no outline of its own points, so the caller gets false and an
  // untouched outline.
  if (UsesPCA()) return false;
  if (UsesCurve()) {
    outline.ownsPoints = true;
    for (TXRayElement* e : points) {
      TElementPoints curve;
      if (!e || e->ElementType() != xrDigSnake || !e->TracedOutline(curve, true)) continue;
      // A null entry marks the gap between two curves, and SumOverPieces ends a piece there. It is
      // added only when the list already has content, so the outline never starts with one.
      if (!outline.list.empty() && !noSeparators) outline.list.push_back(nullptr);
      AppendSamples(outline, std::move(curve.owned));
    }
  } else if (IsSplineKind(GetGraphicKind())) {
    outline.ownsPoints = true;
    AppendSamples(outline,
                  SplineThroughPoints(ValidPointsOnlyEx(), GetGraphicKind() == gk_SplineCyclic));
  } else {
    // These pointers are borrowed, not new samples, so ownsPoints is not set here.
    outline.list = ValidPointsOnlyEx();
  }
  return !outline.list.empty();
}

bool TXRGraphic::TracedOutlineCoords(size_t minDrawingPoints, TVd3Array& coords)
{
  if (UsesPCA()) return false;
  const std::vector<TXRPoint*> valid = ValidPointsOnlyEx();
  // The minimum counts the drawing's valid points, not the spline samples, which may be far more
  // numerous.
  if (valid.size() < minDrawingPoints) return false;
  const TGraphicKind kind = GetGraphicKind();
  if (IsSplineKind(kind)) {
    for (const auto& s : SplineThroughPoints(valid, kind == gk_SplineCyclic))
      coords.push_back({s->GetX(), s->GetY(), s->GetZ()});
  } else {
    // Straight drawings are flattened to z = 0, while spline samples keep their z.
    for (TXRPoint* p : valid) coords.push_back({p->GetX(), p->GetY(), 0});
  }
  return !coords.empty();
}
