#pragma once

#include "document/analysis/xr_orient.h"

class TEditedTemplate;

// The edits a user makes on the orientations of a template; each marks the template
// d_ChangedOrient with the orientation's name.

void SetOrientKind(TEditedTemplate& t, TXROrient& o, int kind);
// Reference `slot` of the kind (null: none).
void SetOrientReference(TEditedTemplate& t, TXROrient& o, int slot, TXRayElement* ref);
// The kind's parameter `which` (0 or 1).
void SetOrientParameter(TEditedTemplate& t, TXROrient& o, int which, double value);
// What it moves: 0 the whole tracing, 1 the selection, 2 the area (null: none).
void SetOrientAffects(TEditedTemplate& t, TXROrient& o, int32_t affects);
void SetOrientArea(TEditedTemplate& t, TXROrient& o, TArea* area);
