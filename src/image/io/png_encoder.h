#pragma once

#include <string>

#include "image/io/image_samples.h"

class Bitmap;

// A PNG file of the bitmap: 8-bit red, green, blue and alpha (colour type 6), not
// interlaced, each row filtered by the filter of least absolute sum and the whole
// compressed by zlib. The alpha of every pixel is the bitmap's fourth byte. Raises
// EImageError for an empty bitmap or when compression fails.
std::string EncodePNG(const Bitmap& bitmap);

// Whether a PNG file keeps these samples exactly: grey or colour (1 or 3 samples per
// pixel) of 8, 12 or 16 bits.
bool PNGKeepsSamples(const ImageSamples& samples);

// A PNG file of the samples themselves, not of their display: grey (colour type 0) or
// red, green, blue (type 2), 8 bits deep for 8-bit samples and 16 for deeper ones. 12-bit
// samples up to 4095 are scaled to 16 bits by repeating their top four bits, with an
// sBIT chunk of 12, so that readers that honour it get them back exactly; larger ones
// are written as they are. Rows are filtered and compressed as EncodePNG does. Raises
// EImageError for samples a PNG cannot keep and for fewer bytes than the size asks.
std::string EncodeSamplesPNG(const ImageSamples& samples);
