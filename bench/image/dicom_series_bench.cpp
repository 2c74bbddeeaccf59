// Decoding a DICOM CT series: every file of $MORVANE_BENCH_DICOM_JPEG (lossless JPEG)
// and of $MORVANE_BENCH_DICOM_PLAIN (uncompressed) read and converted to samples, as the
// image commands do. dicom_series_vs_dcmtk.sh makes the series and times the reference
// tools on the same files.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/files/file_io.h"
#include "image/formats/dicom_image.h"

namespace {

std::vector<std::string> SeriesFiles(const char* variable)
{
  std::vector<std::string> files;
  const char* folder = std::getenv(variable);
  if (!folder) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

void DecodeSeries(benchmark::State& state, const char* variable)
{
  const std::vector<std::string> files = SeriesFiles(variable);
  if (files.empty()) {
    state.SkipWithError("set the series folder variable (see dicom_series_vs_dcmtk.sh)");
    return;
  }
  int64_t samples = 0;
  for (auto _ : state) {
    for (const std::string& file : files) {
      // As the image commands do: the whole file in memory, then the reader.
      const std::string bytes = ReadWholeFile(file);
      TDICOMImage image;
      if (!image.LoadFromBytes(bytes, 0, true)) {
        state.SkipWithError(("cannot read " + file + ": " + image.errorText).c_str());
        return;
      }
      samples += int64_t{image.width} * image.height;
      benchmark::DoNotOptimize(image.theStream.Memory());
    }
  }
  state.counters["slices"] = static_cast<double>(files.size());
  state.SetItemsProcessed(samples);
}

void BM_LosslessJpegSeries(benchmark::State& state)
{
  DecodeSeries(state, "MORVANE_BENCH_DICOM_JPEG");
}
void BM_UncompressedSeries(benchmark::State& state)
{
  DecodeSeries(state, "MORVANE_BENCH_DICOM_PLAIN");
}

}  // namespace

BENCHMARK(BM_LosslessJpegSeries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UncompressedSeries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
