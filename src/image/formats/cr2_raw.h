#pragma once
// The steps of the CR2 reader after its container: decoding the sliced lossless-JPEG
// sensor data into a colour-filter mosaic, and turning the mosaic into colour pixels.
// Both raise EJpegError or std::runtime_error naming the fault.

#include <cstdint>
#include <string_view>

#include "framework/vector_types.h"

// The slice description of the raw image: count full slices of size1 samples, then one
// of size2. A count of 0 means no slices: samples are laid out row by row.
struct TCR2Slices {
  int32_t count = 0;
  int32_t size1 = 0;
  int32_t size2 = 0;
};

// Sensor area (inclusive coordinates of the mosaic) and as-shot white-balance levels.
struct TCR2Sensor {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  uint16_t red = 0, green1 = 0, green2 = 0, blue = 0;
};

// Decodes the stream (from its start of image) into mosaic: rows of interleaved
// components, one sample per element in the channel of its site (red at (0, 0), red-green
// / green-blue); bits := the frame precision.
void DecodeRawImage(std::string_view jpeg, const TCR2Slices& slices, T2D_RGB16data& mosaic,
                    int32_t& bits);

// Black level, white balance, demosaicing, clamping to 2^bits - 1 and cropping, in place.
void ConvertCR2Mosaic(T2D_RGB16data& mosaic, int32_t bits, const TCR2Sensor& sensor);
