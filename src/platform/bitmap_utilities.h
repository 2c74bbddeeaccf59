#pragma once

class Bitmap;

// Replaces the bitmap by its polar resampling about (cx, cy): 360 rows, one per degree a,
// and round(√(w² + h²) / 2) columns t; the pixel of (a, t) is the bilinear sample at
// x = t·sin a + cx, y = t·cos a + cy with alpha 255, or transparent white where that
// lies outside the bitmap. Nothing for a null bitmap.
void BitmapToPolar(Bitmap* bitmap, double cx, double cy);

// Exchanges red and blue of every pixel (green and alpha stay). Nothing for a null bitmap.
void BitmapSwapRedBlue(Bitmap* bitmap);
