#pragma once
// Local thresholds of a volume (members of TRawVolume) and what they share.

#include "volume/record/raw_volume.h"

// The adaptive-threshold markers are shown ("Show Adaptive Markers").
extern bool ShowAdaptiveMarkers;

// The threshold at a point by inverse squared distance to the points, in list order;
// a point at the place itself gives its own value.
float InterpolatedLocalThreshold(const TVolLocalThresholdPtArray& points, double X, double Y,
                                 double Z);

// No point has been set yet: the list is empty or holds only the one zero point a new
// volume starts with (a lone zero point would give a threshold of 0 everywhere).
bool LocalThresholdsUnset(const TRawVolume& volume);
