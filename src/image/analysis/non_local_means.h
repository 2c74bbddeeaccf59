#pragma once

#include <cstdint>

#include "framework/vector_types.h"

class Bitmap;
class TProgressGauge;

// Non-local means on the grey levels: each pixel becomes the mean of the pixels of its
// (2s + 1)^2 search window weighted by 1 / (1 + 1e-4 d^2), d the sum of squared
// differences over the (2a + 1)^2 patches divided by a^2; the pixel itself counts with
// the largest weight of its window. The gauge (may be null) gets maximum 2s + 1 and one
// step per row of offsets. Returns false, leaving the bitmap as it was, when 2a + 1 is
// not below both sides or when the run is stopped (LongProcessStep). The result is grey
// and opaque.
bool NonLocalMeansBitmap(Bitmap* bitmap, int32_t s, int32_t a, TProgressGauge* gauge);

// The same on the interior of a 16-bit slice that carries a margin of s cells on every
// side (the margin is read, never written); results rounded and clamped to 0..65535.
bool NonLocalMeans2D(T2DWordArray& slice, int32_t s, int32_t a, TProgressGauge* gauge);
