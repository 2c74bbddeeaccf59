#pragma once

#include "framework/vector_types.h"

class Bitmap;

// Rotating-mask smoothing: each pixel takes the rounded mean of the most uniform of nine
// 3 x 3-window masks about it (the lowest sum of squared deviations; ties keep the lower
// mask). The result is grey with alpha kept, and the two-pixel frame that no mask fits
// becomes black. Returns false, leaving the bitmap as it was, for a null bitmap or one
// of 5 pixels or fewer on a side.
bool EdgePreservingSmoothBitmap(Bitmap* bitmap);

// Bilateral filter of radius r on a grey array [x][y] in place: Gaussian spatial weights
// (sigma (2r + 1) / 2, normalised) times range weights exp(-(d / 25.5)^2 / 2) of the grey
// difference d; neighbours outside the array are left out. Arrays narrower or lower than
// 2r + 1 are left as they are.
void BilateralFilterGrayArray(T2DByteArray& grey, int r);

// Bilateral filter of radius 5 on the grey levels; the bitmap becomes grey with alpha kept.
// Nothing for a null bitmap.
void SmartBlurBitmap(Bitmap* bitmap);

// Standard deviation of additive noise estimated from the mean absolute response of the
// mask (1 -2 1 / -2 4 -2 / 1 -2 1); 0 for images under 3 pixels on a side.
double EstimateBitmapNoise(const Bitmap& bitmap);
