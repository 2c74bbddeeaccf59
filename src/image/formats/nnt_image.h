#pragma once
// The NNT reader: a short header, the raw pixel block and a trailer with the image
// size. Two bytes per pixel give 16-bit grey samples; four bytes per pixel give 8-bit
// colour pixels with the fourth byte set to 255. Any other layout is refused with a
// reason in errorText.

#include <cstdint>
#include <string>

#include "framework/files/streams.h"

class TNNTImage {
public:
  // Reads from the stream's start (the trailer position counts from there).
  bool LoadFromStream(Stream& aMS);

  MemoryStream theStream;
  int32_t width = 0;
  int32_t height = 0;
  int32_t SamplesPerPixel = 0;  // 1 or 4 after a load
  int32_t BitsPerSample = 0;  // 16 or 8 after a load
  std::string errorText;
};
