// Combining label bits, dilation and erosion of the current label, and writing values
// into the selected voxels.
#include <algorithm>
#include <limits>

#include "framework/program/services.h"
#include "volume/record/raw_volume.h"

namespace {

// Sets the current bit of every voxel to keep(self, neighbours) over the old bits. The old
// bits of slices z - 1, z and z + 1 are held in three rolling buffers with a margin of
// unselected voxels, each loaded before its slice is rewritten, so the volume is read
// unchanged while it is written and no copy of the whole label array is made.
template <class Rule>
void Morph(TRawVolume& v, Rule keep)
{
  if (!LabelsUsable(v)) return;
  const int32_t nx = v.xnum, ny = v.ynum, nz = v.znum;
  const size_t stride = size_t(nx) + 2, sliceSize = stride * (size_t(ny) + 2);
  const auto mask = static_cast<uint8_t>(1u << v.currentLabel);
  std::array<std::vector<uint8_t>, 3> buffers;
  for (auto& b : buffers) b.assign(sliceSize, 0);
  auto load = [&](std::vector<uint8_t>& b, int32_t z) {
    if (z < 0 || z >= nz) {
      std::fill(b.begin(), b.end(), 0);
      return;
    }
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x)
        b[(size_t(y) + 1) * stride + size_t(x) + 1] =
            (v.theLabelVoxels[v.VoxelAddress(x, y, z)] & mask) != 0;
  };
  std::vector<uint8_t>*below = &buffers[0], *here = &buffers[1], *above = &buffers[2];
  load(*here, 0);
  for (int32_t z = 0; z < nz; ++z) {
    load(*above, z + 1);
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        const size_t i = (size_t(y) + 1) * stride + size_t(x) + 1;
        const bool neighbours[6] = {(*here)[i - 1] != 0,      (*here)[i + 1] != 0,
                                    (*here)[i - stride] != 0, (*here)[i + stride] != 0,
                                    (*below)[i] != 0,         (*above)[i] != 0};
        uint8_t& b = v.theLabelVoxels[v.VoxelAddress(x, y, z)];
        b = keep((*here)[i] != 0, neighbours) ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
    std::swap(below, here);
    std::swap(here, above);
  }
}

// The histogram pass and the transfer lookup, each under the main window's progress text.
void RecomputeTransfer(TRawVolume& v)
{
  {
    TGaugeScope gauge(" Calculating histogram... ", 0);
    v.CalculateHistogramForTransferFunct(gauge.Bar());
  }
  TGaugeScope gauge(" Applying transfer function... ", 0);
  v.FillLUT();
}

}  // namespace

void TRawVolume::TransferLabelsTo(int32_t fromIdx, int32_t toIdx, int32_t operatorType)
{
  if (!LabelsUsable(*this) || fromIdx < 0 || toIdx < 0 || fromIdx > 7 || toIdx > 7) return;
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
  if (!LabelsUsable(*this)) return;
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
    case vstZero: value = StoredValue(0); break;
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
    RecomputeTransfer(*this);
    return;
  }
  const auto w = static_cast<uint16_t>(std::clamp(value, 0, 65535));
  forVoxels([&](uint32_t a, bool selected) {
    if (selected)
      theVoxels16[a] = w;
    else if (flag == vstGlobalMaxMin)
      theVoxels16[a] = globalMin;
  });
  // Every voxel must stay inside the range the histograms index by; zero (the lowest
  // value unless the volume has a value offset) also opens the window down to it.
  if (flag == vstZero && w <= globalMin) {
    globalMin = winMin = tempwinMin = origWinMin = w;
  } else if (w < globalMin || w > globalMax) {
    globalMin = std::min(globalMin, w);
    globalMax = std::max(globalMax, w);
  }
  the1DHisto.assign(size_t(globalMax - globalMin) + 1, 0.0f);
  CalcWin16LookUp();
  SetLinkDirty(true, d_VoxelsChanged, "");
  RecomputeTransfer(*this);
}
