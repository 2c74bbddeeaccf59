// Filters over the (2r+1)^3 box of each voxel: median, mean and sharpening. Each writes
// into a new voxel array computed from the unfiltered values and swaps it in once complete,
// so a stopped filter leaves the voxels as they were.
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

// Calls visit(value) for every position of the box of radius r around (x, y, z) that lies
// inside the volume, z offsets outermost.
template <class Visit>
void ForBox(const TRawVolume& v, int32_t x, int32_t y, int32_t z, int32_t r, Visit visit)
{
  const int32_t z0 = std::max(z - r, 0), z1 = std::min(z + r, v.znum - 1);
  const int32_t y0 = std::max(y - r, 0), y1 = std::min(y + r, v.ynum - 1);
  const int32_t x0 = std::max(x - r, 0), x1 = std::min(x + r, v.xnum - 1);
  for (int32_t k = z0; k <= z1; ++k)
    for (int32_t j = y0; j <= y1; ++j) {
      const uint32_t row = v.AddrLUT[1][j] + v.AddrLUT[2][k];
      for (int32_t i = x0; i <= x1; ++i) visit(v.theVoxels16[row + v.AddrLUT[0][i]]);
    }
}

// Runs filter(x, y, z) for every voxel into a new array that replaces the voxels;
// vf_NoMemory when the new array cannot be allocated, vf_Stopped when the run is stopped.
template <class Filter>
int32_t FilterIntoNewArray(TRawVolume& v, TProgressGauge* aGauge, Filter filter)
{
  T3D16bitArray out;
  try {
    out.assign(v.theVoxels16.size(), 0);
  } catch (const std::bad_alloc&) {
    return vf_NoMemory;
  }
  StartGauge(aGauge, v.znum);
  for (int32_t z = 0; z < v.znum; ++z) {
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) out[v.VoxelAddress(x, y, z)] = filter(x, y, z);
    if (!LongProcessStep(aGauge, z + 1)) return vf_Stopped;
  }
  v.theVoxels16.swap(out);
  v.SetLinkDirty(true, d_VoxelsChanged, "");
  return vf_Done;
}

}  // namespace

int32_t TRawVolume::MedianFilter(int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || theVoxels16.empty()) return vf_NoVoxels;
  std::vector<uint16_t> list(static_cast<size_t>((2 * r + 1) * (2 * r + 1) * (2 * r + 1)));
  return FilterIntoNewArray(*this, aGauge, [&](int32_t x, int32_t y, int32_t z) {
    size_t n = 0;
    ForBox(*this, x, y, z, r, [&](uint16_t w) { list[n++] = w; });
    const auto middle = list.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(list.begin(), middle, list.begin() + static_cast<std::ptrdiff_t>(n));
    return *middle;
  });
}

int32_t TRawVolume::MeanFilter(int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || theVoxels16.empty()) return vf_NoVoxels;
  return FilterIntoNewArray(*this, aGauge, [&](int32_t x, int32_t y, int32_t z) {
    int64_t sum = 0, count = 0;
    ForBox(*this, x, y, z, r, [&](uint16_t w) {
      sum += w;
      ++count;
    });
    return static_cast<uint16_t>(std::nearbyint(double(sum) / double(count)));
  });
}

int32_t TRawVolume::SharpenFilter(int32_t, TProgressGauge* aGauge)
{
  if (theVoxels16.empty()) return vf_NoVoxels;
  int32_t lo = 65535, hi = 0;
  const int32_t result = FilterIntoNewArray(*this, aGauge, [&](int32_t x, int32_t y, int32_t z) {
    const auto at = [&](int32_t i, int32_t j, int32_t k) {
      return int32_t{theVoxels16[VoxelAddress(i, j, k)]};
    };
    int32_t out = at(x, y, z);
    if (x > 0 && y > 0 && z > 0 && x < xnum - 1 && y < ynum - 1 && z < znum - 1)
      out = std::clamp(7 * out - at(x - 1, y, z) - at(x + 1, y, z) - at(x, y - 1, z) -
                           at(x, y + 1, z) - at(x, y, z - 1) - at(x, y, z + 1),
                       0, 65535);
    lo = std::min(lo, out);
    hi = std::max(hi, out);
    return static_cast<uint16_t>(out);
  });
  if (result != vf_Done) return result;
  globalMin = static_cast<uint16_t>(lo);
  globalMax = static_cast<uint16_t>(hi);
  winMin = std::max(winMin, globalMin);
  winMax = std::min(winMax, globalMax);
  tempwinMin = winMin;
  tempwinMax = winMax;
  origWinMin = globalMin;
  origWinMax = globalMax;
  the1DHisto.assign(static_cast<size_t>(globalMax - globalMin) + 1, 0.0f);
  CalcWin16LookUp();
  return vf_Done;
}
