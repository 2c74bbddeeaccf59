#pragma once

#include <cstdint>

#include "framework/graphics/colour_conversions.h"

class Bitmap;

// Two-colour thresholding. Pixels whose grey level exceeds the threshold are foreground
// (colour, opaque); the others background (backColor, opaque or, with transparent, of
// alpha 0). With overlay the result is averaged with the image instead (blue, green and
// red with the foreground colour; all four bytes with the background pixel), each channel
// rounded halves to even. Nothing for a null bitmap.

// Foreground and background filled.
void ThresholdBitmap(Bitmap* bitmap, int32_t threshold, bool overlay, TColor color,
                     TColor backColor, bool transparent);

// Only the outline of the foreground in the foreground colour: background pixels with a
// foreground pixel or the image edge among their eight neighbours. Nothing either for a
// threshold outside 0..255.
void ThresholdBitmapOutline(Bitmap* bitmap, int32_t threshold, bool overlay, TColor color,
                            TColor backColor, bool transparent);
