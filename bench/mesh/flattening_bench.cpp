// One boundary first flattening (incomplete Cholesky preconditioner, as the command
// preselects) of a spherical cap of 100 thousand, 300 thousand and 1 million triangles, to
// show how the time grows with the size. The console lines give each solve's time and
// iteration count; the counters give nanoseconds per triangle.

#include <cmath>
#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/program/long_process.h"
#include "framework/program/services.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

// Prints the flattening's console lines (solve times and iterations) to stderr.
class PrintingServices : public TMainServices {
public:
  void PostToConsole(const std::string& text, uint8_t, int32_t) override
  {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
};

// The cap of a sphere of radius 100 down to 60 degrees from its pole: rings of segments
// around the pole vertex, segments ~ 3 rings so the triangles stay near-equilateral.
void BuildCap(TMeshSurface& m, int64_t triangles)
{
  const int rings = static_cast<int>(std::lround(std::sqrt(triangles / 6.0)));
  const int segments = static_cast<int>(triangles / (2 * rings));
  m.SetVerticesLength(1 + rings * segments);
  m.vertices[0].z = 100;
  for (int k = 1; k <= rings; ++k)
    for (int s = 0; s < segments; ++s) {
      const double polar = M_PI / 3 * k / rings, az = 2 * M_PI * s / segments;
      TMeshVertex& v = m.vertices[size_t(1 + (k - 1) * segments + s)];
      v.x = float(100 * std::sin(polar) * std::cos(az));
      v.y = float(100 * std::sin(polar) * std::sin(az));
      v.z = float(100 * std::cos(polar));
    }
  const auto at = [segments](int k, int s) { return 1 + (k - 1) * segments + s % segments; };
  std::vector<int32_t> corners;
  for (int s = 0; s < segments; ++s) corners.insert(corners.end(), {0, at(1, s), at(1, s + 1)});
  for (int k = 1; k < rings; ++k)
    for (int s = 0; s < segments; ++s) {
      corners.insert(corners.end(), {at(k, s), at(k + 1, s), at(k + 1, s + 1)});
      corners.insert(corners.end(), {at(k, s), at(k + 1, s + 1), at(k, s + 1)});
    }
  m.SetEdgesLength(int32_t(corners.size()));
  for (size_t h = 0; h < corners.size(); ++h) m.edges[h].v = corners[h];
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
}

void BM_BoundaryFirstFlattening(benchmark::State& state)
{
  TMeshSurface cap;
  BuildCap(cap, state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TMeshSurface m;
    m.vertices = cap.vertices;
    m.edges = cap.edges;
    m.groupingTris = cap.groupingTris;
    state.ResumeTiming();
    TLongProcessStruct s;
    s.int1 = 1;
    m.BFF_1_Flatten(s);
    if (s.returnType != rtOK) state.SkipWithError("flattening failed");
  }
  state.counters["triangles"] = double(cap.TriangleCount());
  state.counters["ns_per_triangle"] = benchmark::Counter(
      double(cap.TriangleCount()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoundaryFirstFlattening)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
  PrintingServices console;
  InstallMainServices(&console);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  InstallMainServices(nullptr);
  return 0;
}
