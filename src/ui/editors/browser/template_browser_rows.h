#pragma once

#include <array>
#include <string>
#include <vector>

#include "document/elements/element_types.h"

class TXRayElement;
class TXRayType;

// One row of the template browser's property grid: a property (or an indented sub-row)
// with its value and, when the value names an element, that element.
struct TBrowserRow {
  std::string name;
  bool subRow = false;
  std::string value;
  TXRayElement* link = nullptr;
};

// A category of the browser tree: caption, element kind and icon number.
struct TBrowserCategory {
  const char* caption;
  TElementType kind;
  int icon;
};
// The 14 categories in the fixed order every template lists its elements.
extern const std::array<TBrowserCategory, 14> kBrowserCategories;

// The property rows of an element, numbers in the user's regional format.
std::vector<TBrowserRow> ElementProperties(TXRayElement& aElem);
// The elements of the template, in category and list order, that contain aElem.
std::vector<TXRayElement*> ElementsReferring(TXRayType& aType, const TXRayElement* aElem);
