// The cut along the crossing of two tori of about 500 thousand triangles each (seam
// widths 30, no refinement, and 0.3, refined), and the projection of one torus of 500
// thousand triangles onto another of the same size. With --write-mesh=DIR the two crossing
// tori are written for solid_vs_vtk.py as raw little-endian data: a.f32 and b.f32 (x, y, z
// per vertex), a.i32 and b.i32 (three vertex indices per triangle).

#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "framework/program/long_process.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t Rows = 1000, Columns = 250;

// A torus of radii 100 and 40 with rows x columns quads, each split into two triangles; the
// second of a crossing pair stands upright across the first (turned about x, moved by 60
// along x), their tubes crossing twice.
void BuildTorus(TMeshSurface& m, int32_t rows, int32_t columns, bool upright, double scale = 1)
{
  m.SetVerticesLength(rows * columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * (i + 0.37) / rows, v = 2 * M_PI * (j + 0.21) / columns;
      const double x = scale * (100 + 40 * std::cos(v)) * std::cos(u);
      const double y = scale * (100 + 40 * std::cos(v)) * std::sin(u), z = scale * 40 * std::sin(v);
      TMeshVertex& p = m.vertices[size_t(i * columns + j)];
      p.x = float(upright ? x + 60 : x);
      p.y = float(upright ? z : y);
      p.z = float(upright ? -y : z);
    }
  m.SetEdgesLength(6 * rows * columns);
  const auto at = [&](int32_t i, int32_t j) { return (i % rows) * columns + j % columns; };
  int32_t h = 0;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j)
      for (int32_t v : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        m.edges[size_t(h++)] = {v, -1, 0};
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateBoundingCoords();
}

void BM_IntersectCut(benchmark::State& state)
{
  TMeshSurface original, other, torus;
  BuildTorus(original, Rows, Columns, false);
  BuildTorus(other, Rows, Columns, true);
  IntersectSeamWidth = double(state.range(0)) / 10;
  IntersectSelectOnly = false;
  for (auto _ : state) {
    state.PauseTiming();
    torus.CopyDataFrom(original);
    state.ResumeTiming();
    if (torus.IntersectMesh(other, nullptr) != EC_NoError) state.SkipWithError("the cut failed");
  }
  state.counters["triangles"] = double(original.TriangleCount());
  state.counters["kept"] = double(torus.TriangleCount());
}
// Seam widths 30 (no refinement) and 0.3 (the band refined), in tenths.
BENCHMARK(BM_IntersectCut)->Arg(300)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectMesh(benchmark::State& state)
{
  TMeshSurface original, target, torus;
  BuildTorus(original, Rows, Columns, false);
  BuildTorus(target, Rows + 7, Columns + 3, false, 1.05);
  TLongProcessStruct params;
  params.obj = &target;
  for (auto _ : state) {
    state.PauseTiming();
    torus.CopyDataFrom(original);
    state.ResumeTiming();
    TLongProcessStruct run = params;
    torus.ProjectMesh(run);
    if (run.returnType != rtOK) state.SkipWithError("the projection failed");
  }
  state.counters["vertices"] = double(original.vertices.size());
  state.counters["target_triangles"] = double(target.TriangleCount());
}
BENCHMARK(BM_ProjectMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

void Write(const TMeshSurface& m, const std::string& stem)
{
  std::ofstream positions(stem + ".f32", std::ios::binary), triangles(stem + ".i32", std::ios::binary);
  for (const TMeshVertex& v : m.vertices)
    for (float c : {v.x, v.y, v.z}) positions.write(reinterpret_cast<const char*>(&c), 4);
  for (const TMeshEdge& e : m.edges) triangles.write(reinterpret_cast<const char*>(&e.v), 4);
}

void WriteMeshes(const std::string& folder)
{
  TMeshSurface a, b;
  BuildTorus(a, Rows, Columns, false);
  BuildTorus(b, Rows, Columns, true);
  Write(a, folder + "/a");
  Write(b, folder + "/b");
}

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--write-mesh=", WriteMeshes);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
