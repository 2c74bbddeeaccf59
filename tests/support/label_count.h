#pragma once

#include <cstdint>

#include "volume/record/raw_volume.h"

// Voxels carrying the volume's current label bit, walked through the address table so
// the brick padding never counts; 0 without usable labels.
inline int32_t CountLabels(const TRawVolume& v)
{
  if (!v.HasLabels || v.currentLabel < 0 || v.currentLabel > 7 ||
      v.theLabelVoxels.size() != v.theVoxels16.size())
    return 0;
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  int32_t n = 0;
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) n += (v.theLabelVoxels[v.VoxelAddress(x, y, z)] & mask) != 0;
  return n;
}
