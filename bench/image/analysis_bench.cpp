// Image analysis on a radiograph-sized picture (2000 x 1500 unless given by the arguments
// of a case): non-local means (search 4, patch 3) and alignment by
// mutual information of a shifted and turned copy. analysis_vs_skimage.sh runs it beside
// scikit-image's equivalents on the same picture, written to $MORVANE_BENCH_PICTURE.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>

#include <benchmark/benchmark.h>

#include "image/analysis/mutual_information.h"
#include "image/analysis/non_local_means.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "platform/bitmap.h"

namespace {

// A radiograph-like grey picture: smooth shapes over a gradient, with noise.
Bitmap Radiograph(int w, int h)
{
  Bitmap b(w, h);
  std::mt19937 random(1);
  std::normal_distribution<double> noise(0.0, 8.0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double shape = 60 * std::sin(x * 0.006) * std::cos(y * 0.008) + 0.02 * x + 0.03 * y;
      const int v = static_cast<int>(std::clamp(100 + shape + noise(random), 0.0, 255.0));
      b.SetPixel(x, y, 0xFF000000u | (uint32_t(v) << 16) | (uint32_t(v) << 8) | uint32_t(v));
    }
  return b;
}

// The picture of the run: the PNG at $MORVANE_BENCH_PICTURE when it has the size asked,
// else the synthetic one.
Bitmap Picture(int w, int h)
{
  if (const char* file = std::getenv("MORVANE_BENCH_PICTURE")) {
    Bitmap b;
    b.LoadFromFile(file);
    if (b.Width() == w && b.Height() == h) return b;
  }
  return Radiograph(w, h);
}

void BM_NonLocalMeans(benchmark::State& state)
{
  const Bitmap source = Picture(2000, 1500);
  for (auto _ : state) {
    Bitmap b = source;
    NonLocalMeansBitmap(&b, 4, 3, nullptr);
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_NonLocalMeans)->Unit(benchmark::kMillisecond);

// The moving image is the picture placed 7.5 pixels right, 4 down and turned by 2 degrees;
// the search starts there over the central 1000 x 750 pixels, 25 % subsampled, bilinear.
void BM_MutualInformationAlign(benchmark::State& state)
{
  TRawImage fixed, moving;
  fixed.RI_bitmap = Picture(2000, 1500);
  moving.RI_bitmap = fixed.RI_bitmap;
  fixed.theMatrix = MatrixIdentity4x4D();
  const TMatrix4d start = MatrixMultiply4x4D(
      MatrixRotationEulerAbout4x4D(0, 0, 2 * std::numbers::pi / 180, 1000, 750, 0),
      MatrixTranslate4x4D(MatrixIdentity4x4D(), 7.5, 4, 0, true));
  TV2WordArray all;
  for (uint16_t y = 375; y < 1125; ++y)
    for (uint16_t x = 500; x < 1500; ++x) all.push_back({x, y});
  int32_t sweeps = 0;
  double error = 0;
  for (auto _ : state) {
    TV2WordArray samples = all;
    std::mt19937 random(5);
    SubsampleCoords(samples, 25, random);
    T1DByteVector a;
    moving.PixelValuesAtCoords(samples, a);
    TAlignSearch search;
    search.centre = CoordsCentre(all);
    search.evaluate = [&](const TMatrix4d& pose) {
      return PoseMutualInformation(fixed, samples, a, pose, 1);
    };
    double best = search.evaluate(start);
    const TMatrix4d found = search.Run(start, best, &sweeps);
    const vectord3 c = MatrixTransformPoint3D({1000, 750, 0}, found);
    error = std::hypot(c[0] - 1000, c[1] - 750);
  }
  state.counters["sweeps"] = sweeps;
  state.counters["centre_error_px"] = error;
}
BENCHMARK(BM_MutualInformationAlign)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
