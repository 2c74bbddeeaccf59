#pragma once

#include <cstdint>

class Bitmap;

// Bilinear sample of the four channels at (x, y), each rounded to nearest (halves to
// even); coordinates below 0 count as 0 and neighbours past the last column or row
// repeat it. 0 for an empty bitmap.
uint32_t BitmapPixelBilinear(const Bitmap& bitmap, double x, double y);
// 0.3 R + 0.59 G + 0.11 B averaged over the (2r + 1)-pixel square about (x, y) rounded
// to the nearest pixel (halves to even); 0 when the square does not lie wholly inside
// the bitmap.
double BitmapMeanLuminance(const Bitmap& bitmap, double x, double y, int r);

// Replaces the bitmap by its polar resampling about (cx, cy): 360 rows, one per degree a,
// and round(√(w² + h²) / 2) columns t; the pixel of (a, t) is the bilinear sample at
// x = t·sin a + cx, y = t·cos a + cy with alpha 255, or transparent white where that
// lies outside the bitmap. Nothing for a null bitmap.
void BitmapToPolar(Bitmap* bitmap, double cx, double cy);

// Exchanges red and blue of every pixel (green and alpha stay). Nothing for a null bitmap.
void BitmapSwapRedBlue(Bitmap* bitmap);
