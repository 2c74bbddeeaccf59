// Editing voxel values: writing one value into the selection, pushing selected values
// away from a threshold, and defacing from the anterior side.
#include <algorithm>
#include <cmath>

#include "volume/record/raw_volume.h"

namespace {

bool Usable(const TRawVolume& v)
{
  return v.HasLabels && v.currentLabel >= 0 && v.currentLabel <= 7 &&
         v.theLabelVoxels.size() == v.theVoxels16.size();
}

bool IsWord(int32_t v)
{
  return v >= 0 && v <= 65535;
}

// Calls edit(value) for the value of every selected voxel.
template <class Edit>
void ForSelected(TRawVolume& v, Edit edit)
{
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) {
        const uint32_t a = v.VoxelAddress(x, y, z);
        if (v.theLabelVoxels[a] & mask) edit(v.theVoxels16[a]);
      }
}

}  // namespace

bool TRawVolume::SetLabelsValue(int32_t aV)
{
  if (!IsWord(aV)) return false;
  if (!Usable(*this)) return true;
  ForSelected(*this, [&](uint16_t& value) { value = static_cast<uint16_t>(aV); });
  SetLinkDirty(true, d_VoxelsChanged, "");
  return true;
}

bool TRawVolume::RepelSelectedFromThreshold(int32_t aV, int32_t minLimit, int32_t maxLimit,
                                            int32_t minV, int32_t maxV)
{
  for (int32_t p : {aV, minLimit, maxLimit, minV, maxV})
    if (!IsWord(p)) return false;
  if (!Usable(*this)) return true;
  // Each image lies between the two ends of its target range, so it stays a Word.
  ForSelected(*this, [&](uint16_t& value) {
    const double v = value;
    if (v > aV && v < maxLimit)
      value = static_cast<uint16_t>(
          std::nearbyint(maxLimit - double(maxLimit - maxV) * (maxLimit - v) / (maxLimit - aV)));
    else if (v <= aV && v > minLimit)
      value = static_cast<uint16_t>(
          std::nearbyint(minLimit + (v - minLimit) * double(minV - minLimit) / (aV - minLimit)));
  });
  SetLinkDirty(true, d_VoxelsChanged, "");
  return true;
}

void TRawVolume::DefaceFromAnterior(uint16_t threshold, int32_t depth)
{
  // The depth runs along y, so it is measured in the voxels' y size.
  const double voxelMM = PixelSize()[1] / VolumeUnitsPerMM;
  if (theVoxels16.empty() || voxelMM == 0) return;
  const auto d = static_cast<int32_t>(
      std::clamp(std::nearbyint(depth / voxelMM), -double(ynum), double(ynum)));
  for (int32_t z = 0; z < znum; ++z)
    for (int32_t x = 0; x < xnum; ++x) {
      int32_t y = ynum - 1;
      while (y > 0 && theVoxels16[VoxelAddress(x, y, z)] < threshold) --y;
      for (int32_t r = ynum - 1; r >= std::max(y + d, 0); --r)
        theVoxels16[VoxelAddress(x, r, z)] = 0;
    }
  SetLinkDirty(true, d_VoxelsChanged, "");
}
