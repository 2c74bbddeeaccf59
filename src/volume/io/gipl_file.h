#pragma once

#include <cstdint>
#include <string>

#include "framework/return_struct.h"

// GIPL volumes: a 256-byte big-endian header and 8-bit or 16-bit voxels. After a load
// theStream holds bytesPerSample bytes per voxel, x fastest, little-endian; a stored
// sample stands for the real value sample + valueOffset (-128 and -32768 for the signed
// types, whose values shift up into the unsigned range, 0 for the others).
class TGiplImageFile {
public:
  int16_t xnum = 0, ynum = 0, znum = 0;
  float xsize = 0, ysize = 0, zsize = 0;
  uint16_t dataType = 0;
  std::string theStream;
  uint8_t bytesPerSample = 0;
  int32_t valueOffset = 0;

  // A blank name loads nothing and returns EC_NoError.
  TErrorCode LoadFromFile(const std::string& aFileName);
};
