// Mean and Gaussian curvature at every vertex of a torus of 1 million vertices (and 250
// thousand, for growth), every core sharing the vertices. With --write-mesh=DIR the
// 1-million-vertex torus is written for curvature_vs_vtk.py as raw little-endian data:
// torus.f32 (x, y, z per vertex), torus.i32 (three vertex indices per triangle).

#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "bench_torus.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A square grid of state.range(0) x state.range(0) vertices.
void Curvature(benchmark::State& state, int32_t mode)
{
  const int32_t rows = int32_t(state.range(0));
  TMeshSurface torus;
  BuildTorus(torus, rows, rows);
  torus.CalculateVertexNormalsFromFaces(true);
  for (auto _ : state) {
    const bool done = torus.ComputeCurvatureAdjacentNormalCubic(mode, {0, 0, 0}, nullptr, 0, 0);
    benchmark::DoNotOptimize(done);
  }
  state.counters["vertices"] = double(torus.vertices.size());
}

void BM_MeanCurvature(benchmark::State& state)
{
  Curvature(state, 0);
}
void BM_GaussianCurvature(benchmark::State& state)
{
  Curvature(state, 1);
}
BENCHMARK(BM_MeanCurvature)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GaussianCurvature)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteMesh(const std::string& folder)
{
  TMeshSurface torus;
  BuildTorus(torus, 1000, 1000);
  torus.CalculateVertexNormalsFromFaces(true);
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
