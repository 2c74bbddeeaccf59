// Cropping a closed torus of 2 million triangles (and 0.5 and 1 million, for the growth:
// the split and the deletion should be linear in triangles) to a box whose top face cuts
// it, with and without caps, and 100 parallel plane sections of it. The capped crop at
// z = 0 of VTK's sphere of radius 20 mm at theta x phi resolutions from 1800 x 600 (2.15
// million triangles) to 2240 x 2240 (10 million), whose sections nearly share one circle.
// With --write-mesh=DIR the 2-million-triangle torus is written for cutting_vs_vtk.py as
// raw little-endian data: torus.f32 (x, y, z per vertex), torus.i32 (three vertex indices
// per triangle).

#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "bench_torus.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/support/uv_sphere.h"

namespace {

// The plane z = 10.3, between the rings of vertices.
constexpr double CutHeight = 10.3;

void Crop(benchmark::State& state, bool (TMeshSurface::*crop)())
{
  const int32_t rows = int32_t(state.range(0));
  TMeshSurface original;
  BuildTorus(original, rows, rows / 4);
  TMeshSurface torus;
  for (auto _ : state) {
    state.PauseTiming();
    torus.CopyDataFrom(original);
    torus.clip = torus.boundingCoords;
    torus.clip[1][2] = CutHeight;
    state.ResumeTiming();
    (torus.*crop)();
  }
  state.counters["triangles"] = double(original.TriangleCount());
  state.counters["kept"] = double(torus.TriangleCount());
}

void BM_CropStraight(benchmark::State& state)
{
  Crop(state, &TMeshSurface::CropToClipped);
}
void BM_CropCapped(benchmark::State& state)
{
  Crop(state, &TMeshSurface::CropToClippedCapped);
}
BENCHMARK(BM_CropStraight)->Arg(1000)->Arg(1414)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CropCapped)->Arg(1000)->Arg(1414)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CropCappedUvSphere(benchmark::State& state)
{
  TMeshSurface original;
  BuildUvSphere(original, int32_t(state.range(0)), int32_t(state.range(1)), 20);
  TMeshSurface sphere;
  for (auto _ : state) {
    state.PauseTiming();
    sphere.CopyDataFrom(original);
    sphere.clip = sphere.boundingCoords;
    sphere.clip[1][2] = 0;
    state.ResumeTiming();
    sphere.CropToClippedCapped();
  }
  state.counters["triangles"] = double(original.TriangleCount());
  state.counters["kept"] = double(sphere.TriangleCount());
}
BENCHMARK(BM_CropCappedUvSphere)
    ->Args({1800, 600})
    ->Args({1800, 1000})
    ->Args({1414, 1414})
    ->Args({1800, 1800})
    ->Args({2240, 2240})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 planes z = -39.5 + 0.79 k.
void BM_HundredSections(benchmark::State& state)
{
  const int32_t rows = int32_t(state.range(0));
  TMeshSurface torus;
  BuildTorus(torus, rows, rows / 4);
  size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (int32_t k = 0; k < 100; ++k)
      lines += torus
                   .SliceSections(
                       MatrixTranslate4x4D(MatrixIdentity4x4D(), 0, 0, -39.5 + 0.79 * k, true))
                   .size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["triangles"] = double(torus.TriangleCount());
  state.counters["lines"] = double(lines);
}
BENCHMARK(BM_HundredSections)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteMesh(const std::string& folder)
{
  TMeshSurface torus;
  BuildTorus(torus, 2000, 500);
  std::ofstream positions(folder + "/torus.f32", std::ios::binary),
      triangles(folder + "/torus.i32", std::ios::binary);
  for (const TMeshVertex& v : torus.vertices)
    for (float c : {v.x, v.y, v.z}) positions.write(reinterpret_cast<const char*>(&c), 4);
  for (const TMeshEdge& e : torus.edges) triangles.write(reinterpret_cast<const char*>(&e.v), 4);
}

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--write-mesh=", WriteMesh);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
