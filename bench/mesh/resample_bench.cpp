// Decimation of a torus of 0.5, 1 and 2 million triangles to a tenth of its vertices (the
// growth of its time with the size), and one iteration of isotropic remeshing of a torus
// of 500 thousand triangles at its average edge length. With --write-mesh=DIR each torus
// is written for resample_vs_vtk_open3d.sh as raw little-endian data: torus_<rows>.f32
// (x, y, z per vertex) and torus_<rows>.i32 (three vertex indices per triangle), and the
// remeshed torus as remeshed_<rows>.f32 and .i32 for checking its edge lengths.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "bench_torus.h"
#include "framework/program/long_process.h"
#include "mesh/model/mesh_surface.h"

namespace {

std::string writeFolder;

// With --write-mesh=DIR: the mesh as DIR/<name>.f32 and DIR/<name>.i32.
void WriteMesh(const TMeshSurface& m, const std::string& name)
{
  if (writeFolder.empty()) return;
  const std::string stem = writeFolder + "/" + name;
  std::ofstream points(stem + ".f32", std::ios::binary), tris(stem + ".i32", std::ios::binary);
  for (const TMeshVertex& p : m.vertices) points.write(reinterpret_cast<const char*>(&p.x), 12);
  for (const TMeshEdge& e : m.edges) tris.write(reinterpret_cast<const char*>(&e.v), 4);
}

// The shared torus with rows x (rows / 2) quads, with vertex normals.
void BuildTorus(TMeshSurface& m, int32_t rows)
{
  BuildTorus(m, rows, rows / 2);
  m.CalculateVertexNormalsFromFaces(true);
  WriteMesh(m, "torus_" + std::to_string(rows));
}

// FNV-1a over the vertex and half-edge arrays, cut to 32 bits so that a counter holds it
// exactly: a faster decimation must give the same figure.
double Fingerprint(const TMeshSurface& m)
{
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(m.vertices.data(), m.vertices.size() * sizeof(TMeshVertex));
  mix(m.edges.data(), m.edges.size() * sizeof(TMeshEdge));
  return double(uint32_t(h));
}

// rows 707, 1000 and 1414 give 0.5, 1 and 2 million triangles.
void BM_DecimateToATenth(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    TMeshSurface torus;
    BuildTorus(torus, int32_t(state.range(0)));
    TLongProcessStruct s;
    s.int1 = 90;
    s.bool2 = true;
    state.ResumeTiming();
    torus.Decimate(s);
    state.counters["vertices"] = double(torus.vertices.size());
    state.PauseTiming();
    state.counters["fingerprint"] = Fingerprint(torus);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DecimateToATenth)
    ->Arg(707)
    ->Arg(1000)
    ->Arg(1414)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

void BM_RemeshOnce(benchmark::State& state)
{
  for (auto _ : state) {
    state.PauseTiming();
    TMeshSurface torus;
    BuildTorus(torus, int32_t(state.range(0)));
    TLongProcessStruct s;
    s.int1 = 1;
    s.single1 = float(torus.AverageEdgeLength());
    state.ResumeTiming();
    torus.RefineRemeshMesh(s);
    state.counters["triangles"] = double(torus.TriangleCount());
    state.PauseTiming();
    WriteMesh(torus, "remeshed_" + std::to_string(state.range(0)));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemeshOnce)->Arg(707)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--write-mesh=", [](const char* value) { writeFolder = value; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
