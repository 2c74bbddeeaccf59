// Volumes from Analyze, NIfTI and GIPL files.
#include <filesystem>

#include "volume/io/analyze_file.h"
#include "volume/io/gipl_file.h"
#include "volume/io/voxel_file.h"
#include "math/geometry/matrix_ops.h"
#include "volume/record/raw_volume.h"

namespace {

template <class TReader>
TVoxelFileData VoxelData(TReader& reader)
{
  TVoxelFileData data;
  data.sizes[0] = reader.xnum;
  data.sizes[1] = reader.ynum;
  data.sizes[2] = reader.znum;
  data.voxelSizes[0] = reader.xsize;
  data.voxelSizes[1] = reader.ysize;
  data.voxelSizes[2] = reader.zsize;
  data.bytesPerVoxel = reader.bytesPerSample;
  data.voxels.swap(reader.theStream);
  return data;
}

}  // namespace

TErrorCode LoadAnalyzeVolume(TRawVolume& volume, const std::string& aFileName,
                             TProgressGauge* aGauge)
{
  if (!std::filesystem::is_regular_file(aFileName)) return EC_FileNotFound;
  TAnalyze file;
  const TErrorCode read = file.LoadFromFile(aFileName);
  if (read != EC_NoError) return read;
  const TVoxelFileData data = VoxelData(file);
  const TMatrix4d oldMatrix = volume.theMatrix;
  if (volume.theMatrix == MatrixIdentity4x4D()) volume.theMatrix = file.theMatrix;
  const TErrorCode result = TakeVoxelFile(volume, data, false, aGauge);
  if (result != EC_NoError) volume.theMatrix = oldMatrix;
  return result;
}

TErrorCode LoadGiplVolume(TRawVolume& volume, const std::string& aFileName,
                          TProgressGauge* aGauge)
{
  TGiplImageFile file;
  const TErrorCode read = file.LoadFromFile(aFileName);
  if (read != EC_NoError) return read;
  return TakeVoxelFile(volume, VoxelData(file), true, aGauge);
}
