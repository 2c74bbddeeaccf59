#pragma once
// Drawing state of the record widgets of the 3D view (bounding box, manipulators,
// clipping box, user axis) that is not held by the primitives themselves.

#include <cstdint>

#include "framework/shared_records.h"
#include "render/primitives/draw_settings.h"

// The grey level 0..1 that contrasts with a 3D background of style 0 (one colour),
// 1 (gradient of gradient1 and gradient2) or any other (black): from the luminance L
// (0.3 R + 0.59 G + 0.11 B, 0..1), L - 0.33 for L > 0.67, else 1 - (0.67 - L) / 2.
float BackgroundContrastGrey(int32_t style, const tagRGBTRIPLE& colour,
                             const tagRGBTRIPLE& gradient1, const tagRGBTRIPLE& gradient2);
