#pragma once

#include <vector>

#include "document/traced/sliding_group.h"

class TEditedTemplate;

// The edits a user makes on the sliding groups of a template; each marks the template
// d_ChangedSliding with the group's name.

// How a landmark no longer in the group is shown: its mode past the sliding modes 0..3.
constexpr int kNotSliding = 4;

// Gives the landmarks the mode (0..3; a mode on no curve drops their curve), or with
// kNotSliding takes them out of the group. False, marking nothing, when every landmark
// had it already.
bool SetSlidingMode(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                    int mode);
// The curve the group's landmarks among `points` slide on (others are passed over).
void SetSlidingCurve(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                     TXRayElement* curve);
