#pragma once
// The eight captured views of the 3D view, numbered 1 to 8. The camera, zoom, light
// direction and in-use flag of each are kept by the settings ("Custom View 1".."8" of
// View3DSettings.customViews), the model-view matrix of the pass at the capture only for
// the run (the 3D PDF export reads it).

#include <cstdint>

#include "framework/vector_types.h"

struct TCustomView;

inline constexpr int32_t CapturedViewCount3D = 8;

// Raises std::out_of_range naming the index unless 1 <= Idx <= 8.
void CheckCapturedViewIndex(int32_t Idx);
// Entry Idx (checked as above).
TCustomView& CapturedView3D(int32_t Idx);
// The model-view matrix of captured view Idx (checked as above).
TMatrix4d& CapturedViewMatrix3D(int32_t Idx);
