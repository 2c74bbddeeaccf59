#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/return_struct.h"

class TRawVolume;
class TVoxelBricksBuilder;
class TProgressGauge;

// What the volume readers share.

// The voxel grid a reader found, with the voxel sizes in millimetres and the voxel
// stream (x fastest, little-endian, bytesPerVoxel 1 or 2).
struct TVoxelFileData {
  int32_t sizes[3] = {0, 0, 0};
  double voxelSizes[3] = {1, 1, 1};
  uint8_t bytesPerVoxel = 1;
  std::string voxels;
  size_t voxelOffset = 0;  // where the stream starts in voxels
  int32_t valueOffset = 0;  // a stored voxel stands for the value voxel + valueOffset
};

// Sizes of 1 to 32767 voxels per axis.
bool ValidVolumeSizes(const int32_t sizes[3]);
// The voxel count of valid sizes.
uint64_t VoxelCount(const int32_t sizes[3]);

// Puts data into the volume: sizes, bricks, range, window and value offset (the
// thresholds keep their real values); on success also the clip repair (each clip bound
// outside 0..n-1 reset) and, when scale is set, the voxel sizes times 10 into theMatrix.
// On failure the volume is left as it was.
TErrorCode TakeVoxelFile(TRawVolume& volume, const TVoxelFileData& data, bool scale,
                         TProgressGauge* aGauge);
// The same for bricks a reader built itself from the stream it read.
TErrorCode TakeVoxelBricks(TRawVolume& volume, TVoxelBricksBuilder& builder,
                           const double voxelSizes[3], bool scale, int32_t valueOffset);

// Loads an Analyze pair or a NIfTI file; an identity matrix takes the file's orientation.
TErrorCode LoadAnalyzeVolume(TRawVolume& volume, const std::string& aFileName,
                             TProgressGauge* aGauge);
// Loads a GIPL file; an identity matrix becomes its voxel sizes, the volume centred on
// the origin.
TErrorCode LoadGiplVolume(TRawVolume& volume, const std::string& aFileName,
                          TProgressGauge* aGauge);

// Lower-cases the ASCII letters of s.
std::string AsciiLower(std::string_view s);
