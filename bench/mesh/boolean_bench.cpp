// Union and difference of two offset closed spheres of 500 thousand triangles each (and
// 125 thousand, for growth), the second tilted so that no vertex rows line up. With
// --write-mesh=DIR the two 500-thousand-triangle spheres are written for
// boolean_vs_vtk.py as raw little-endian data: a.f32 and b.f32 (x, y, z per vertex), a.i32
// and b.i32 (three vertex indices per triangle).

#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A closed sphere of radius 1000 about centre: rings of columns vertices between the two
// poles, 2 columns rings triangles wound outwards, tilted about x by tilt.
void BuildSphere(TMeshSurface& m, int32_t rings, int32_t columns, const vectord3& centre, double tilt)
{
  const int32_t n = rings * columns + 2;
  m.SetVerticesLength(n);
  const auto place = [&](int32_t i, double x, double y, double z) {
    TMeshVertex& p = m.vertices[size_t(i)];
    p.x = float(centre[0] + x);
    p.y = float(centre[1] + y * std::cos(tilt) - z * std::sin(tilt));
    p.z = float(centre[2] + y * std::sin(tilt) + z * std::cos(tilt));
  };
  for (int32_t i = 0; i < rings; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double theta = M_PI * (i + 1) / (rings + 1), phi = 2 * M_PI * j / columns;
      place(i * columns + j, 1000 * std::sin(theta) * std::cos(phi), 1000 * std::sin(theta) * std::sin(phi),
            1000 * std::cos(theta));
    }
  const int32_t top = n - 2, bottom = n - 1;
  place(top, 0, 0, 1000);
  place(bottom, 0, 0, -1000);
  const auto at = [&](int32_t i, int32_t j) { return i * columns + j % columns; };
  std::vector<int32_t> corners;
  for (int32_t j = 0; j < columns; ++j) {
    for (int32_t v : {top, at(0, j), at(0, j + 1)}) corners.push_back(v);
    for (int32_t v : {bottom, at(rings - 1, j + 1), at(rings - 1, j)}) corners.push_back(v);
    for (int32_t i = 0; i + 1 < rings; ++i)
      for (int32_t v : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        corners.push_back(v);
  }
  m.SetEdgesLength(int32_t(corners.size()));
  for (size_t h = 0; h < corners.size(); ++h) m.edges[h] = {corners[h], -1, 0};
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateVertexNormalsFromFaces(true);
  m.CalculateBoundingCoords();
}

// Rings and columns for about `triangles` triangles (2 columns rings).
void BuildPair(TMeshSurface& a, TMeshSurface& b, int32_t triangles)
{
  const auto rings = int32_t(std::lround(std::sqrt(triangles / 4.0)));
  BuildSphere(a, rings, 2 * rings, {0, 0, 0}, 0);
  BuildSphere(b, rings, 2 * rings, {700, 130, 90}, 0.3);
}

void Boolean(benchmark::State& state, int32_t mode)
{
  TMeshSurface a, b, original;
  BuildPair(original, b, int32_t(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    a.CopyDataFrom(original);
    state.ResumeTiming();
    const TReturnStruct r = a.BooleanMeshUnionTestNew(b, mode, nullptr);
    if (r.returnType != rtOK) state.SkipWithError(r.subtitle.c_str());
  }
  state.counters["triangles"] = double(original.TriangleCount());
  state.counters["result"] = double(a.TriangleCount());
  // Enclosed volume in cubic units (-1 when the result is not closed).
  const double volume = a.MeshVolume();
  state.counters["volume"] = volume < 0 ? -1 : volume * 1000;
}

void BM_BooleanUnion(benchmark::State& state)
{
  Boolean(state, 0);
}
void BM_BooleanDifference(benchmark::State& state)
{
  Boolean(state, 1);
}
BENCHMARK(BM_BooleanUnion)->Arg(125000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BooleanDifference)->Arg(125000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteMeshes(const std::string& folder)
{
  TMeshSurface a, b;
  BuildPair(a, b, 500000);
  for (const auto& [m, name] : {std::pair{&a, "a"}, std::pair{&b, "b"}}) {
    std::ofstream positions(folder + "/" + name + ".f32", std::ios::binary),
        triangles(folder + "/" + name + ".i32", std::ios::binary);
    for (const TMeshVertex& v : m->vertices)
      for (float c : {v.x, v.y, v.z}) positions.write(reinterpret_cast<const char*>(&c), 4);
    for (const TMeshEdge& e : m->edges) triangles.write(reinterpret_cast<const char*>(&e.v), 4);
  }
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
