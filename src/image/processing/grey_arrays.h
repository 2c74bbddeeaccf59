#pragma once

#include "framework/vector_types.h"

class Bitmap;

// Integer grey levels (30 R + 59 G + 11 B) div 100, indexed [x][y].
void BitmapToGrayArray(const Bitmap& bitmap, T2DByteArray& grey);
// (0.3 R + 0.59 G + 0.11 B) * scale in double precision, stored as single, indexed [y][x].
void BitmapToGrayFloatArray(const Bitmap& bitmap, T2DSingleArray& grey, double scale);
// Integer grey levels with mirrored margins, indexed [row][column]: (H + 2 my) rows of
// (W + 2 mx) bytes, pixel (x, y) at [my + y][mx + x]. A margin cell repeats the image
// cell mirrored about the edge (the edge pixel included), so margins may not exceed the
// image's width (mx) and height (my): std::invalid_argument otherwise.
void BitmapToGrayArrayPadded(const Bitmap& bitmap, T2DByteArray& grey, int mx, int my);
