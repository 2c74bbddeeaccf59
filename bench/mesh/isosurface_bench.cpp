// Isosurfaces of a synthetic CT-like volume (a smooth blob field, values 0..2000 around
// the level 1000) with each builder, at 128 x 128 x 100, 256 x 256 x 200 and
// 512 x 512 x 400 voxels. With --write-volume=FILE the 512 x 512 x 400 volume is also
// written as raw little-endian uint16, x fastest, for isosurface_vs_vtk.sh.

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "mesh/model/mesh_surface.h"

namespace {

// The voxel at (x, y, z) sits at lut[0][x] + lut[1][y] + lut[2][z] in voxels, with x running
// fastest. In the 128 x 128 x 100 volume, voxel (3, 2, 1) is at 3 + 256 + 16384 = 16643.
struct Volume {
  int nx, ny, nz;
  T3D16bitArray voxels;
  TAddrLUT lut{3};
};

// Eight overlapping Gaussian blobs scaled to the grid, so every size holds the same shape.
Volume MakeVolume(int nx, int ny, int nz)
{
  Volume v{nx, ny, nz, {}, TAddrLUT(3)};
  v.voxels.resize(static_cast<size_t>(nx) * ny * nz);
  // Each row is a blob's centre x, y, z and its radius, as fractions of the grid's sides.
  const double blobs[8][4] = {{0.30, 0.30, 0.30, 0.18}, {0.70, 0.35, 0.40, 0.15},
                              {0.45, 0.70, 0.55, 0.20}, {0.25, 0.60, 0.70, 0.12},
                              {0.75, 0.75, 0.70, 0.14}, {0.50, 0.45, 0.25, 0.10},
                              {0.60, 0.20, 0.75, 0.11}, {0.20, 0.25, 0.55, 0.09}};
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const double p[3] = {double(x) / nx, double(y) / ny, double(z) / nz};
        double f = 0;
        for (const auto& b : blobs) {
          const double d2 = (p[0] - b[0]) * (p[0] - b[0]) + (p[1] - b[1]) * (p[1] - b[1]) +
                            (p[2] - b[2]) * (p[2] - b[2]);
          // A blob adds 1 at its centre and 1/e at a distance of one radius.
          f += std::exp(-d2 / (b[3] * b[3]));
        }
        // The level 1000 lies where f = 1000 / 1400, about 0.714; for a blob standing alone that
        // is 0.58 of its radius from the centre. Where blobs overlap and f passes 1.43 the value
        // is held at 2000.
        v.voxels[x + static_cast<size_t>(nx) * (y + static_cast<size_t>(ny) * z)] =
            static_cast<uint16_t>(std::min(2000.0, 1400 * f));
      }
  for (int x = 0; x < nx; ++x) v.lut[0].push_back(x);
  for (int y = 0; y < ny; ++y) v.lut[1].push_back(static_cast<uint32_t>(y * nx));
  // The product is formed in int; the largest here, 399 * 512 * 512 = 104595456, fits.
  for (int z = 0; z < nz; ++z) v.lut[2].push_back(static_cast<uint32_t>(z * nx * ny));
  return v;
}

// Each volume is built on first request and kept until the program ends. A std::map does not move
// its elements, so a returned reference stays valid when another size is added.
const Volume& VolumeOfSize(int scale)
{
  static std::map<int, Volume> volumes;
  auto it = volumes.find(scale);
  if (it == volumes.end())
    it = volumes.emplace(scale, MakeVolume(128 * scale, 128 * scale, 100 * scale)).first;
  return it->second;
}

using Builder = int32_t (TMeshSurface::*)(float, const T3D16bitArray&, const TAddrLUT&,
                                          TProgressGauge*);

void Run(benchmark::State& state, Builder builder)
{
  // Fetched before the loop, so that building the volume is not timed.
  const Volume& v = VolumeOfSize(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMeshSurface m;
    // A nonzero result is a failed build, and the run is reported as an error.
    if ((m.*builder)(1000, v.voxels, v.lut, nullptr) != 0) state.SkipWithError("build failed");
    state.counters["triangles"] = m.TriangleCount();
  }
  state.counters["voxels"] = static_cast<double>(v.voxels.size());
  // The library divides this total by the elapsed seconds: one pass over 512 x 512 x 400 voxels
  // counts as 104.9, so 2 seconds give 52.4.
  state.counters["Mvoxels/s"] = benchmark::Counter(
      static_cast<double>(v.voxels.size()) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

void TopologicalMC(benchmark::State& s)
{
  Run(s, &TMeshSurface::ConstructMesh_TopologicalMC);
}
void TopologicalMCCap(benchmark::State& s)
{
  Run(s, &TMeshSurface::ConstructMesh_TopologicalMC_Cap);
}
void NoSkinny(benchmark::State& s)
{
  Run(s, &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny);
}
void NoSkinnyCap(benchmark::State& s)
{
  Run(s, &TMeshSurface::ConstructMesh_TopologicalMCNoSkinny_Cap);
}
// Has its own loop because this builder also takes a vector argument, {1, 1, 1}, and so does not
// fit the Builder signature.
void SurfaceNets(benchmark::State& state)
{
  const Volume& v = VolumeOfSize(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMeshSurface m;
    m.ConstructMesh_SurfaceNets(1000, v.voxels, v.lut, {1, 1, 1}, nullptr);
    state.counters["triangles"] = m.TriangleCount();
  }
  state.counters["Mvoxels/s"] = benchmark::Counter(
      static_cast<double>(v.voxels.size()) * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}

// The argument is the scale given to VolumeOfSize: 1, 2 and 4 stand for 128, 256 and 512 voxels in
// x and y. One iteration is run per size.
BENCHMARK(TopologicalMC)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TopologicalMCCap)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NoSkinny)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(NoSkinnyCap)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SurfaceNets)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--write-volume=", [](const char* file) {
    // This is the same cached volume that the scale 4 benchmarks then use.
    const Volume& v = VolumeOfSize(4);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.voxels.data()),
              static_cast<std::streamsize>(v.voxels.size() * 2));
  });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
