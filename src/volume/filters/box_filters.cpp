// Filters over the (2r+1)^3 box of each voxel: median, mean and sharpening. Each writes
// into a new voxel array computed from the unfiltered values and swaps it in once complete,
// so a stopped filter leaves the voxels as they were (the mean, short of memory for the new
// array, filters through a ring of slices instead).
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/program/long_process.h"
#include "volume/filters/mean_filter_ring.h"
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

// The mean of the box of radius r around (x, y, z), rounded.
uint16_t BoxMean(const TRawVolume& v, int32_t x, int32_t y, int32_t z, int32_t r)
{
  int64_t sum = 0, count = 0;
  ForBox(v, x, y, z, r, [&](uint16_t w) {
    sum += w;
    ++count;
  });
  return static_cast<uint16_t>(std::nearbyint(double(sum) / double(count)));
}

// Runs filter(x, y, z) for every voxel into a new array out, which then replaces the
// voxels; vf_Stopped when the run is stopped.
template <class Filter>
int32_t FilterInto(TRawVolume& v, T3D16bitArray& out, TProgressGauge* aGauge, Filter filter)
{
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

// FilterInto with a new array; vf_NoMemory when it cannot be allocated.
template <class Filter>
int32_t FilterIntoNewArray(TRawVolume& v, TProgressGauge* aGauge, Filter filter)
{
  T3D16bitArray out;
  try {
    out.assign(v.theVoxels16.size(), 0);
  } catch (const std::bad_alloc&) {
    return vf_NoMemory;
  }
  return FilterInto(v, out, aGauge, filter);
}

}  // namespace

int32_t MeanFilterInRing(TRawVolume& v, int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || v.theVoxels16.empty()) return -1;
  const size_t slice = size_t(v.xnum) * size_t(v.ynum);
  std::vector<uint16_t> ring;
  try {
    ring.assign(slice * size_t(r + 1), 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  StartGauge(aGauge, v.znum);
  int32_t s = 0;
  for (int32_t i = 0; i <= v.znum + r; ++i) {
    uint16_t* slot = ring.data() + slice * size_t(s);
    if (i >= r + 1)
      for (int32_t y = 0; y < v.ynum; ++y)
        for (int32_t x = 0; x < v.xnum; ++x)
          v.theVoxels16[v.VoxelAddress(x, y, i - r - 1)] = slot[size_t(y) * size_t(v.xnum) + size_t(x)];
    if (i < v.znum)
      for (int32_t y = 0; y < v.ynum; ++y)
        for (int32_t x = 0; x < v.xnum; ++x)
          slot[size_t(y) * size_t(v.xnum) + size_t(x)] = BoxMean(v, x, y, i, r);
    s = s + 1 > r ? 0 : s + 1;
    // The bar moves on; a stop is not heeded, as said above.
    LongProcessStep(aGauge, i + 1);
  }
  v.SetLinkDirty(true, d_VoxelsChanged, "");
  return 0;
}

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
  T3D16bitArray out;
  try {
    out.assign(theVoxels16.size(), 0);
  } catch (const std::bad_alloc&) {
    // No room for a second volume: the ring of slices does with r + 1 of them.
    return MeanFilterInRing(*this, r, aGauge);
  }
  return FilterInto(*this, out, aGauge,
                    [&](int32_t x, int32_t y, int32_t z) { return BoxMean(*this, x, y, z, r); });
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
