// Builds a volume from the one DICOM series of a folder as the volume-open window does:
// a header pass over the files, the slice order, then every slice read and written into
// the volume. Prints the seconds of each phase. Usage: volume_open_bench <folder>
#include <chrono>
#include <cstdio>

#include "framework/files/file_io.h"
#include "image/formats/dicom_image.h"
#include "ui/volume_open/series_tree.h"
#include "ui/volume_open/volume_build.h"
#include "volume/record/raw_volume.h"

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder of one DICOM series>\n", argv[0]);
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const auto start = Clock::now();
  std::vector<TDCMInfoStruct> records;
  for (const std::string& file : ListFilesBelow(argv[1])) {
    TDCMInfoStruct info;
    TDCMFrameArray frames;
    if (PeekDICOMImageEx(file, info, frames)) records.push_back(info);
  }
  TVolumeOpenTree tree;
  BuildFolderTree(tree, records);
  const auto scanned = Clock::now();
  TSliceBuild build;
  for (int32_t n : tree.DepthFirst())
    if (tree.nodes[n].info.RecordType == dcmImage)
      build.slices.push_back({tree.nodes[n].info.FileName, 0});
  if (build.slices.empty()) return 1;
  TDICOMImage header;
  header.LoadFromBytes(ReadWholeFile(build.slices[0].fileName), 0, false);
  build.cropRight = header.width - 1;
  build.cropBottom = header.height - 1;
  if (header.imageOrientation[0] != 0) build.orientTop = header.imageOrientation[0];
  if (header.imageOrientation[1] != 0) build.orientRight = header.imageOrientation[1];
  TRawVolume volume;
  std::string message;
  if (BuildVolumeFromSlices(volume, build, nullptr, message) != EC_NoError) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  const auto built = Clock::now();
  std::printf("slices %zu  voxels %d x %d x %d  scan %.3f s  build %.3f s  total %.3f s\n",
              build.slices.size(), volume.xnum, volume.ynum, volume.znum, seconds(start, scanned),
              seconds(scanned, built), seconds(start, built));
  return 0;
}
