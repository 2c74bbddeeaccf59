#pragma once

#include <string>

class Bitmap;

// A PNG file of the bitmap: 8-bit red, green, blue and alpha (colour type 6), not
// interlaced, each row filtered by the filter of least absolute sum and the whole
// compressed by zlib. The alpha of every pixel is the bitmap's fourth byte. Raises
// EImageError for an empty bitmap or when compression fails.
std::string EncodePNG(const Bitmap& bitmap);
