#pragma once

#include "document/elements/element_types.h"

// Raises EElementRead naming the first element of the list that reaches itself through
// the references its computation follows. Templates check this after reading.
void CheckReferenceCycles(const TElementList& all);
