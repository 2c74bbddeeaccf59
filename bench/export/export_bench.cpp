// Times the 3D PDF of a 1,002,528-triangle grid (U3D encoding, deflate, PDF bytes) and a
// 300-frame 1280 x 1024 Motion-JPEG movie. With MORVANE_BENCH_FRAMES set, the movie's
// frames are also written there as raw BGRA for the comparison with ffmpeg.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "export/avi_writer.h"
#include "export/export_fixtures.h"
#include "export/pdf_file.h"
#include "export/pdf_views.h"
#include "export/u3d_file.h"
#include "platform/bitmap.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024, kFrames = 300;

Bitmap MovieFrame(int i)
{
  Bitmap b(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = b.ScanLine(y);
    for (int x = 0; x < kWidth; ++x)
      row[x] = 0xFF000000u | uint32_t((x + 3 * i) & 0xFF) << 16 | uint32_t((y + i) & 0xFF) << 8 |
               uint32_t(((x ^ y) + i) & 0xFF);
  }
  return b;
}

void BM_Pdf3DMillionTriangles(benchmark::State& state)
{
  const auto canvas = GridScene(708);
  PDFAspectRatio = 1.25;
  PDFObjectNames = {"Grid"};
  PDFViews[0].include = true;
  PDFViews[0].objectVisibility = {true};
  for (auto _ : state) {
    TU3DFile u3d;
    if (!u3d.CreateStream(*canvas)) state.SkipWithError("encoding failed");
    TPDFFile pdf;
    pdf.SetU3DDataStream(u3d.Bytes());
    pdf.CreateStrings();
    pdf.CreateStream();
    benchmark::DoNotOptimize(pdf.Bytes().size());
    state.counters["pdf_MB"] = double(pdf.Bytes().size()) / 1e6;
  }
  state.counters["triangles"] = double(canvas->DrawObjects[0]->trisArray.size());
}
BENCHMARK(BM_Pdf3DMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Movie300Frames(benchmark::State& state)
{
  std::vector<Bitmap> frames;
  for (int i = 0; i < 10; ++i) frames.push_back(MovieFrame(i * 30));
  if (const char* raw = std::getenv("MORVANE_BENCH_FRAMES")) {
    std::ofstream out(raw, std::ios::binary);
    for (int i = 0; i < kFrames; ++i)
      out.write(reinterpret_cast<const char*>(frames[size_t(i % 10)].Bits()),
                std::streamsize(kWidth) * kHeight * 4);
  }
  const std::string file = (std::filesystem::temp_directory_path() / "morvane_bench.avi").string();
  for (auto _ : state) {
    TAviWriter writer(file, kWidth, kHeight);
    for (int i = 0; i < kFrames; ++i) writer.AddFrame(frames[size_t(i % 10)]);
    writer.Finish();
  }
  state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
  std::filesystem::remove(file);
}
BENCHMARK(BM_Movie300Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
