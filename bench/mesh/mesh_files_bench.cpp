// Reading and writing mesh files: binary PLY and binary STL of 2 million triangles and
// OBJ of 1 million, a closed torus grid. With --keep-files=DIR the files stay in DIR for
// mesh_files_vs_others.sh, which times Open3D and assimp on them.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "mesh/model/mesh_surface.h"

namespace {

// Must be a folder of the benchmark's own: unless --keep-files is given, main deletes it with
// everything in it.
std::string Folder = std::filesystem::temp_directory_path() / "morvane_mesh_files_bench";

// A torus of n x n grid points and 2 n^2 triangles.
void BuildTorus(TMeshSurface& m, int32_t n)
{
  m.SetVerticesLength(n * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      const double a = 2 * M_PI * i / n, b = 2 * M_PI * j / n;
      TMeshVertex& v = m.vertices[size_t(i) * n + j];
      v.x = static_cast<float>((1000 + 300 * std::cos(b)) * std::cos(a));
      v.y = static_cast<float>((1000 + 300 * std::cos(b)) * std::sin(a));
      v.z = static_cast<float>(300 * std::sin(b));
      // The colours wrap at 256, so row 300 gets 44.
      v.r = static_cast<uint8_t>(i);
      v.g = static_cast<uint8_t>(j);
    }
  m.SetEdgesLength(6 * n * n);
  size_t h = 0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      // The modulo joins the last row and column to the first: for n = 1000 and i = j = 999, p is
      // 999999, q 999, r 999000 and s 0.
      const int32_t p = i * n + j, q = ((i + 1) % n) * n + j, r = i * n + (j + 1) % n,
                    s = ((i + 1) % n) * n + (j + 1) % n;
      for (int32_t v : {p, q, s, p, s, r}) m.edges[h++].v = v;
    }
}

// Holds just two meshes, one for n = 1000 and one for a single other size. The second slot keeps
// the size it was first built with, so a third size needs a slot of its own.
const TMeshSurface& Torus(int32_t n)
{
  static TMeshSurface two, one;
  TMeshSurface& m = n == 1000 ? two : one;
  if (m.edges.empty()) BuildTorus(m, n);
  return m;
}

std::string Path(const char* name)
{
  std::filesystem::create_directories(Folder);
  return Folder + "/" + name;
}

// The extension picks the format, and whatever is not .ply or .stl is written as OBJ.
int32_t WriteFile(const TMeshSurface& m, const std::string& f)
{
  const std::string ext = std::filesystem::path(f).extension().string();
  return ext == ".ply"   ? m.SaveToPLYFile(f, true, false, true, false, false, false, false, 10)
         : ext == ".stl" ? m.SaveToSTLFile(f, true, 10)
                         : m.SaveToOBJFile(f, false, false, false, false, false);
}

void Write(benchmark::State& state, const char* name, int32_t n)
{
  // The mesh and the path are prepared before the loop, so only the writing is timed; each
  // iteration overwrites the same file.
  const TMeshSurface& m = Torus(n);
  const std::string f = Path(name);
  for (auto _ : state)
    if (WriteFile(m, f) != 0) state.SkipWithError("write failed");
  state.counters["triangles"] = m.TriangleCount();
}

void Read(benchmark::State& state, const char* name, int32_t n)
{
  const std::string f = Path(name);
  // Lets a read benchmark run alone under a filter. A file already in the folder is used as it is,
  // even one kept from an earlier run.
  if (!std::filesystem::exists(f) && WriteFile(Torus(n), f) != 0) state.SkipWithError("write failed");
  for (auto _ : state) {
    TMeshSurface m;
    // Only rtFatal counts as a failure.
    if (m.LoadFromFile(f, nullptr, true).returnType == rtFatal) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(m.vertices.data());
  }
}

void BM_WritePlyBinary2M(benchmark::State& s) { Write(s, "torus_2m.ply", 1000); }
void BM_ReadPlyBinary2M(benchmark::State& s) { Read(s, "torus_2m.ply", 1000); }
void BM_WriteStlBinary2M(benchmark::State& s) { Write(s, "torus_2m.stl", 1000); }
void BM_ReadStlBinary2M(benchmark::State& s) { Read(s, "torus_2m.stl", 1000); }
// 708 points each way give 2 * 708 * 708 = 1002528 triangles.
void BM_WriteObj1M(benchmark::State& s) { Write(s, "torus_1m.obj", 708); }
void BM_ReadObj1M(benchmark::State& s) { Read(s, "torus_1m.obj", 708); }

// Each write is registered before its read, so in a full run the read finds the file in place.
BENCHMARK(BM_WritePlyBinary2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlyBinary2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStlBinary2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStlBinary2M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteObj1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObj1M)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  bool keep = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--keep-files=", 13) == 0) {
      // 13 is the length of "--keep-files=". Folder has to be set before the benchmarks run, since
      // Path reads it then.
      Folder = argv[i] + 13;
      keep = true;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!keep) std::filesystem::remove_all(Folder);
  return 0;
}
