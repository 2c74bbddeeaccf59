#include "document/analysis/xr_analysis.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<TXRayElement*>& list, const TXRayElement* elem)
{
  return elem && std::find(list.begin(), list.end(), elem) != list.end();
}

TXRayElemArray Joined(const std::vector<TXRayElement*>& first,
                      const std::vector<TXRayElement*>& second)
{
  TXRayElemArray result = first;
  result.insert(result.end(), second.begin(), second.end());
  return result;
}

// Element i of the first list takes child i, element j of the second child n + j.
void Rewire(std::vector<TXRayElement*>& first, std::vector<TXRayElement*>& second,
            const TXRayElemArray& theChildren)
{
  const size_t n = first.size();
  for (size_t i = 0; i < n; ++i)
    first[i] = theChildren.at(i);
  for (size_t j = 0; j < second.size(); ++j)
    second[j] = theChildren.at(n + j);
}

}  // namespace

void TXRAnalysis::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRAnalysis*>(aElem);
  if (!src || src == this)
    return;
  points = src->points;
  anGraphics = src->anGraphics;
}

bool TXRAnalysis::ContainsElem(const TXRayElement* aElem) const
{
  return Holds(points, aElem) || Holds(anGraphics, aElem);
}

TXRayElemArray TXRAnalysis::ChildElements() const { return Joined(points, anGraphics); }

void TXRAnalysis::ToChildElements(const TXRayElemArray& theChildren)
{
  Rewire(points, anGraphics, theChildren);
}

void TXRView::CopyFrom(TXRayElement* aElem)
{
  auto* src = dynamic_cast<TXRView*>(aElem);
  if (!src || src == this)
    return;
  points = src->points;
  viewVars = src->viewVars;
}

bool TXRView::ContainsElem(const TXRayElement* aElem) const
{
  return Holds(points, aElem) || Holds(viewVars, aElem);
}

TXRayElemArray TXRView::ChildElements() const { return Joined(points, viewVars); }

void TXRView::ToChildElements(const TXRayElemArray& theChildren)
{
  Rewire(points, viewVars, theChildren);
}
