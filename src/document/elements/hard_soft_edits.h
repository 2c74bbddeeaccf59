#pragma once

#include "document/elements/hard_soft.h"

class TEditedTemplate;

// The edits a user makes on the relationships (hard and soft tissue) of a template; each
// marks the template d_ChangedVTO with the relationship's name.

// Includes a follower before `row` (past the end: at the end). False, changing nothing,
// for the master point.
bool IncludeHardSoftPoint(TEditedTemplate& t, TXRHardSoft& h, TXRayElement* point, int row);
// Removes the follower at `row`; nothing for a row past the end.
void RemoveHardSoftPoint(TEditedTemplate& t, TXRHardSoft& h, int row);
// The master point (null: none). False, changing nothing, for one of the followers.
bool SetHardSoftMaster(TEditedTemplate& t, TXRHardSoft& h, TXRPoint* point);
// The points of the direction the shares are taken along (which 0 or 1).
void SetHardSoftDirectionPoint(TEditedTemplate& t, TXRHardSoft& h, int which, TXRPoint* point);

// The shares (percent) the followers take of the master's movement.
enum class THardSoftShare { XMinus, XPlus, YMinus, YPlus, Rotation };
void SetHardSoftShare(TEditedTemplate& t, TXRHardSoft& h, THardSoftShare share, double percent);
void SetHardSoftRotationAsTranslation(TEditedTemplate& t, TXRHardSoft& h, bool asTranslation);
