// Halving and cropping of the voxel grid. Both build the new voxels (and labels) aside
// and take them only when the new bricks could be built, so a failure leaves the volume
// as it was.
#include <algorithm>
#include <cmath>
#include <new>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "volume/record/raw_volume.h"

namespace {

// Appends the value low byte first whatever the host's byte order: 0x1234 goes in as 0x34, then
// 0x12.
void AppendWord(std::string& stream, uint16_t v)
{
  stream += static_cast<char>(v & 0xFF);
  stream += static_cast<char>(v >> 8);
}

// The labels of the new grid (x fastest) placed into the new brick layout.
T3D8bitArray LabelsInLayout(const TRawVolume& v, const std::vector<uint8_t>& plain)
{
  // Sized like the voxel array, which must already be rebuilt for the new grid because
  // VoxelAddress indexes both. Entries that belong to no voxel keep label 0.
  T3D8bitArray labels(v.theVoxels16.size(), 0);
  size_t i = 0;
  for (int32_t z = 0; z < v.znum; ++z)
    for (int32_t y = 0; y < v.ynum; ++y)
      for (int32_t x = 0; x < v.xnum; ++x) labels[v.VoxelAddress(x, y, z)] = plain[i++];
  return labels;
}

// Gives the volume, just rebuilt for the new grid, its labels in step with the voxels;
// when memory runs short here the old labels cannot stay either, so the volume is left
// without labels rather than with labels of another grid.
void TakeLabels(TRawVolume& v, const std::vector<uint8_t>& plain)
{
  try {
    v.theLabelVoxels = LabelsInLayout(v, plain);
  } catch (const std::bad_alloc&) {
    v.DeleteLabels();
  }
}

}  // namespace

TErrorCode TRawVolume::DownsampleHalf(TProgressGauge* aGauge)
{
  // Integer halves: an axis of 5 gives 2 new voxels, centred on old 0 and 2, and old voxel 4
  // counts only through the kernel's reach. An axis of 1 gives 0 and is refused.
  const int32_t nx = xnum / 2, ny = ynum / 2, nz = znum / 2;
  if (nx < 1 || ny < 1 || nz < 1 || theVoxels16.empty()) return EC_Unknown;
  const bool labels = HasLabels && theLabelVoxels.size() == theVoxels16.size();
  std::string stream;
  std::vector<uint8_t> newLabels;
  // Reserving the full size here means the appends in the loop below never reallocate, so memory
  // can run out only before the work starts.
  try {
    stream.reserve(size_t(nx) * ny * nz * 2);
    if (labels) newLabels.reserve(size_t(nx) * ny * nz);
  } catch (const std::bad_alloc&) {
    return EC_Unknown;
  }
  if (aGauge) {
    aGauge->SetMax(znum / 2);
    aGauge->SetPosition(0);
  }
  // The weights add up to 34/34 on each axis, so dividing by their sum matters only at the
  // borders. At x = 0 the two left taps are skipped and 25/34 remains; without the division edge
  // voxels would darken.
  const float g[5] = {1 / 34.0f, 8 / 34.0f, 16 / 34.0f, 8 / 34.0f, 1 / 34.0f};
  for (int32_t z = 0; z < nz; ++z) {
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        float sum = 0, weights = 0;
        for (int32_t dz = -2; dz <= 2; ++dz) {
          const int32_t sz = 2 * z + dz;
          if (sz < 0 || sz >= znum) continue;
          for (int32_t dy = -2; dy <= 2; ++dy) {
            const int32_t sy = 2 * y + dy;
            if (sy < 0 || sy >= ynum) continue;
            for (int32_t dx = -2; dx <= 2; ++dx) {
              const int32_t sx = 2 * x + dx;
              if (sx < 0 || sx >= xnum) continue;
              const float w = g[dx + 2] * g[dy + 2] * g[dz + 2];
              sum += w * theVoxels16[VoxelAddress(sx, sy, sz)];
              weights += w;
            }
          }
        }
        AppendWord(stream, static_cast<uint16_t>(
                               std::clamp(std::nearbyint(sum / weights), 0.0f, 65535.0f)));
        // A label byte is a set of bits, one per label, so averaging would invent labels; the byte
        // of the voxel at the kernel's centre is taken instead.
        if (labels) newLabels.push_back(theLabelVoxels[VoxelAddress(2 * x, 2 * y, 2 * z)]);
      }
    // Only local buffers have been filled so far, so stopping here needs no undo.
    if (!LongProcessStep(aGauge, z + 1)) return EC_UserCancelled;
  }

  const uint16_t old[3] = {xnum, ynum, znum};
  xnum = static_cast<uint16_t>(nx);
  ynum = static_cast<uint16_t>(ny);
  znum = static_cast<uint16_t>(nz);
  const TErrorCode result = RestructureToBricksMetaBricks(stream, 0, 2, aGauge);
  // Labels go in after the voxels, since their layout is read from the rebuilt volume.
  if (result == EC_NoError && labels) TakeLabels(*this, newLabels);
  if (result != EC_NoError) {
    xnum = old[0];
    ynum = old[1];
    znum = old[2];
    return result;
  }
  clip = {{{1, 1, 1}, {nx - 2.0, ny - 2.0, nz - 2.0}}};
  const int32_t n[3] = {nx, ny, nz};
  for (int a = 0; a < 3; ++a) sliceTrackPositions[a] = std::min(sliceTrackPositions[a], n[a]);
  // New voxel i was sampled at old voxel 2i, so with a diagonal scale doubling keeps it in place.
  // The translation stays because voxel 0 is the same point in both grids.
  theMatrix[0] *= 2;
  theMatrix[5] *= 2;
  theMatrix[10] *= 2;
  SetLinkDirty(true, d_ObjectDownsampled, "");
  CalculateBoundingCoords();
  return EC_NoError;
}

// False stands for a refused box, a stopped run and a failed rebuild alike.
bool TRawVolume::CropToClipped(TProgressGauge* aGauge)
{
  int32_t lo[3], n[3];
  const int32_t size[3] = {xnum, ynum, znum};
  for (int a = 0; a < 3; ++a) {
    lo[a] = static_cast<int32_t>(std::nearbyint(clip[0][a]));
    // The extent is rounded as a whole, not end by end, and the upper end is exclusive: a clip of
    // 1.4 to 3.6 gives lo 1 and n 2, so voxels 1 and 2 are kept.
    n[a] = static_cast<int32_t>(std::nearbyint(clip[1][a] - clip[0][a]));
    if (lo[a] < 0 || n[a] < 1 || lo[a] + n[a] > size[a]) return false;
  }
  if (theVoxels16.empty()) return false;
  const bool labels = HasLabels && theLabelVoxels.size() == theVoxels16.size();
  try {
    std::string stream;
    stream.reserve(size_t(n[0]) * n[1] * n[2] * 2);
    std::vector<uint8_t> newLabels;
    if (labels) newLabels.reserve(size_t(n[0]) * n[1] * n[2]);
    if (aGauge) {
      aGauge->SetMax(n[2]);
      aGauge->SetPosition(0);
    }
    for (int32_t z = lo[2]; z < lo[2] + n[2]; ++z) {
      for (int32_t y = lo[1]; y < lo[1] + n[1]; ++y)
        for (int32_t x = lo[0]; x < lo[0] + n[0]; ++x) {
          // Voxels and labels share one layout, so one address serves both; the size check above
          // guards this.
          const uint32_t a = VoxelAddress(x, y, z);
          AppendWord(stream, theVoxels16[a]);
          if (labels) newLabels.push_back(theLabelVoxels[a]);
        }
      if (!LongProcessStep(aGauge, z - lo[2] + 1)) return false;
    }
    xnum = static_cast<uint16_t>(n[0]);
    ynum = static_cast<uint16_t>(n[1]);
    znum = static_cast<uint16_t>(n[2]);
    if (RestructureToBricksMetaBricks(stream, 0, 2, aGauge) != EC_NoError) {
      xnum = static_cast<uint16_t>(size[0]);
      ynum = static_cast<uint16_t>(size[1]);
      znum = static_cast<uint16_t>(size[2]);
      return false;
    }
    if (labels) TakeLabels(*this, newLabels);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const vector3 s = PixelSize();
  // New voxel 0 was old voxel lo, so the origin moves by that many voxel sizes: lo 10 at size 0.5
  // adds 5.
  for (int a = 0; a < 3; ++a) theMatrix[12 + a] += lo[a] * double(s[a]);
  // The clip now spans the whole new grid, so cropping again would keep every voxel.
  clip = {{{0, 0, 0}, {double(n[0]), double(n[1]), double(n[2])}}};
  for (int a = 0; a < 3; ++a) sliceTrackPositions[a] = std::min(sliceTrackPositions[a], n[a]);
  SetLinkDirty(true, d_ObjectCropped, "");
  CalculateBoundingCoords();
  return true;
}
