#pragma once

#include "document/analysis/xr_supimp.h"

class TEditedTemplate;

// The edits a user makes on the superimpositions of a template; each marks the template
// d_ChangedSupImp with the superimposition's name.

void SetSupimpKind(TEditedTemplate& t, TXRSupimp& s, int kind);
// Reference `slot` of the kind (null: none).
void SetSupimpReference(TEditedTemplate& t, TXRSupimp& s, int slot, TXRayElement* ref);
