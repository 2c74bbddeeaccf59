// A triangle soup to a connected mesh with normals, area and volume, at 0.5, 1 and 2
// million triangles of a UV sphere. With --write-soups=DIR the soups are also written as
// raw little-endian Doubles (nine per triangle, soup_<n>.f64) for mesh_vs_open3d.sh.

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"

namespace {

// A closed UV sphere of radius 100 with 2 * segments * (rings - 1) triangles, as a soup:
// the corners of neighbouring triangles are the same grid points, so they weld exactly.
TVd3Array SphereSoup(int64_t triangles)
{
  // The count is met only nearly: 500000 gives 355 rings and 706 segments, so 2 * 706 * 354 =
  // 499848 triangles, while 1000000 gives 501 and 1000 and is exact. The division rounds down, so
  // the soup never outgrows the reserved space.
  const int rings = static_cast<int>(std::lround(std::sqrt(triangles / 4.0))) + 1;
  const int segments = static_cast<int>(triangles / (2 * (rings - 1)));
  auto point = [&](int ring, int seg) -> vectord3 {
    // The poles are constants, so every segment gets the same point there; sin(M_PI) is not
    // exactly 0.
    if (ring == 0) return {0, 0, 100};
    if (ring == rings) return {0, 0, -100};
    // The modulo closes the seam: seg == segments gives bit for bit the point of seg 0, which the
    // cosine and sine of 2 pi would not.
    const double theta = M_PI * ring / rings, phi = 2 * M_PI * (seg % segments) / segments;
    return {100 * std::sin(theta) * std::cos(phi), 100 * std::sin(theta) * std::sin(phi),
            100 * std::cos(theta)};
  };
  TVd3Array soup;
  soup.reserve(static_cast<size_t>(triangles) * 3);
  for (int s = 0; s < segments; ++s)
    soup.insert(soup.end(), {point(0, 0), point(1, s), point(1, s + 1)});
  // Each quad between two rings is split along the diagonal from (r, s) to (r + 1, s + 1), wound
  // outwards.
  for (int r = 1; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      soup.insert(soup.end(), {point(r, s), point(r + 1, s), point(r + 1, s + 1)});
      soup.insert(soup.end(), {point(r, s), point(r + 1, s + 1), point(r, s + 1)});
    }
  // The corners run from s + 1 to s, the reverse of the top cap, so that these triangles face
  // outwards too.
  for (int s = 0; s < segments; ++s)
    soup.insert(soup.end(), {point(rings, 0), point(rings - 1, s + 1), point(rings - 1, s)});
  return soup;
}

// Builds each soup once and shares it between the benchmarks and WriteSoups.
const TVd3Array& Soup(int64_t triangles)
{
  static std::map<int64_t, TVd3Array> soups;
  auto it = soups.find(triangles);
  if (it == soups.end()) it = soups.emplace(triangles, SphereSoup(triangles)).first;
  return it->second;
}

void Report(benchmark::State& state, const TVd3Array& soup)
{
  state.counters["triangles"] = static_cast<double>(soup.size() / 3);
  // Inverting the rate gives seconds per triangle: 1000000 triangles in 0.5 s are 5e-7, which the
  // console shows as 500n.
  state.counters["ns_per_triangle"] = benchmark::Counter(
      static_cast<double>(soup.size() / 3),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Weld, consolidate, manifold test and normals: everything CreateFromTriSoup does.
void BM_SoupToMesh(benchmark::State& state)
{
  const TVd3Array& soup = Soup(state.range(0));
  for (auto _ : state) {
    TMeshSurface m;
    m.CreateFromTriSoup(soup);
    benchmark::DoNotOptimize(m.vertices.data());
  }
  Report(state, soup);
}

void BM_SoupToMeshAreaVolume(benchmark::State& state)
{
  const TVd3Array& soup = Soup(state.range(0));
  double volume = 0;
  for (auto _ : state) {
    TMeshSurface m;
    m.CreateFromTriSoup(soup);
    benchmark::DoNotOptimize(m.MeshArea());
    volume = m.MeshVolume();
  }
  state.counters["volume"] = volume / 0.001;
  Report(state, soup);
}

// The mesh is built once outside the timed loop, and each iteration recomputes the normals of that
// same mesh.
void BM_NormalsAreaVolume(benchmark::State& state)
{
  const TVd3Array& soup = Soup(state.range(0));
  TMeshSurface m;
  m.CreateFromTriSoup(soup);
  for (auto _ : state) {
    m.CalculateVertexNormalsFromFaces(true);
    benchmark::DoNotOptimize(m.MeshArea());
    benchmark::DoNotOptimize(m.MeshVolume());
  }
  Report(state, soup);
}

constexpr int64_t Sizes[] = {500000, 1000000, 2000000};

// With UseRealTime the rates are taken over wall-clock time, so work done on other threads is not
// left out of the figure.
void Sizes3(benchmark::internal::Benchmark* b)
{
  for (int64_t n : Sizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_SoupToMesh)->Apply(Sizes3);
BENCHMARK(BM_SoupToMeshAreaVolume)->Apply(Sizes3);
BENCHMARK(BM_NormalsAreaVolume)->Apply(Sizes3);

void WriteSoups(const std::string& folder)
{
  for (int64_t n : Sizes) {
    const TVd3Array& soup = Soup(n);
    // The name carries the requested size, not the exact count: soup_500000.f64 holds 499848
    // triangles of 72 bytes. A reader should take the count from the file's length.
    std::ofstream out(folder + "/soup_" + std::to_string(n) + ".f64", std::ios::binary);
    out.write(reinterpret_cast<const char*>(soup.data()),
              static_cast<std::streamsize>(soup.size() * sizeof(vectord3)));
  }
}

}  // namespace

int main(int argc, char** argv)
{
  // A global setting, made before any benchmark builds a mesh so that all of them run under the
  // same one.
  AutoCorrectMeshTopology = false;
  TakeFlag(argc, argv, "--write-soups=", WriteSoups);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
