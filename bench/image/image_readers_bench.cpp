// Our side of readers_vs_references.sh: each file (or folder of files) named in the
// environment read from disk (mapped, as the image commands do) and turned into an image
// record's samples. One benchmark per entry, named by it:
//   MORVANE_BENCH_DICOM  DICOM files or folders (a folder is one pass over its files)
//   MORVANE_BENCH_TIFF   TIFF files
//   MORVANE_BENCH_PGM    PGM files
// Entries are separated by ':'.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/files/mapped_file.h"
#include "framework/files/streams.h"
#include "image/formats/image_readers.h"
#include "image/record/raw_image.h"

namespace {

std::vector<std::string> Entries(const char* variable)
{
  std::vector<std::string> entries;
  const char* value = std::getenv(variable);
  std::istringstream list(value ? value : "");
  for (std::string entry; std::getline(list, entry, ':');)
    if (!entry.empty()) entries.push_back(entry);
  return entries;
}

std::vector<std::string> FilesOf(const std::string& entry)
{
  std::vector<std::string> files;
  if (!std::filesystem::is_directory(entry)) return {entry};
  for (const auto& e : std::filesystem::directory_iterator(entry))
    if (e.is_regular_file()) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void ReadDicom(benchmark::State& state, const std::vector<std::string>& files)
{
  for (auto _ : state)
    for (const std::string& file : files) {
      TRawImage image;
      TDicomImageFileInfo info;
      std::string reason;
      if (!ReadDicomImage(MappedFile(file).Bytes(), image, info, &reason)) {
        state.SkipWithError((file + ": " + reason).c_str());
        return;
      }
      benchmark::DoNotOptimize(image.theBits.Memory());
    }
}

void ReadTiff(benchmark::State& state, const std::string& file)
{
  for (auto _ : state) {
    TRawImage image;
    std::string reason;
    if (!ReadImageByExtension(MappedFile(file).Bytes(), ".tif", image, &reason)) {
      state.SkipWithError((file + ": " + reason).c_str());
      return;
    }
    benchmark::DoNotOptimize(image.theBits.Memory());
  }
}

void ReadPgm(benchmark::State& state, const std::string& file)
{
  for (auto _ : state) {
    TRawImage image;
    FileStream stream(file, FileMode::OpenRead);
    if (image.LoadFromStreamPGM(stream) != 0) {
      state.SkipWithError((file + ": cannot be read").c_str());
      return;
    }
    benchmark::DoNotOptimize(image.theBits.Memory());
  }
}

std::string Name(const std::string& kind, const std::string& entry)
{
  return kind + "/" + std::filesystem::path(entry).filename().string();
}

}  // namespace

int main(int argc, char** argv)
{
  for (const std::string& entry : Entries("MORVANE_BENCH_DICOM"))
    benchmark::RegisterBenchmark(Name("dicom", entry).c_str(), ReadDicom, FilesOf(entry))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  for (const std::string& entry : Entries("MORVANE_BENCH_TIFF"))
    benchmark::RegisterBenchmark(Name("tiff", entry).c_str(), ReadTiff, entry)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  for (const std::string& entry : Entries("MORVANE_BENCH_PGM"))
    benchmark::RegisterBenchmark(Name("pgm", entry).c_str(), ReadPgm, entry)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
