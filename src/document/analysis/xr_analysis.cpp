/*
 * Describes the two reference lists of analyses and views as links, through which they are copied.
 * A source that is null, of another type or the target itself changes nothing.
 */
#include "document/analysis/xr_analysis.h"

TElementLinks TXRAnalysis::Links()
{
  return {{points, xrVariable, "variables", lrUsual}, {anGraphics, xrDrawing, "graphics", lrUsual}};
}

void TXRAnalysis::CopyFrom(TXRayElement* aElem)
{
  if (auto* src = dynamic_cast<TXRAnalysis*>(aElem); src && src != this) CopyLinksFrom(*src);
}

TElementLinks TXRView::Links()
{
  return {{points, xrDrawing, "graphics", lrUsual}, {viewVars, xrVariable, "variables", lrUsual}};
}

void TXRView::CopyFrom(TXRayElement* aElem)
{
  if (auto* src = dynamic_cast<TXRView*>(aElem); src && src != this) CopyLinksFrom(*src);
}
