// Bilateral filters: each neighbour weighted by a spatial Gaussian of its offset and an
// intensity Gaussian of its difference to the centre value, the centre itself left out.
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

// Smooths the 16-bit voxels while largely keeping edges, since a neighbour counts less the farther
// away it lies and the more its value differs. BilateralFilter gathers neighbours from a cube,
// BilateralFilter25 from a square within the voxel's own z slice, with both Gaussians read from
// tables. Both compute from unfiltered values and replace the voxels only after the last slice, so
// a stopped run leaves them unchanged.
uint16_t RoundWord(float v)
{
  return static_cast<uint16_t>(std::clamp(std::nearbyint(v), 0.0f, 65535.0f));
}

}  // namespace

int32_t TRawVolume::BilateralFilter(int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || theVoxels16.empty()) return vf_NoVoxels;
  // Equal limits would make the intensity width 0, and the weights divide by it.
  if (globalMax <= globalMin) return vf_NoContrast;
  std::vector<float> out;
  try {
    // A float for each voxel takes twice the memory of the 16-bit voxels themselves.
    out.assign(theVoxels16.size(), 0.0f);
  } catch (const std::bad_alloc&) {
    return vf_NoMemory;
  }
  // The Gaussian widths are half the intensity range and half the radius: a range of 1000 and r =
  // 2 give sr = 500 and ss = 1.
  const float sr = float(globalMax - globalMin) * 0.5f, ss = float(r) * 0.5f;
  const float sr2 = sr * sr, ss2 = ss * ss;
  StartGauge(aGauge, znum);
  for (int32_t z = 0; z < znum; ++z) {
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        const float c = theVoxels16[VoxelAddress(x, y, z)];
        float sum = 0, weights = 0;
        for (int32_t k = std::max(z - r, 0); k <= std::min(z + r, znum - 1); ++k)
          for (int32_t j = std::max(y - r, 0); j <= std::min(y + r, ynum - 1); ++j)
            for (int32_t i = std::max(x - r, 0); i <= std::min(x + r, xnum - 1); ++i) {
              if (i == x && j == y && k == z) continue;
              const float v = theVoxels16[VoxelAddress(i, j, k)];
              const float d2 = float((i - x) * (i - x) + (j - y) * (j - y) + (k - z) * (k - z));
              // Both Gaussians in one exponent over a common denominator. With sr = 500 and ss =
              // 1, a neighbour at distance 1 that differs by 500 gets exp(-0.5 - 0.5), about 0.37.
              const float w = std::exp(-(sr2 * d2 + ss2 * (c - v) * (c - v)) / (2 * sr2 * ss2));
              sum += w * v;
              weights += w;
            }
        // Without neighbours, as in a volume of one voxel, the weights sum to 0 and the value is
        // kept.
        out[VoxelAddress(x, y, z)] = weights > 0 ? sum / weights : c;
      }
    if (!LongProcessStep(aGauge, z + 1)) return vf_Stopped;
  }
  for (int32_t z = 0; z < znum; ++z)
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        const uint32_t a = VoxelAddress(x, y, z);
        theVoxels16[a] = RoundWord(out[a]);
      }
  SetLinkDirty(true, d_VoxelsChanged, "");
  return vf_Done;
}

int32_t TRawVolume::BilateralFilter25(int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || theVoxels16.empty()) return vf_NoVoxels;
  if (globalMax <= globalMin) return vf_NoContrast;
  // Filtered slices go to a copy, swapped in once every slice is done.
  T3D16bitArray filtered;
  try {
    filtered = theVoxels16;
  } catch (const std::bad_alloc&) {
    return vf_NoMemory;
  }
  const float ss = float(r) * 0.5f, sr = float(globalMax - globalMin) * 0.5f;
  const int32_t w = 2 * r + 1;
  // Indexed by offset, shifted by r to start at 0: for r = 1 the table is 3 x 3 and offset (0, 0)
  // is entry 4.
  std::vector<float> spatial(size_t(w) * w);
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx)
      spatial[size_t((dy + r) * w + dx + r)] = std::exp(-float(dx * dx + dy * dy) / (2 * ss * ss));
  // One entry for each difference from 0 to globalMax - globalMin, which spares an exponential for
  // every neighbour.
  std::vector<float> range(size_t(globalMax - globalMin) + 1);
  for (size_t d = 0; d < range.size(); ++d)
    range[d] = std::exp(-0.5f * (float(d) / sr) * (float(d) / sr));
  StartGauge(aGauge, znum);
  for (int32_t z = 0; z < znum; ++z) {
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        const int32_t c = theVoxels16[VoxelAddress(x, y, z)];
        float sum = 0, weights = 0;
        for (int32_t j = std::max(y - r, 0); j <= std::min(y + r, ynum - 1); ++j)
          for (int32_t i = std::max(x - r, 0); i <= std::min(x + r, xnum - 1); ++i) {
            if (i == x && j == y) continue;
            const int32_t v = theVoxels16[VoxelAddress(i, j, z)];
            // A difference beyond the recorded range (a voxel outside it) takes the last entry.
            const size_t d = std::min(size_t(std::abs(c - v)), range.size() - 1);
            const float weight = spatial[size_t((j - y + r) * w + i - x + r)] * range[d];
            sum += weight * float(v);
            weights += weight;
          }
        filtered[VoxelAddress(x, y, z)] = RoundWord(weights > 0 ? sum / weights : float(c));
      }
    if (!LongProcessStep(aGauge, z + 1)) return vf_Stopped;
  }
  theVoxels16.swap(filtered);
  SetLinkDirty(true, d_VoxelsChanged, "");
  return vf_Done;
}
