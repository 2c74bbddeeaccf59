// Detecting and filling every hole of a torus of 1 million triangles with slits of 10 to
// 2002 boundary edges cut into it (lengths log-uniform, seeded): 125, 250 and 500 holes,
// so that the time per boundary edge shows how the cost grows. Filled as the holes
// window fills the ticked holes: minimum area, long loops stitched. With --write-mesh=DIR the
// holed torus (500 holes) and our filled triangles are written for holes_vs_vtk.sh as raw
// little-endian data: holed.f32 (x, y, z per vertex), holed.i32 and filled.i32 (three
// vertex indices per triangle).

#include <cmath>
#include <fstream>
#include <numeric>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_flag.h"
#include "mesh/holes/hole_min_area.h"
#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_surface.h"

namespace {

constexpr int32_t Rows = 1000, Columns = 500;

// The torus of radii 100 and 40 as Rows x Columns quads, without the quads of `holes`
// slits: slit k is 1 quad wide and m quads long along the rows (2m + 2 boundary edges),
// packed first-fit into every other column with a quad left between slits, so that no two
// holes share a vertex.
void BuildHoledTorus(TMeshSurface& m, int32_t holes, int64_t& boundaryEdges)
{
  std::mt19937 random(56);
  std::uniform_real_distribution<double> logLength(std::log(4.0), std::log(1000.0));
  std::vector<bool> cut(size_t(Rows) * Columns, false);
  std::vector<int32_t> laneUsed(Columns / 2, 0);
  boundaryEdges = 0;
  for (int32_t k = 0; k < holes; ++k) {
    const auto length = int32_t(std::lround(std::exp(logLength(random))));
    for (int32_t lane = 0; lane < Columns / 2; ++lane) {
      if (laneUsed[size_t(lane)] + length + 1 >= Rows) continue;
      for (int32_t i = laneUsed[size_t(lane)]; i < laneUsed[size_t(lane)] + length; ++i)
        cut[size_t(i) * Columns + size_t(2 * lane)] = true;
      laneUsed[size_t(lane)] += length + 1;
      boundaryEdges += 2 * length + 2;
      break;
    }
  }
  m.SetVerticesLength(Rows * Columns);
  for (int32_t i = 0; i < Rows; ++i)
    for (int32_t j = 0; j < Columns; ++j) {
      const double u = 2 * M_PI * i / Rows, v = 2 * M_PI * j / Columns;
      TMeshVertex& p = m.vertices[size_t(i * Columns + j)];
      p.x = float((100 + 40 * std::cos(v)) * std::cos(u));
      p.y = float((100 + 40 * std::cos(v)) * std::sin(u));
      p.z = float(40 * std::sin(v));
    }
  const auto at = [](int32_t i, int32_t j) { return (i % Rows) * Columns + j % Columns; };
  m.edges.clear();
  for (int32_t i = 0; i < Rows; ++i)
    for (int32_t j = 0; j < Columns; ++j) {
      if (cut[size_t(i) * Columns + size_t(j)]) continue;
      for (int32_t v : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        m.edges.push_back({v, -1, 0});
    }
  m.SetEdgesLength(int32_t(m.edges.size()));
  TMeshHelperArray helpers;
  m.Consolidate(helpers);
}

void FillAll(TMeshSurface& m)
{
  std::vector<int32_t> holes(static_cast<size_t>(m.DetectHoles(0)));
  std::iota(holes.begin(), holes.end(), 0);
  CloseListedHolesMinimumArea(m, holes, false);
  m.ClearMeshHolesInfo();
}

void BM_DetectAndFillAllHoles(benchmark::State& state)
{
  TMeshSurface torus;
  int64_t boundaryEdges = 0;
  BuildHoledTorus(torus, int32_t(state.range(0)), boundaryEdges);
  const TMeshEdgeArray edges = torus.edges;
  const T1DByteVector groups = torus.groupingTris;
  int32_t holes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    torus.edges = edges;
    torus.groupingTris = groups;
    state.ResumeTiming();
    holes = torus.DetectHoles(0);
    std::vector<int32_t> listed(static_cast<size_t>(holes));
    std::iota(listed.begin(), listed.end(), 0);
    CloseListedHolesMinimumArea(torus, listed, false);
    torus.ClearMeshHolesInfo();
  }
  state.counters["holes"] = holes;
  state.counters["boundaryEdges"] = double(boundaryEdges);
  state.counters["triangles"] = double(edges.size() / 3);
  state.counters["nsPerBoundaryEdge"] =
      benchmark::Counter(double(boundaryEdges) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DetectAndFillAllHoles)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void WriteMesh(const std::string& folder)
{
  TMeshSurface torus;
  int64_t boundaryEdges = 0;
  BuildHoledTorus(torus, 500, boundaryEdges);
  std::ofstream positions(folder + "/holed.f32", std::ios::binary), holed(folder + "/holed.i32", std::ios::binary);
  for (const TMeshVertex& v : torus.vertices)
    for (float c : {v.x, v.y, v.z}) positions.write(reinterpret_cast<const char*>(&c), 4);
  for (const TMeshEdge& e : torus.edges) holed.write(reinterpret_cast<const char*>(&e.v), 4);
  FillAll(torus);
  std::ofstream filled(folder + "/filled.i32", std::ios::binary);
  for (const TMeshEdge& e : torus.edges) filled.write(reinterpret_cast<const char*>(&e.v), 4);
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
