// Ten passes of uniform Laplacian smoothing (every step 0.45, the aggressive setting of
// step "Large") of a noisy torus of 1 and 2 million triangles, and of 250 thousand for
// growth. With --write-mesh=DIR the torus of --rows=N rows (1000: a million triangles) is
// written for smoothing_vs_vtk_open3d.sh as raw little-endian data: torus.f32 (x, y, z per
// vertex), torus.i32 (three vertex indices per triangle), and our smoothed positions
// smoothed.f32.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "bench_torus.h"
#include "framework/program/long_process.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The shared torus with its vertices moved along the tube's normal by seeded noise of
// amplitude 1.
void BuildNoisyTorus(TMeshSurface& m, int32_t rows, int32_t columns)
{
  std::mt19937 random(5);
  std::uniform_real_distribution<float> noise(-1, 1);
  BuildTorus(m, rows, columns, [&] { return 40 + noise(random); });
}

TLongProcessStruct TenPasses()
{
  TLongProcessStruct s;
  s.int1 = 10;
  s.single1 = 0.5f;
  s.bool1 = true;
  s.bool2 = true;
  return s;
}

void BM_SmoothTenPasses(benchmark::State& state)
{
  const int32_t rows = int32_t(state.range(0));
  TMeshSurface torus;
  BuildNoisyTorus(torus, rows, rows / 2);
  const std::vector<TMeshVertex> original = torus.vertices;
  for (auto _ : state) {
    state.PauseTiming();
    torus.vertices = original;
    state.ResumeTiming();
    TLongProcessStruct s = TenPasses();
    torus.SmoothMesh(s);
  }
  state.counters["triangles"] = double(torus.TriangleCount());
}
BENCHMARK(BM_SmoothTenPasses)->Arg(500)->Arg(1000)->Arg(1414)->Unit(benchmark::kMillisecond)->UseRealTime();

int32_t WrittenRows = 1000;

void WriteMesh(const std::string& folder)
{
  TMeshSurface torus;
  BuildNoisyTorus(torus, WrittenRows, WrittenRows / 2);
  std::ofstream positions(folder + "/torus.f32", std::ios::binary),
      triangles(folder + "/torus.i32", std::ios::binary);
  for (const TMeshVertex& v : torus.vertices)
    for (float c : {v.x, v.y, v.z}) positions.write(reinterpret_cast<const char*>(&c), 4);
  for (const TMeshEdge& e : torus.edges) triangles.write(reinterpret_cast<const char*>(&e.v), 4);
  TLongProcessStruct s = TenPasses();
  torus.SmoothMesh(s);
  std::ofstream smoothed(folder + "/smoothed.f32", std::ios::binary);
  for (const TMeshVertex& v : torus.vertices)
    for (float c : {v.x, v.y, v.z}) smoothed.write(reinterpret_cast<const char*>(&c), 4);
}

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--rows=", [](const char* value) { WrittenRows = std::atoi(value); });
  TakeFlag(argc, argv, "--write-mesh=", WriteMesh);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
