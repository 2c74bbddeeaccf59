// Mappings of every voxel value: cut to the window, convert to 8 bits, invert. Only the
// voxels are mapped; the brick padding stays 0.
#include <algorithm>
#include <cmath>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

// Steps gauge once a slice; events go through, but a mapping runs to its end.
template <class Map>
void MapVoxels(TRawVolume& v, Map map, TProgressGauge* gauge = nullptr)
{
  if (gauge) gauge->SetMax(v.znum);
  for (int32_t z = 0; z < v.znum; ++z) {
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) {
        uint16_t& w = v.theVoxels16[v.VoxelAddress(x, y, z)];
        w = map(w);
      }
    LongProcessStep(gauge, z + 1);
  }
}

// The values are 0..top now, counted from 0 (no value offset: the thresholds were mapped
// with the voxels).
void SetRange(TRawVolume& v, uint16_t top)
{
  v.valueOffset = 0;
  v.globalMin = v.winMin = v.tempwinMin = v.origWinMin = 0;
  v.globalMax = v.winMax = v.tempwinMax = v.origWinMax = top;
  v.the1DHisto.assign(size_t{top} + 1, 0.0f);
  v.CalcWin16LookUp();
}

}  // namespace

int32_t TRawVolume::ClipVoxels()
{
  const uint16_t lo = winMin, hi = std::max(winMin, winMax);
  MapVoxels(*this, [&](uint16_t w) { return static_cast<uint16_t>(std::clamp(w, lo, hi) - lo); });
  // Thresholds stay voxel values of the new range.
  const int32_t top = hi - lo;
  for (int32_t& t : volThresholds) t = std::clamp(t - lo, 0, top);
  for (TVolLocalThresholdPt& p : localThresholds)
    p.value = std::clamp(p.value - lo, 0.0f, static_cast<float>(top));
  SetRange(*this, static_cast<uint16_t>(top));
  SetLinkDirty(true, d_VoxelsChanged, "");
  return 0;
}

int32_t TRawVolume::Convert8Bit()
{
  MapVoxels(*this, [&](uint16_t w) { return uint16_t{Win16bitLUT[w]}; });
  auto grey = [&](double t) {
    return static_cast<int32_t>(
        std::clamp(std::nearbyint(ConvertWin16toFloat(t) * 255.0), 0.0, 255.0));
  };
  for (int32_t& t : volThresholds) t = grey(t);
  for (TVolLocalThresholdPt& p : localThresholds)
    p.value = static_cast<float>(grey(std::nearbyint(p.value)));
  SetRange(*this, 255);
  SetLinkDirty(true, d_VoxelsChanged, "");
  return 0;
}

int32_t TRawVolume::InvertFilter(TProgressGauge* aGauge)
{
  const uint16_t lo = globalMin, hi = std::max(globalMin, globalMax);
  MapVoxels(
      *this, [&](uint16_t w) { return static_cast<uint16_t>(lo + hi - std::clamp(w, lo, hi)); },
      aGauge);
  SetLinkDirty(true, d_VoxelsChanged, "");
  return 0;
}
