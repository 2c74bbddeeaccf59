#pragma once

#include <cstdint>

#include "framework/vector_types.h"

class TRawVolume;

// The region-growing tools of the 3D view: 15 "Threshold", 16 "Threshold and Gradient",
// 17 "Statistics", 18 "Isosurface", 19 "Max Gradient".
constexpr int32_t FirstSeedTool = 15;
constexpr int32_t LastSeedTool = 19;

// The segmentation window's settings the tools read.
struct TSeedGrowOptions {
  int32_t gradientLimit = 0;  // "Threshold and Gradient": 0 to 100
  bool belowGradientLimit = false;  // "Gradient must be:" "Below the limit"
  int32_t isoThreshold = 0;  // "Isosurface": 0 the primary, 1 the secondary threshold
  int32_t maxGradientLimit = 0;  // "Max Gradient": 0 to 100
};

// Grows the volume's current label from the seed at the world point with the tool's rule,
// between the primary and secondary thresholds where the rule uses them, and commits the
// growth as one undo step. False, nothing changed, for another tool or a volume without
// labels.
bool VolumeSeedGrow(TRawVolume& aVol, int32_t tool, const vectord3& seed,
                    const TSeedGrowOptions& options);
