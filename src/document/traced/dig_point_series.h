#pragma once

#include <cstdint>

class TDigPoint;
class TEditedTemplate;

// Edits on several landmarks of a template at once.

// Pairs every landmark without a partner, in list order, with the first landmark nearest
// to its mirror image in the plane x = 0, when that one is at most a fifth of the squared
// distance to its nearest landmark away. Links are set on both points. Marks the template
// d_ChangedAllPoints with no name.
void FindAllSymmetryPairs(TEditedTemplate& t);
// Clears every landmark's partner link (and the partner's, when it is a landmark); marks
// as FindAllSymmetryPairs.
void ClearAllSymmetryPairs(TEditedTemplate& t);

// Spaces the Walk (%) series of `current` evenly along its curve: the points named with
// the same prefix (the name up to and including its last blank) and an integer after it,
// sorted by name. Option 0 the whole curve (0..100 %), 1 space at the start, 2 at the end,
// 3 at both sides. The distances go into aux1 (times the units per millimetre) and the
// points are recomputed when read; the template is marked d_ChangedPoint with current's
// name. False when nothing was changed (no blank, no integer suffix, no series, or one
// point with option 0).
bool DistributeWalkSeries(TEditedTemplate& t, const TDigPoint& current, int32_t option);
