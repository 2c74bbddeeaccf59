/*
 * Elements are filed by the kind they report, in an array of owning vectors indexed by that kind,
 * so the plain pointers handed out stay good until Clear or destruction, even while a vector
 * grows.
 */
#include "element_container.h"

#include "document/elements/xray_element.h"

TElementContainer::TElementContainer() = default;
TElementContainer::~TElementContainer() = default;

const std::vector<std::unique_ptr<TXRayElement>>& TElementContainer::List(TElementType type) const
{
  return lists_.at(type);
}

TXRayElement* TElementContainer::Add(std::unique_ptr<TXRayElement> elem)
{
  // The kind is read before the move, since elem is null afterwards.
  const TElementType type = elem->ElementType();
  if (type == xrNone) throw EElementRead("Only template elements can be filed in a template.");
  lists_[type].push_back(std::move(elem));
  return lists_[type].back().get();
}

TElementList TElementContainer::AllElements() const
{
  TElementList all;
  for (TElementType type : kElementListOrder)
    for (const auto& e : lists_[type]) all.push_back(e.get());
  return all;
}

TXRayElement* TElementContainer::FindElement(const std::string& name, TElementType type) const
{
  if (type == xrAllPoints) {
    if (TXRayElement* e = FindElement(name, xrDigPoint)) return e;
    return FindElement(name, xrDerPoint);
  }
  // A type past the array finds nothing here, whereas List throws through at().
  if (type >= lists_.size()) return nullptr;
  for (const auto& e : lists_[type])
    if (e->name == name) return e.get();
  return nullptr;
}

void TElementContainer::Clear()
{
  for (auto& list : lists_) list.clear();
}
