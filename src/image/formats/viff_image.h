#pragma once
// The VIFF reader: one uncompressed image of a ".VIFF" file (1024-byte header, either
// byte order) as little-endian samples row after row: one band of 8, 16 or 32 bits
// (integer or floating point), or three bands of 8 or 16 bits as blue, green, red.
// Bands are stored one after another in the file (band-sequential). One band of byte
// indices with a colour map of bytes becomes the map's colours (three bands as blue,
// green, red, or one grey band). Other layouts (bit images, 64-bit and complex samples,
// other band counts, other colour maps) are refused with a reason in errorText.
// BuildStream wraps raw samples into a VIFF file image.

#include <cstdint>
#include <string>

#include "framework/files/streams.h"

class TViffImage {
public:
  // Reads from the stream's current position (the file's first byte).
  bool LoadFromStream(Stream& aMS);
  // theStream := a little-endian VIFF file image of the samples of aMS (from its first
  // byte), dx by dy, with this object's SamplesPerPixel and DataStorageType; positioned
  // after the samples. False, leaving theStream alone, for a negative size.
  bool BuildStream(const MemoryStream& aMS, int32_t dx, int32_t dy);

  MemoryStream theStream;
  int32_t width = 0;
  int32_t height = 0;
  bool LE = false;
  int32_t Compression = 0;
  int32_t SamplesPerPixel = 1;
  int32_t BitsPerSample = 8;
  int32_t DataStorageType = 1;
  float XPixelSize = 0;
  float YPixelSize = 0;
  std::string errorText;

  // True for 32-bit floating-point samples (storage type 5).
  bool IsFloat() const { return DataStorageType == 5; }
};
