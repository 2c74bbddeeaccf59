#pragma once
// The DICOM series of tests/data/ui/volume_open (tests/tools/volume_open_dicom_series.py)
// and the nibabel volumes they were made from, turned to the volume's axes.

#include <filesystem>
#include <string>
#include <vector>

#include "volume/io/analyze_file.h"

inline std::string VolumeOpenFixture(const std::string& name)
{
  return (std::filesystem::path(MORVANE_TEST_DATA) / "ui" / "volume_open" / name).string();
}

// The canonical volume: sizes, voxel sizes in mm and values, x fastest.
struct TCanonicalVolume {
  int sizes[3] = {0, 0, 0};
  double voxelSizes[3] = {0, 0, 0};
  std::vector<int> values;
};

// The canonical volume of a series, or of another file of the fixtures when fileName is given.
inline TCanonicalVolume Canonical(const std::string& series, const std::string& fileName = "")
{
  TAnalyze file;
  TCanonicalVolume out;
  const std::string name = fileName.empty() ? "canonical_" + series + ".nii.gz" : fileName;
  if (file.LoadFromFile(VolumeOpenFixture(name)) != EC_NoError)
    return out;
  out.sizes[0] = file.xnum;
  out.sizes[1] = file.ynum;
  out.sizes[2] = file.znum;
  out.voxelSizes[0] = file.xsize;
  out.voxelSizes[1] = file.ysize;
  out.voxelSizes[2] = file.zsize;
  // The values the file stands for (signed ones are stored shifted up).
  for (size_t i = 0; i + 1 < file.theStream.size(); i += 2)
    out.values.push_back(file.valueOffset +
                         (uint8_t(file.theStream[i]) | uint8_t(file.theStream[i + 1]) << 8));
  return out;
}
