#pragma once

#include <memory>
#include <string>

#include "volume/record/raw_volume.h"

// A loaded volume of nx x ny x nz 16-bit voxels with the value f(x, y, z).
template <class F>
std::unique_ptr<TRawVolume> MakeVolume(uint16_t nx, uint16_t ny, uint16_t nz, F f)
{
  auto v = std::make_unique<TRawVolume>();
  v->xnum = nx;
  v->ynum = ny;
  v->znum = nz;
  std::string stream;
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const auto w = static_cast<uint16_t>(f(x, y, z));
        stream += static_cast<char>(w & 0xFF);
        stream += static_cast<char>(w >> 8);
      }
  if (v->RestructureToBricksMetaBricks(stream, 0, 2, nullptr) != EC_NoError) return nullptr;
  v->CalculateBoundingCoords();
  return v;
}

inline uint16_t VoxelAt(const TRawVolume& v, int x, int y, int z)
{
  return v.theVoxels16[v.VoxelAddress(x, y, z)];
}
