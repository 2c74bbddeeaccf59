// Rigid ICP of a moved copy of a 500 thousand vertex torus onto the torus to convergence
// (nearest vertex, every vertex a sample, each step a TMyAlignThread as the alignment runs
// make them, the steps sharing the run's memory), the same onto the tangent plane of the
// nearest vertex on a torus of 1 million vertices and on the first (point to plane), and one
// signed distance map of a second torus against it (every core), with the share of the
// map spent on the target's copy and triangle tree, and on the tree alone.
// With --write-mesh=DIR the meshes are written for compare_vs_open3d.sh as raw
// little-endian data: torus.f32 and other.f32 (x, y, z per vertex), torus.i32 (three
// vertex indices per triangle), move.f64 (the copy's row-vector matrix), ours.txt (steps
// and the final correction of our ICP, the distances' mean absolute value), and for the
// point-to-plane runs plane.f32 and plane_normals.f32 (the 1 million vertex torus and its
// vertex normals), torus_normals.f32 (those of the 500 thousand vertex torus), plane.txt
// and plane_half.txt (steps and correction on each).

#include <cmath>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/compare/align_thread.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

std::string writeFolder;

// A torus of radii 100 and 40 with rows x columns vertices, its tube made lumpy (no
// symmetry left for the alignment to slide along) and shrunk by `inset`.
void BuildLumpyTorus(TMeshSurface& m, int32_t rows, int32_t columns, double inset)
{
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  m.SetVerticesLength(rows * columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns;
      const double r = 40 - inset + 6 * std::sin(3 * u) * std::cos(2 * v) + 3 * std::cos(u) + noise(random);
      TMeshVertex& p = m.vertices[size_t(i * columns + j)];
      p.x = float((100 + r * std::cos(v)) * std::cos(u));
      p.y = float((100 + r * std::cos(v)) * std::sin(u));
      p.z = float(r * std::sin(v));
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
  m.CalculateVertexNormalsFromFaces(true);
  m.CalculateBoundingCoords();
}

TMatrix4d Move()
{
  return MatrixTranslate4x4D(MatrixRotationAxis4x4D(1.0 * M_PI / 180, 0.3, -0.5, 0.8), 0.8, -0.6, 0.5, true);
}

struct TIcpRun {
  int32_t steps = 0;
  TMatrix4d correction{};
};

// Steps until the root mean squared residual changes by less than a millionth (the
// change Open3D's registration_icp stops at), or at most 100.
TIcpRun RunIcp(TMeshSurface& source, const TMeshSurface& target, int32_t matching)
{
  const TAlignStepSettings s{
      .ptCountS = int32_t(source.vertices.size()), .matchingOpt = matching, .searchExact = 2};
  const auto targetCopy = MeshWorkCopy(target, AlignTargetTree(s));
  const auto sourceCopy = MeshWorkCopy(source, TWorkTree::None);
  const auto memory = std::make_shared<TAlignRunMemory>();
  const TMatrix4d start = source.theMatrix;
  TIcpRun run;
  double last = MissingDistance;
  while (run.steps < 100) {
    TMyAlignThread step(source, target, s, targetCopy, sourceCopy, memory);
    step.Start();
    step.WaitFor();
    const TAlignStepResult& r = step.Result();
    if (!r.Usable()) break;
    source.theMatrix = MatrixMultiply4x4D(source.theMatrix, r.theMatrix);
    ++run.steps;
    if (std::abs(std::sqrt(r.MSD) - std::sqrt(last)) < 1e-6) break;
    last = r.MSD;
  }
  run.correction = MatrixMultiply4x4D(MatrixInverse4x4D(start), source.theMatrix);
  return run;
}

void WritePositions(const TMeshSurface& m, const std::string& file)
{
  std::ofstream out(writeFolder + "/" + file, std::ios::binary);
  for (const TMeshVertex& v : m.vertices) {
    const float p[3] = {v.x, v.y, v.z};
    out.write(reinterpret_cast<const char*>(p), sizeof p);
  }
}

void WriteNormals(const TMeshSurface& m, const std::string& file)
{
  std::ofstream out(writeFolder + "/" + file, std::ios::binary);
  for (const TMeshVertex& v : m.vertices) {
    const float n[3] = {v.nx, v.ny, v.nz};
    out.write(reinterpret_cast<const char*>(n), sizeof n);
  }
}

void WriteRun(const TIcpRun& run, const std::string& file, std::ios::openmode mode)
{
  std::ofstream out(writeFolder + "/" + file, mode);
  out.precision(17);
  out << run.steps;
  for (double x : run.correction) out << ' ' << x;
  out << '\n';
}

// Times the alignment of a moved copy of target back onto it; the last run.
TIcpRun TimeIcp(benchmark::State& state, const TMeshSurface& target, int32_t matching)
{
  TMeshSurface source;
  source.CopyDataFrom(target);
  TIcpRun run;
  for (auto _ : state) {
    source.theMatrix = Move();
    run = RunIcp(source, target, matching);
  }
  state.counters["steps"] = run.steps;
  return run;
}

void BM_RigidIcp(benchmark::State& state)
{
  TMeshSurface target;
  BuildLumpyTorus(target, 1000, 500, 0);
  const TIcpRun run = TimeIcp(state, target, amPoint);
  if (writeFolder.empty()) return;
  WritePositions(target, "torus.f32");
  {
    std::ofstream tris(writeFolder + "/torus.i32", std::ios::binary);
    for (const TMeshEdge& e : target.edges) tris.write(reinterpret_cast<const char*>(&e.v), sizeof e.v);
  }
  const TMatrix4d move = Move();
  std::ofstream(writeFolder + "/move.f64", std::ios::binary).write(reinterpret_cast<const char*>(move.data()), sizeof move);
  WriteRun(run, "ours.txt", std::ios::out);
}

// Point to plane on a lumpy torus of rows x 500 vertices; with --write-mesh its vertex
// normals go to normalsFile (and its positions to positionsFile, when named) and the run
// to runFile.
void PlaneIcpOn(benchmark::State& state, int32_t rows, const char* positionsFile, const char* normalsFile,
                const char* runFile)
{
  TMeshSurface target;
  BuildLumpyTorus(target, rows, 500, 0);
  const TIcpRun run = TimeIcp(state, target, amNormalPlane);
  if (writeFolder.empty()) return;
  if (positionsFile) WritePositions(target, positionsFile);
  WriteNormals(target, normalsFile);
  WriteRun(run, runFile, std::ios::out);
}

void BM_PlaneIcp(benchmark::State& state) { PlaneIcpOn(state, 2000, "plane.f32", "plane_normals.f32", "plane.txt"); }

// The same on the 500 thousand vertex torus of the point-to-point run.
void BM_PlaneIcpHalf(benchmark::State& state) { PlaneIcpOn(state, 1000, nullptr, "torus_normals.f32", "plane_half.txt"); }

void BM_DistanceMap(benchmark::State& state)
{
  TMeshSurface target, other;
  BuildLumpyTorus(target, 1000, 500, 0);
  BuildLumpyTorus(other, 1000, 500, 2);
  T1DSingleVector d;
  for (auto _ : state) other.Mesh2MeshDistance(target, false, false, false, nullptr, d);
  if (writeFolder.empty()) return;
  WritePositions(other, "other.f32");
  double sum = 0;
  for (float x : d) sum += std::abs(x);
  std::ofstream(writeFolder + "/ours.txt", std::ios::app) << sum / double(d.size()) << '\n';
}

// The part of the map spent copying the target and building its triangle tree.
void BM_DistanceTargetTree(benchmark::State& state)
{
  TMeshSurface target;
  BuildLumpyTorus(target, 1000, 500, 0);
  for (auto _ : state) benchmark::DoNotOptimize(MeshWorkCopy(target, TWorkTree::Triangles));
}

// Of which the triangle tree alone.
void BM_TriangleTree(benchmark::State& state)
{
  TMeshSurface target;
  BuildLumpyTorus(target, 1000, 500, 0);
  for (auto _ : state) target.ConstructKdTreeTri();
}

BENCHMARK(BM_RigidIcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlaneIcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlaneIcpHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DistanceMap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DistanceTargetTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TriangleTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
  TakeFlag(argc, argv, "--write-mesh=", [](const char* value) { writeFolder = value; });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
