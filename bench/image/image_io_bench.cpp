#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <benchmark/benchmark.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "image/record/raw_image.h"

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

// A radiograph-like 16-bit PGM: smooth shapes over a gradient, with noise.
std::string SyntheticPgm()
{
  std::string pgm = "P5\n" + std::to_string(Width) + " " + std::to_string(Height) + "\n65535\n";
  std::mt19937 random(1);
  std::normal_distribution<double> noise(0.0, 300.0);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const double shape = 12000 * std::sin(x * 0.003) * std::cos(y * 0.004) + 8.0 * x + 5.0 * y;
      const auto v = static_cast<uint16_t>(std::clamp(20000 + shape + noise(random), 0.0, 65535.0));
      pgm += static_cast<char>(v >> 8);
      pgm += static_cast<char>(v & 0xFF);
    }
  return pgm;
}

// The input file: $MORVANE_BENCH_PGM when set, else a synthetic one in the temp folder.
const std::string& InputFile()
{
  static const std::string name = [] {
    if (const char* given = std::getenv("MORVANE_BENCH_PGM")) return std::string(given);
    const std::string file =
        (std::filesystem::temp_directory_path() / "morvane_bench.pgm").string();
    WriteFileAtomically(file, SyntheticPgm());
    return file;
  }();
  return name;
}

std::string OutputFile()
{
  return (std::filesystem::temp_directory_path() / "morvane_bench_out.png").string();
}

void LoadOrAbort(TRawImage& image, benchmark::State& state)
{
  FileStream stream(InputFile(), FileMode::OpenRead);
  if (image.LoadFromStreamPGM(stream) != 0) state.SkipWithError("cannot read the PGM file");
}

void BM_LoadPgm16(benchmark::State& state)
{
  for (auto _ : state) {
    TRawImage image;
    LoadOrAbort(image, state);
    benchmark::DoNotOptimize(image.theBits.Memory());
  }
}
BENCHMARK(BM_LoadPgm16)->Unit(benchmark::kMillisecond);

void BM_SavePng(benchmark::State& state)
{
  TRawImage image;
  LoadOrAbort(image, state);
  image.DrawToBitmap(&image.RI_bitmap);
  for (auto _ : state)
    if (image.SaveToFilePNG(OutputFile()) != 0) state.SkipWithError("cannot write the PNG file");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(OutputFile()));
}
BENCHMARK(BM_SavePng)->Unit(benchmark::kMillisecond);

// What a conversion does: read, render the display bitmap, write.
void BM_PgmToPng(benchmark::State& state)
{
  for (auto _ : state) {
    TRawImage image;
    LoadOrAbort(image, state);
    image.DrawToBitmap(&image.RI_bitmap);
    if (image.SaveToFilePNG(OutputFile()) != 0) state.SkipWithError("cannot write the PNG file");
  }
}
BENCHMARK(BM_PgmToPng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
