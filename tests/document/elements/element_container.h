#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "document/elements/element_types.h"

class TXRayElement;

// Element lists standing in for a template in the element tests, one per list type,
// owning their elements.
class TElementContainer {
public:
  TElementContainer();
  ~TElementContainer();

  // The list of one type (xrDigPoint ... xrSlidingGroup).
  const std::vector<std::unique_ptr<TXRayElement>>& List(TElementType type) const;
  // Files the element in the list of its class; raises EElementRead for an element of no
  // list type. Returns the element.
  TXRayElement* Add(std::unique_ptr<TXRayElement> elem);
  // All elements in file order: the lists in kElementListOrder, each in its own order.
  TElementList AllElements() const;
  // The element of that type whose name equals the name exactly; xrAllPoints searches
  // the landmarks, then the derived points. Null when none.
  TXRayElement* FindElement(const std::string& name, TElementType type) const;
  void Clear();

private:
  std::array<std::vector<std::unique_ptr<TXRayElement>>, 19> lists_;
};

