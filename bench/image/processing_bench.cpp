// Automatic thresholds (histogram included) and contrast-limited adaptive equalisation of a
// 4000 x 3000 picture. scikit-image's figures for the same picture come from
// tests/tools/image_processing_bench_skimage.py.

#include <cmath>

#include <benchmark/benchmark.h>

#include "image/processing/auto_thresholds.h"
#include "image/processing/contrast.h"
#include "platform/bitmap.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// The same picture as the script's: smooth waves and a ramp, grey levels 0..255.
const Bitmap& Picture()
{
  static const Bitmap picture = [] {
    Bitmap b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      uint32_t* row = b.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        const double v = 127.5 + 60 * std::sin(x / 97.0) * std::cos(y / 61.0) +
                         60.0 * (x + y) / (kWidth + kHeight) - 30;
        const uint32_t level =
            static_cast<uint32_t>(std::lround(std::fmin(255.0, std::fmax(0.0, v))));
        row[x] = 0xFF000000u | level * 0x010101u;
      }
    }
    return b;
  }();
  return picture;
}

T1DIntegerArray GreyHistogram(const Bitmap& b)
{
  T1DIntegerArray h(256, 0);
  const uint32_t* p = b.Bits();
  for (size_t i = 0, n = static_cast<size_t>(b.Width()) * b.Height(); i < n; ++i) ++h[p[i] & 0xFF];
  return h;
}

void BM_OtsuSingle(benchmark::State& state)
{
  Picture();  // made once, outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(OtsuThresholdSingle(GreyHistogram(Picture())));
}
BENCHMARK(BM_OtsuSingle)->Unit(benchmark::kMillisecond);

void BM_Yen(benchmark::State& state)
{
  for (auto _ : state) benchmark::DoNotOptimize(YenThreshold(GreyHistogram(Picture())));
}
BENCHMARK(BM_Yen)->Unit(benchmark::kMillisecond);

void BM_MultiOtsu(benchmark::State& state)
{
  T1DIntegerArray t;
  for (auto _ : state) {
    OtsuThresholds(GreyHistogram(Picture()), static_cast<int32_t>(state.range(0)), t);
    benchmark::DoNotOptimize(t.data());
  }
}
BENCHMARK(BM_MultiOtsu)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_Clahe(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    Bitmap b = Picture();
    state.ResumeTiming();
    AdaptiveHistogramEqualize(&b, 10, 2.0, nullptr);
    benchmark::DoNotOptimize(b.Bits());
  }
}
BENCHMARK(BM_Clahe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
