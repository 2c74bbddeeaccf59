// Delaunay triangulation of 100,000 uniform random points in the unit square.
// scipy's figure for the same points comes from
// tests/tools/math_geometry_delaunay.py bench, which draws them with the same
// SplitMix64 sequence.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "math/geometry/delaunay.h"

namespace {

// SplitMix64 numbers as Doubles in [0, 1): the top 53 bits over 2^53.
double NextUniform(uint64_t& state)
{
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

void BM_Delaunay100k(benchmark::State& state)
{
  uint64_t seed = 1;
  std::vector<vectord2> pts(100000);
  for (auto& p : pts) {
    const double x = NextUniform(seed);
    p = {x, NextUniform(seed)};
  }
  for (auto _ : state) benchmark::DoNotOptimize(DelaunayTriangles(pts));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pts.size()));
}
BENCHMARK(BM_Delaunay100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
