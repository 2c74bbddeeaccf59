#pragma once
// The automatic thresholds of the histogram window, set as voxel values into a volume's
// primary and secondary thresholds.

#include <cstdint>

class TRawVolume;

// Three-class Otsu over the applied window (one bin per value, values outside it in the
// end bins): both thresholds, the lower one primary.
void SetOtsuThresholds(TRawVolume& volume);
// Maximum entropy over the window's values of the whole-range histogram (values outside
// counted at the window's ends), into threshold idx (0 primary, 1 secondary).
void SetMaxEntropyThreshold(TRawVolume& volume, int32_t idx);
// Two maximum-entropy thresholds over the 256 intensity classes, mapped back to values.
void SetMaxEntropyThresholds(TRawVolume& volume);
