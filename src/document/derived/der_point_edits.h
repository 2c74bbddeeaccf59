#pragma once

#include "document/derived/der_point.h"

class TEditedTemplate;

// The edits a user makes on the derived points of a template. Each writes the fields and
// marks the template d_ChangedPoint with the point's name.

void SetDerPointKind(TEditedTemplate& t, TDerPoint& d, TDerPointKind kind);
// Sets reference `slot` (0..4). False, with the slot emptied, when the point would then be
// derived from itself.
bool SetDerPointReference(TEditedTemplate& t, TDerPoint& d, int slot, TXRayElement* ref);
// Auxiliary number `index` (0..2) in template units; the point is recomputed when read.
void SetDerPointAux(TEditedTemplate& t, TDerPoint& d, int index, double value);
