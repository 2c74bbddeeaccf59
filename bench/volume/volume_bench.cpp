// Volume loading, bricks and histograms, median filter and region growing on the
// 512 x 512 x 400 volume named by MORVANE_BENCH_NIFTI (plain), MORVANE_BENCH_NIFTI_GZ and
// MORVANE_BENCH_NIFTI_SIGNED (plain, the same values less 1024 as signed samples);
// region growing through a sponge on the 256^3 raw volume named by MORVANE_BENCH_GROW_RAW.
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "volume/record/raw_volume.h"

namespace {

std::string EnvFile(const char* name)
{
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::unique_ptr<TRawVolume> Loaded(benchmark::State& state, const char* env)
{
  auto v = std::make_unique<TRawVolume>();
  if (v->LoadFromFile(EnvFile(env), nullptr) != EC_NoError || !v->HasValidData()) {
    state.SkipWithError("set MORVANE_BENCH_NIFTI, MORVANE_BENCH_NIFTI_GZ and MORVANE_BENCH_NIFTI_SIGNED (volume_vs_scipy.sh)");
    return nullptr;
  }
  return v;
}

void BM_LoadNifti(benchmark::State& state, const char* env)
{
  for (auto _ : state) {
    auto v = Loaded(state, env);
    if (!v) return;
    benchmark::DoNotOptimize(v->theVoxels16.data());
  }
}
BENCHMARK_CAPTURE(BM_LoadNifti, plain, "MORVANE_BENCH_NIFTI")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_LoadNifti, gzip, "MORVANE_BENCH_NIFTI_GZ")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// The first load of a process, as a user opening a file meets it (volume_vs_scipy.sh runs
// each in a process of its own): the plain volume as unsigned and as signed samples.
BENCHMARK_CAPTURE(BM_LoadNifti, first_unsigned, "MORVANE_BENCH_NIFTI")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_LoadNifti, first_signed, "MORVANE_BENCH_NIFTI_SIGNED")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_HistogramPass(benchmark::State& state)
{
  auto v = Loaded(state, "MORVANE_BENCH_NIFTI");
  if (!v) return;
  for (auto _ : state) benchmark::DoNotOptimize(v->CalculateHistogramForTransferFunct(nullptr));
}
BENCHMARK(BM_HistogramPass)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Median3(benchmark::State& state)
{
  auto v = Loaded(state, "MORVANE_BENCH_NIFTI");
  if (!v) return;
  for (auto _ : state) benchmark::DoNotOptimize(v->MedianFilter(1, nullptr));
}
BENCHMARK(BM_Median3)->Unit(benchmark::kMillisecond)->Iterations(1);

// The volume's upper half (z >= 200) lies in 1000..2000, the rest below: the growth from
// its middle fills half the volume.
void BM_RegionGrowHalf(benchmark::State& state)
{
  auto v = Loaded(state, "MORVANE_BENCH_NIFTI");
  if (!v) return;
  v->AddLabels();
  v->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // seed in voxel coordinates
  RGThresArea = std::numeric_limits<int32_t>::max() - 1;
  for (auto _ : state) {
    state.PauseTiming();
    v->ClearLabels();
    state.ResumeTiming();
    v->RegionGrow3DThreshold(256.5f, 256.5f, 300.5f, 1000, 2000);
  }
  state.counters["voxels"] = v->CountLabels();
}
BENCHMARK(BM_RegionGrowHalf)->Unit(benchmark::kMillisecond)->Iterations(1);

// The spongy upper half of smoothed noise (region_grow_vs_skimage.sh), seed (128, 128, 128)
// at 1500, range 1000..2000, 26 neighbours.
void BM_RegionGrowSponge(benchmark::State& state)
{
  std::ifstream in(EnvFile("MORVANE_BENCH_GROW_RAW"), std::ios::binary);
  std::string bytes(size_t{2} << 24, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  auto v = std::make_unique<TRawVolume>();
  v->xnum = v->ynum = v->znum = 256;
  if (!in || v->RestructureToBricksMetaBricks(bytes, 0, 2, nullptr) != EC_NoError) {
    state.SkipWithError("set MORVANE_BENCH_GROW_RAW (region_grow_vs_skimage.sh)");
    return;
  }
  v->AddLabels();
  v->theMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // seed in voxel coordinates
  RGThresArea = std::numeric_limits<int32_t>::max() - 1;
  RGThresDir = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v->ClearLabels();
    state.ResumeTiming();
    v->RegionGrow3DThreshold(128.5f, 128.5f, 128.5f, 1000, 2000);
  }
  state.counters["voxels"] = v->CountLabels();
}
BENCHMARK(BM_RegionGrowSponge)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
