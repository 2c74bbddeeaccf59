#pragma once

#include <cstdint>
#include <string>

// Samples read from an image file, laid out as the image record keeps them: rows from
// the top, pixels left to right, samples of 9 to 16 bits as two little-endian bytes.
struct ImageSamples {
  int32_t width = 0;
  int32_t height = 0;
  int32_t samplesPerPixel = 0;
  int32_t bitsPerSample = 0;
  std::string bytes;
};
