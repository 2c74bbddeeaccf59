#pragma once

#include <string>

#include "image/io/image_samples.h"

class Bitmap;
class Stream;

// Reads a binary grey PGM ("P5") from the start of the stream. The header is three
// decimal tokens (width, height, maximum value) separated by blanks, tabs, line feeds
// or carriage returns, with "#" comments running to the end of their line, and ends in
// exactly one whitespace character. A maximum value up to 255 gives one byte per
// sample (8 bits); a larger one two big-endian bytes per sample, kept as 12 bits up to
// 4095 and as 16 bits above. Raises EImageError naming the fault for a wrong magic, a
// bad or out-of-range number, a size above 32767 on a side, or a stream that ends
// inside the header or the raster; the raster's size is checked against the stream
// before anything is allocated.
ImageSamples ReadPGM(Stream& stream);

// A binary PGM of the bitmap: the header line "P5 <width> <height> 255" and a line
// feed, then per pixel the grey byte (30 red + 59 green + 11 blue) div 100.
std::string EncodePGM(const Bitmap& bitmap);
