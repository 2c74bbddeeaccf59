#pragma once
// The numbers of the 3D view's tools (the current tool of the tool bar).

#include <cstdint>

enum TTool3D : int32_t {
  kChooserTool = 1,
  kTranslateTool = 3,
  kRotateTool = 4,
  kRotationCentreTool = 5,
  kRulerTool = 6,
  kDigitizerTool = 8,
  kOrbitTool = 11,
  kTargetTool = 12,
  kEditPathTool = 13,
  kPaintbrushTool = 14,
  kFirstSeedTool = 15,
  kLastSeedTool = 19,
  kAreaSelectTool = 20,
  kAdaptiveThresholdTool = 21,
  kCutLineTool = 22,
};
