// 100 implicit steps of a tetrahedral cantilever pulled down on every free particle,
// from a freshly loaded body (the first step assembles the stiffness), at about 5,000,
// 10,000 and 20,000 tetrahedra; the counters give the elements and the particles.
#include <string>

#include <benchmark/benchmark.h>

#include "softbody/softbody_fixtures.h"

namespace {

void BM_ImplicitSteps(benchmark::State& state)
{
  const int nx = int(state.range(0)), ny = int(state.range(1)), nz = int(state.range(2));
  TFixedPullHost host({0, 0, -100});
  TSoftBody body;
  BuildTetraBeam(body, nx, ny, nz, 10.0f, true);
  for (auto _ : state) {
    body.ResetShape();
    body.Xg.clear();
    for (int step = 0; step < 100; ++step)
      if (const TStatus status = body.ImplicitSolveTetraFEM(); !status.Ok())
        state.SkipWithError(status.Message().c_str());
    benchmark::DoNotOptimize(body.Xg.data());
  }
  state.counters["tetrahedra"] = double(body.tetras.size());
  state.counters["particles"] = double(body.vertices.size());
}
BENCHMARK(BM_ImplicitSteps)
    ->Args({21, 8, 5})
    ->Args({28, 10, 6})
    ->Args({42, 10, 8})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
