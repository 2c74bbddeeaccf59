#pragma once

#include <memory>
#include <string>

#include "document/elements/element_types.h"

class TXRayElement;

// A new element of the list type (xrDigPoint ... xrSlidingGroup); null for a type whose
// class this program does not build.
std::unique_ptr<TXRayElement> CreateElement(TElementType type);
// A new element for the keyword of a text-format line ("DigPoint", "DigPoint3D",
// "DigSnake", "Area", "Protocol", "SlidingGroup", "Relationship", "PCA", "Variable",
// "Drawing"); null for any other keyword.
std::unique_ptr<TXRayElement> CreateElementForKeyword(const std::string& keyword);
