// Builds a volume from the one DICOM series of a folder as the volume-open window does:
// a header pass over the files, the slice order, then every slice read and written into
// the volume. Prints the seconds of each phase and the bytes the header pass read from
// the files. Usage: volume_open_bench <folder>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "framework/files/file_io.h"
#include "image/formats/dicom_image.h"
#include "ui/volume_open/series_tree.h"
#include "ui/volume_open/volume_build.h"
#include "volume/record/raw_volume.h"

namespace {

// The bytes this process has read through read() so far (rchar of /proc/self/io).
long long BytesRead()
{
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

}  // namespace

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
  const long long readBefore = BytesRead();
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
  const long long scanBytes = BytesRead() - readBefore;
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
  std::printf(
      "slices %zu  voxels %d x %d x %d  scan %.3f s (%.1f MB read)  build %.3f s  total %.3f s\n",
      build.slices.size(), volume.xnum, volume.ynum, volume.znum, seconds(start, scanned),
      double(scanBytes) / 1e6, seconds(scanned, built), seconds(start, built));
  return 0;
}
