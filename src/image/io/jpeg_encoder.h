#pragma once

#include <string>

class Bitmap;

// A baseline JPEG file of the bitmap (alpha dropped) at the quality 1..100, written by
// libjpeg. With `grayscale` the file has one grey component, converted by libjpeg from
// the colours. Raises EImageError for an empty bitmap, a quality outside 1..100 or when
// libjpeg reports an error.
std::string EncodeJPEG(const Bitmap& bitmap, int quality, bool grayscale);
