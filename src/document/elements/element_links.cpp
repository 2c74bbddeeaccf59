/*
 * Carries out the bookkeeping of one reference, choosing in each method between a list and a
 * single field. AppendChildren, ChildCount and TakeChildren must agree on how many entries a
 * reference uses, because an element's children array is matched to its references by position
 * alone.
 */
#include "document/elements/element_links.h"

#include <algorithm>

const char* const kSlotLinkKeys[6] = {"typeParams ref1", "typeParams ref2", "typeParams ref3",
                                      "typeParams ref4", "typeParams ref5", "typeParams ref6"};

bool TElementLink::Fits(const TXRayElement* elem) const
{
  // Null is accepted before fits_ is called, so the predicate is not handed a null element.
  return fits_ ? !elem || fits_(elem) : FitsSlotType(elem, type_);
}

void TElementLink::AppendChildren(TXRayElemArray& children) const
{
  if (IsList())
    children.insert(children.end(), list_->begin(), list_->end());
  else if (TXRayElement* e = Element())
    children.push_back(e);
}

size_t TElementLink::ChildCount() const
{
  if (IsList()) return list_->size();
  return Element() ? 1 : 0;
}

// A list of three entries starting at k = 2 takes positions 2 to 4 and returns 5, where the next
// reference continues. An empty single field takes nothing. An array that is too short raises
// std::out_of_range through at.
size_t TElementLink::TakeChildren(const TXRayElemArray& theChildren, size_t k) const
{
  if (IsList()) {
    for (TXRayElement*& e : *list_) e = theChildren.at(k++);
  } else if (Element()) {
    SetElement(theChildren.at(k++));
  }
  return k;
}

bool TElementLink::Holds(const TXRayElement* elem) const
{
  // A list may hold empty entries, so without this test a search for null could succeed.
  if (!elem) return false;
  if (IsList()) return std::find(list_->begin(), list_->end(), elem) != list_->end();
  return Element() == elem;
}

void TElementLink::AppendTargets(std::vector<const TXRayElement*>& targets) const
{
  if (IsList()) {
    for (TXRayElement* e : *list_)
      if (e) targets.push_back(e);
  } else if (TXRayElement* e = Element()) {
    targets.push_back(e);
  }
}

void TElementLink::CopyFrom(const TElementLink& source) const
{
  // The source must be of the same form, list or single field. Only pointers are taken over, so
  // both elements then refer to the same targets.
  if (IsList())
    *list_ = source.List();
  else
    SetElement(source.Element());
}
