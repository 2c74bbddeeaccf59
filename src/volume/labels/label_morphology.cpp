// Combining label bits, dilation and erosion of the current label, and writing values
// into the selected voxels.
#include <algorithm>
#include <limits>

#include "volume/record/raw_volume.h"

namespace {

bool Usable(const TRawVolume& v)
{
  return v.HasLabels && v.currentLabel >= 0 && v.currentLabel <= 7 &&
         v.theLabelVoxels.size() == v.theVoxels16.size();
}

// The current bit of every voxel as one byte each, x fastest.
std::vector<uint8_t> CurrentBits(const TRawVolume& v)
{
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  std::vector<uint8_t> bits;
  bits.reserve(size_t(v.xnum) * v.ynum * v.znum);
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x)
        bits.push_back((v.theLabelVoxels[v.VoxelAddress(x, y, z)] & mask) != 0);
  return bits;
}

// Sets the current bit of every voxel to keep(x, y, z) over the unchanged old bits.
template <class Rule>
void Morph(TRawVolume& v, Rule keep)
{
  if (!Usable(v)) return;
  const std::vector<uint8_t> old = CurrentBits(v);
  const int32_t nx = v.xnum, ny = v.ynum, nz = v.znum;
  auto at = [&](int32_t x, int32_t y, int32_t z) -> bool {
    if (x < 0 || y < 0 || z < 0 || x >= nx || y >= ny || z >= nz) return false;
    return old[size_t(x) + size_t(nx) * (size_t(y) + size_t(ny) * size_t(z))];
  };
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  for (int32_t z = 0; z < nz; ++z)
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        const bool neighbours[6] = {at(x - 1, y, z), at(x + 1, y, z), at(x, y - 1, z),
                                    at(x, y + 1, z), at(x, y, z - 1), at(x, y, z + 1)};
        uint8_t& b = v.theLabelVoxels[v.VoxelAddress(x, y, z)];
        b = keep(at(x, y, z), neighbours) ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
}

}  // namespace

void TRawVolume::TransferLabelsTo(int32_t fromIdx, int32_t toIdx, int32_t operatorType)
{
  if (!Usable(*this) || fromIdx < 0 || toIdx < 0 || fromIdx > 7 || toIdx > 7) return;
  if (operatorType < 0 || operatorType > 3) return;
  const auto from = static_cast<uint8_t>(1u << fromIdx), to = static_cast<uint8_t>(1u << toIdx);
  for (uint8_t& b : theLabelVoxels) {
    const bool f = b & from, t = b & to;
    const bool n = operatorType == 0   ? f
                   : operatorType == 1 ? (t || f)
                   : operatorType == 2 ? (t && !f)
                                       : (t && f);
    b = n ? uint8_t(b | to) : uint8_t(b & ~to);
  }
}

void TRawVolume::Dilate()
{
  Morph(*this, [](bool self, const bool(&n)[6]) {
    return self || std::any_of(n, n + 6, [](bool b) { return b; });
  });
}

void TRawVolume::Erode()
{
  Morph(*this, [](bool self, const bool(&n)[6]) {
    return self && std::all_of(n, n + 6, [](bool b) { return b; });
  });
}

void TRawVolume::SetLabelsValueTo(TVolSetValueType flag)
{
  if (!Usable(*this)) return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  auto forVoxels = [&](auto visit) {
    for (int32_t z = 0; z < znum; ++z)
      for (int32_t y = 0; y < ynum; ++y)
        for (int32_t x = 0; x < xnum; ++x) {
          const uint32_t a = VoxelAddress(x, y, z);
          visit(a, (theLabelVoxels[a] & mask) != 0);
        }
  };
  int32_t value = 0;
  bool any = false;
  switch (flag) {
    case vstZero: value = 0; break;
    case vstMin:
    case vstMax: {
      int32_t lo = 65535, hi = 0;
      forVoxels([&](uint32_t a, bool selected) {
        if (!selected) return;
        any = true;
        lo = std::min<int32_t>(lo, theVoxels16[a]);
        hi = std::max<int32_t>(hi, theVoxels16[a]);
      });
      value = flag == vstMin ? lo : hi;
      break;
    }
    case vstPrimThres: value = volThresholds[0]; break;
    case vstSecThres: value = volThresholds[1]; break;
    case vstGlobalMin: value = globalMin; break;
    case vstGlobalMax:
    case vstGlobalMaxMin: value = globalMax; break;
  }
  if ((flag == vstMin || flag == vstMax) && !any) {
    CalculateHistogramForTransferFunct(nullptr);
    FillLUT();
    return;
  }
  const auto w = static_cast<uint16_t>(std::clamp(value, 0, 65535));
  forVoxels([&](uint32_t a, bool selected) {
    if (selected)
      theVoxels16[a] = w;
    else if (flag == vstGlobalMaxMin)
      theVoxels16[a] = globalMin;
  });
  // Every voxel must stay inside the range the histograms index by.
  if (flag == vstZero) {
    globalMin = winMin = tempwinMin = origWinMin = 0;
  } else if (w < globalMin || w > globalMax) {
    globalMin = std::min(globalMin, w);
    globalMax = std::max(globalMax, w);
  }
  the1DHisto.assign(size_t(globalMax - globalMin) + 1, 0.0f);
  CalcWin16LookUp();
  SetLinkDirty(true, d_VoxelsChanged, "");
  CalculateHistogramForTransferFunct(nullptr);
  FillLUT();
}
