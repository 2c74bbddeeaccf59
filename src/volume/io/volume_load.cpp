/*
 * Picks a reader by file extension and finishes the volume once the voxels are in. A voxel stream
 * passes through TakeVoxelFile, which checks it against the grid and packs it into bricks;
 * TakeVoxelBricks then moves the bricks into the volume and sets the value offset, clip bounds and
 * scale. LoadFromFile turns exceptions derived from std::exception into error codes, and
 * ReloadFromFile builds on it, putting back the matrix before the histogram and lookup are made
 * again.
 */
#include <algorithm>
#include <filesystem>
#include <new>

#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "volume/io/voxel_file.h"
#include "volume/record/raw_volume.h"
#include "volume/render/local_thresholds.h"

// The upper limit lets each size fit the 16-bit fields it is later cast to, signed or unsigned.
bool ValidVolumeSizes(const int32_t sizes[3])
{
  return std::all_of(sizes, sizes + 3, [](int32_t n) { return n >= 1 && n <= 32767; });
}

uint64_t VoxelCount(const int32_t sizes[3])
{
  // Widening the first factor makes the whole product 64-bit: 2000 x 2000 x 2000 is 8,000,000,000,
  // too much for 32 bits.
  return uint64_t(uint32_t(sizes[0])) * uint32_t(sizes[1]) * uint32_t(sizes[2]);
}

std::string AsciiLower(std::string_view s)
{
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

TErrorCode TakeVoxelFile(TRawVolume& volume, const TVoxelFileData& data, bool scale,
                         TProgressGauge* aGauge)
{
  if (!ValidVolumeSizes(data.sizes)) return EC_Unknown;
  const uint64_t needed = VoxelCount(data.sizes) * data.bytesPerVoxel;
  // The offset is tested first because the subtraction is unsigned and would wrap. A 2 x 2 x 2
  // grid of 2-byte voxels at offset 100 needs 116 bytes; extra bytes at the end are accepted.
  if (data.voxelOffset > data.voxels.size() || data.voxels.size() - data.voxelOffset < needed)
    return EC_Unknown;
  TVoxelBricksBuilder builder;
  if (!builder.Start(uint16_t(data.sizes[0]), uint16_t(data.sizes[1]), uint16_t(data.sizes[2]),
                     data.bytesPerVoxel, aGauge))
    return EC_Unknown;
  builder.AddRows(reinterpret_cast<const uint8_t*>(data.voxels.data()) + data.voxelOffset,
                  size_t(data.sizes[1]) * data.sizes[2]);
  return TakeVoxelBricks(volume, builder, data.voxelSizes, scale, data.valueOffset);
}

TErrorCode TakeVoxelBricks(TRawVolume& volume, TVoxelBricksBuilder& builder,
                           const double voxelSizes[3], bool scale, int32_t valueOffset)
{
  if (volume.TakeBricks(builder) != EC_NoError) return EC_Unknown;
  volume.SetValueOffset(valueOffset);
  // Read only after TakeBricks, so that the clip bounds are held against the new grid.
  const int32_t sizes[3] = {volume.xnum, volume.ynum, volume.znum};
  for (int a = 0; a < 3; ++a) {
    const double last = sizes[a] - 1.0;
    double& lo = volume.clip[0][a];
    double& hi = volume.clip[1][a];
    // The lower bound is repaired first because the upper one is compared with it. With 10 voxels,
    // last is 9: bounds 12 and 15 become 0 and 9, and 5 and 3 become 5 and 9.
    if (lo < 0 || lo > last) lo = 0;
    if (hi < 0 || hi > last || hi < lo) hi = last;
  }
  if (scale)
    volume.Resize(static_cast<float>(voxelSizes[0] * 10), static_cast<float>(voxelSizes[1] * 10),
                  static_cast<float>(voxelSizes[2] * 10));
  volume.CalculateBoundingCoords();
  return EC_NoError;
}

TErrorCode TRawVolume::LoadFromFile(const std::string& aFileName, TProgressGauge* aGauge)
{
  // Only the last extension counts, so "a.nii.gz" is dispatched as ".gz".
  const std::string ext = AsciiLower(std::filesystem::path(aFileName).extension().string());
  TErrorCode result = EC_NoError;
  // Asked before the load, which moves the one zero point with the thresholds.
  const bool unsetLocalThresholds = LocalThresholdsUnset(*this);
  try {
    if (ext == ".nii" || ext == ".gz" || ext == ".hdr" || ext == ".img")
      result = LoadAnalyzeVolume(*this, aFileName, aGauge);
    else if (ext == ".gipl")
      result = LoadGiplVolume(*this, aFileName, aGauge);
    else if (ext == ".raw" || ext == ".dat")
      result = LoadRawDat(aFileName);
    else if (ext == ".nrrd")
      result = LoadNRRDFile(aFileName, aGauge);
    else if (ext == ".vol")
      result = LoadVolFile(aFileName, aGauge);
    else
      return EC_NoError;
    if (result == EC_NoError && HasValidData()) {
      CalculateBoundingCoords();
      if (unsetLocalThresholds) ResetLocalThresholds(true);
      SetDirty(false, d_ObjectLoaded, "");
    }
  } catch (const std::exception&) {
    // A reader that throws never assigns result, which then still holds EC_NoError and has to
    // become a failure here.
    if (result == EC_NoError) result = EC_Unknown;
  }
  return result;
}

void ApplyTransferFunctionAfterLoad(TRawVolume& volume)
{
  if (!TransferWidgets.empty()) {
    volume.FillLUT();
    return;
  }
  MainServices().PostToConsole(
      "There is no transfer function for performing Transfer Function rendering. Load or define a "
      "transfer function, and then apply it.",
      1, -1);
}

bool TRawVolume::ReloadFromFile()
{
  // A placed volume keeps its place (read from the patients file, or where the user left
  // it): readers that place or scale a new volume must not do it again.
  const TMatrix4d placed = theMatrix;
  const TErrorCode code = LoadFromFile(fileName, nullptr);
  // An identity matrix means the volume was not placed, so the orientation taken from the file
  // stays. The old place comes back even when the load failed.
  if (placed != MatrixIdentity4x4D()) theMatrix = placed;
  if (code == EC_NoError && HasValidData()) {
    CalculateHistogramForTransferFunct(nullptr);
    ApplyTransferFunctionAfterLoad(*this);
    return true;
  }
  MainServices().PostToConsole("The volume \"" + name + "\" could not be loaded from \"" + fileName + "\".", 2, -1);
  return false;
}
