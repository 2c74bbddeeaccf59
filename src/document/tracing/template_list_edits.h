#pragma once

#include <string>
#include <vector>

#include "document/tracing/xray_type.h"

// The edits a user makes on the lists of a template's elements, beside adding, renaming
// and deleting (TXRayType): a new element as a copy of another, and a list reordered.

// Adds an element of the kind named `name` (marked as AddElement does); with a source, the
// new element takes its definition and keeps its own name.
TReturnStruct AddElementCopy(TXRayType& t, const std::string& name, TElementType kind,
                             TXRayElement* source);
// Puts the kind's list into the order of `names` (elements matched by name); elements no
// name matches keep their order after the others, so none is lost. Marks the template
// d_ChangedType with its name.
void ReorderElements(TXRayType& t, TElementType kind, const std::vector<std::string>& names);
