#pragma once

#include <cstdint>
#include <string>

#include "framework/return_struct.h"

// GIPL volumes: a 256-byte big-endian header and 8-bit or 16-bit voxels. After a load
// theStream holds bytesPerSample bytes per voxel, x fastest, little-endian; signed types
// keep their values, and values below 0 become 0.
class TGiplImageFile {
public:
  int16_t xnum = 0, ynum = 0, znum = 0;
  float xsize = 0, ysize = 0, zsize = 0;
  uint16_t dataType = 0;
  std::string theStream;
  uint8_t bytesPerSample = 0;

  // A blank name loads nothing and returns EC_NoError.
  TErrorCode LoadFromFile(const std::string& aFileName);
};
