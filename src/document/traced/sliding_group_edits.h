#pragma once

#include <vector>

#include "document/traced/sliding_group.h"

class TEditedTemplate;

// The edits a user makes on the sliding groups of a template; each marks the template
// d_ChangedSliding with the group's name.

// How a landmark no longer in the group is shown: its mode past the sliding modes 0..3.
constexpr int kNotSliding = 4;

// Gives one landmark the mode (0..3, appending it when new; any mode but 1 drops its
// curve), or with kNotSliding takes it out of the group. True when the group changed.
// Marks nothing: temporary groups are set this way too.
bool SetLandmarkSlidingMode(TXRSlidingGroup& g, TDigPoint* point, int mode);
// Gives the landmarks the mode (0..3; a mode on no curve drops their curve), or with
// kNotSliding takes them out of the group. False, marking nothing, when every landmark
// had it already.
bool SetSlidingMode(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                    int mode);
// The curve the group's landmarks among `points` slide on (others are passed over).
void SetSlidingCurve(TEditedTemplate& t, TXRSlidingGroup& g, const std::vector<TDigPoint*>& points,
                     TXRayElement* curve);
