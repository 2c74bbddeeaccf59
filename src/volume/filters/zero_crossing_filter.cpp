// Laplacian of Gaussian over the (2r+1)^3 box, rescaled to the full 16-bit range.
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

// The zero-sum kernel, index (k + r) * w * w + (j + r) * w + (i + r) for w = 2r + 1.
std::vector<float> LoGKernel(int32_t r)
{
  // With s this small the raw kernel is nearly a single spike. For r = 1 the centre is about
  // -198.9 and a face neighbour, where t = 12.5, about 0.0085.
  const float s = 0.04f;  // stands for sigma squared
  const int32_t w = 2 * r + 1;
  std::vector<float> kernel;
  kernel.reserve(size_t(w) * w * w);
  for (int32_t k = -r; k <= r; ++k)
    for (int32_t j = -r; j <= r; ++j)
      for (int32_t i = -r; i <= r; ++i) {
        const float t = float(i * i + j * j + k * k) / (2 * s);
        kernel.push_back(-(1 / (std::numbers::pi_v<float> * s * s)) * (1 - t) * std::exp(-t));
      }
  // Taking the mean off every weight makes them sum to about zero, so a flat region well inside
  // the volume gives about 0. For r = 1 the centre becomes about -191.6 and the 26 others about
  // +7.4.
  float sum = 0;
  for (float v : kernel) sum += v;
  const float mean = sum / float(kernel.size());
  for (float& v : kernel) v -= mean;
  return kernel;
}

}  // namespace

int32_t TRawVolume::ZeroCrossingFilter(int32_t r, TProgressGauge* aGauge)
{
  if (r < 1 || theVoxels16.empty()) return vf_NoVoxels;
  // The sums go to a separate array because every box must read unfiltered voxels.
  std::vector<float> sums;
  try {
    sums.assign(theVoxels16.size(), 0.0f);
  } catch (const std::bad_alloc&) {
    return vf_NoMemory;
  }
  const std::vector<float> kernel = LoGKernel(r);
  const int32_t w = 2 * r + 1;
  float lo = std::numeric_limits<float>::max(), hi = -std::numeric_limits<float>::max();
  if (aGauge) {
    aGauge->SetMax(znum);
    aGauge->SetPosition(0);
  }
  for (int32_t z = 0; z < znum; ++z) {
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        float sum = 0;
        // The box is cut at the volume's faces, while the kernel index is still counted from the
        // centre voxel.
        for (int32_t k = std::max(z - r, 0); k <= std::min(z + r, znum - 1); ++k)
          for (int32_t j = std::max(y - r, 0); j <= std::min(y + r, ynum - 1); ++j)
            for (int32_t i = std::max(x - r, 0); i <= std::min(x + r, xnum - 1); ++i)
              sum += theVoxels16[VoxelAddress(i, j, k)] *
                     kernel[size_t((k - z + r) * w * w + (j - y + r) * w + (i - x + r))];
        sums[VoxelAddress(x, y, z)] = sum;
        lo = std::min(lo, sum);
        hi = std::max(hi, sum);
      }
    // A stop here leaves the volume unchanged, as no voxel is written before all sums are done.
    if (!LongProcessStep(aGauge, z + 1)) return vf_Stopped;
  }
  // Equal sums everywhere cannot be rescaled: the volume keeps its values.
  if (!(hi > lo)) return vf_NoContrast;
  // The lowest sum becomes 0 and the highest 65535. With sums from -100 to 300 the factor is about
  // 163.84, and a sum of 0 is stored as 16384.
  const float factor = 65535 / (hi - lo);
  for (int32_t z = 0; z < znum; ++z)
    for (int32_t y = 0; y < ynum; ++y)
      for (int32_t x = 0; x < xnum; ++x) {
        const uint32_t a = VoxelAddress(x, y, z);
        theVoxels16[a] = static_cast<uint16_t>(
            std::clamp(std::nearbyint((sums[a] - lo) * factor), 0.0f, 65535.0f));
      }
  // The rescaling fixes the extremes, so no scan is needed to find them.
  globalMin = winMin = tempwinMin = origWinMin = 0;
  globalMax = winMax = tempwinMax = origWinMax = 65535;
  the1DHisto.assign(65536, 0.0f);
  CalcWin16LookUp();
  SetLinkDirty(true, d_VoxelsChanged, "");
  return vf_Done;
}
