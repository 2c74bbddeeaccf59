// The signed distance field of a closed rippled sphere of 1 million triangles on a 258^3
// grid (256 voxels across the sphere, one of room on each side) and hollowing of the same
// sphere (an inset wall of 5 units at the same resolution). With --write-mesh=FOLDER the
// sphere is also written there (vertices.f32, triangles.i32, grid.txt: origin, voxel size, sizes)
// for sdf_hollow_vs_open3d.sh, which times Open3D's compute_signed_distance at the same voxel centres.

#include <cmath>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/solid/sdf_grid.h"

namespace {

constexpr int32_t Detail = 259;  // 256 voxels along the longest side
constexpr double Pi = 3.14159265358979323846;

// A rippled sphere of radius about 100 (so that its box is a cube): u meridians, v - 1
// rings and a vertex at each pole; 2 u (v - 1) triangles wound outwards.
void BuildBall(TMeshSurface& m, int32_t u, int32_t v)
{
  const auto radius = [](double a, double b) {
    return 100 + 4 * std::sin(7 * a) * std::sin(5 * b);
  };
  m.SetVerticesLength(2 + u * (v - 1));
  m.vertices[0].z = float(radius(0, 0));
  m.vertices[1].z = float(-radius(0, Pi));
  for (int32_t j = 1; j < v; ++j)
    for (int32_t i = 0; i < u; ++i) {
      const double a = 2 * Pi * i / u, b = Pi * j / v, r = radius(a, b);
      TMeshVertex& p = m.vertices[size_t(2 + (j - 1) * u + i)];
      p.x = float(r * std::sin(b) * std::cos(a));
      p.y = float(r * std::sin(b) * std::sin(a));
      p.z = float(r * std::cos(b));
    }
  const auto ring = [u](int32_t j, int32_t i) { return 2 + (j - 1) * u + (i % u); };
  std::vector<int32_t> corners;
  for (int32_t i = 0; i < u; ++i) {
    corners.insert(corners.end(), {0, ring(1, i), ring(1, i + 1)});
    corners.insert(corners.end(), {1, ring(v - 1, i + 1), ring(v - 1, i)});
    for (int32_t j = 1; j < v - 1; ++j)
      corners.insert(corners.end(), {ring(j, i), ring(j + 1, i), ring(j + 1, i + 1), ring(j, i),
                                     ring(j + 1, i + 1), ring(j, i + 1)});
  }
  m.SetEdgesLength(int32_t(corners.size()));
  for (size_t h = 0; h < corners.size(); ++h) m.edges[h].v = corners[h];
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
  m.CalculateBoundingCoords();
}

const TMeshSurface& Ball()
{
  static TMeshSurface ball;
  if (ball.vertices.empty()) BuildBall(ball, 1000, 501);
  return ball;
}

void WriteBall(const std::string& folder)
{
  const TMeshSurface& m = Ball();
  std::ofstream vertices(folder + "/vertices.f32", std::ios::binary);
  for (const TMeshVertex& v : m.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    vertices.write(reinterpret_cast<const char*>(p), sizeof p);
  }
  std::ofstream triangles(folder + "/triangles.i32", std::ios::binary);
  for (const TMeshEdge& e : m.edges)
    triangles.write(reinterpret_cast<const char*>(&e.v), sizeof e.v);
  TSdfGrid grid;
  BuildSignedDistanceGrid(m, Detail, 0, nullptr, grid);
  std::ofstream(folder + "/grid.txt")
      << grid.origin[0] << " " << grid.origin[1] << " " << grid.origin[2] << " " << grid.size << " "
      << grid.nx << " " << grid.ny << " " << grid.nz << "\n";
}

void BM_SignedDistanceField(benchmark::State& state)
{
  const TMeshSurface& m = Ball();
  TSdfGrid grid;
  for (auto _ : state) {
    BuildSignedDistanceGrid(m, Detail, 0, nullptr, grid);
    benchmark::DoNotOptimize(grid.dist.data());
  }
  state.counters["triangles"] = m.TriangleCount();
  state.counters["voxels"] = double(grid.dist.size());
}
BENCHMARK(BM_SignedDistanceField)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HollowInset(benchmark::State& state)
{
  TMeshSurface m;
  m.CopyDataFrom(Ball());
  m.CalculateBoundingCoords();
  int32_t added = 0;
  for (auto _ : state) {
    TMeshSurface inner;
    added = m.Hollow(true, &inner, 0, 5, Detail, false, nullptr);
  }
  state.counters["new_triangles"] = added;
}
BENCHMARK(BM_HollowInset)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
  std::string folder;
  TakeFlag(argc, argv, "--write-mesh=", [&](const char* value) { folder = value; });
  if (!folder.empty()) WriteBall(folder);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
