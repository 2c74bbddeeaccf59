// Nearest points and closest surface points at growing sizes: a point kd-tree over n
// random points in the unit cube answering n exact nearest-neighbour queries, and a
// triangle kd-tree over a UV sphere of radius 1 and n triangles answering n closest-point
// queries from random points at radius 0.8 to 1.2 (build included in both). spatial_vs_scipy_open3d.py
// times cKDTree and RaycastingScene on the same kinds of data.

#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_tree.h"
#include "mesh/spatial/kd_tree_tri.h"

namespace {

TV3Array RandomPoints(int64_t n, uint32_t seed, float lo, float hi)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(lo, hi);
  TV3Array pts(static_cast<size_t>(n));
  for (vector3& p : pts) p = {unit(random), unit(random), unit(random)};
  return pts;
}

// A UV sphere of radius 1 with about n triangles, as indexed arrays.
void Sphere(int64_t n, TMeshVertexArray& vertices, TMeshEdgeArray& edges)
{
  const int rings = static_cast<int>(std::lround(std::sqrt(n / 4.0))) + 1;
  const int segments = static_cast<int>(n / (2 * (rings - 1)));
  vertices.clear();
  edges.clear();
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const double theta = M_PI * r / rings, phi = 2 * M_PI * s / segments;
      TMeshVertex v{};
      v.x = float(std::sin(theta) * std::cos(phi));
      v.y = float(std::sin(theta) * std::sin(phi));
      v.z = float(std::cos(theta));
      vertices.push_back(v);
    }
  auto at = [segments](int r, int s) { return r * segments + s % segments; };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      if (r > 0) edges.insert(edges.end(), {{at(r, s), -1, 0}, {at(r + 1, s), -1, 0}, {at(r, s + 1), -1, 0}});
      if (r + 1 < rings)
        edges.insert(edges.end(), {{at(r, s + 1), -1, 0}, {at(r + 1, s), -1, 0}, {at(r + 1, s + 1), -1, 0}});
    }
}

void BM_PointKdTreeBuildAndQuery(benchmark::State& state)
{
  const int64_t n = state.range(0);
  const TV3Array pts = RandomPoints(n, 1, 0, 1), queries = RandomPoints(n, 2, 0, 1);
  const TMatrix4d identity = MatrixIdentity4x4D();
  for (auto _ : state) {
    TkdTree tree;
    tree.Initialize(static_cast<int32_t>(n));
    tree.BuildTree(pts, identity);
    double sum = 0, dist = 0;
    for (const vector3& q : queries) {
      tree.SearchExactNN(q[0], q[1], q[2], dist, pts, identity);
      sum += dist;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ClosestPointOnSphere(benchmark::State& state)
{
  const int64_t n = state.range(0);
  TMeshVertexArray vertices;
  TMeshEdgeArray edges;
  Sphere(n, vertices, edges);
  TV3Array queries = RandomPoints(n, 3, -1, 1);
  std::mt19937 random(4);
  std::uniform_real_distribution<float> radius(0.8f, 1.2f);
  for (vector3& q : queries) {
    const float r = radius(random) / std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    q = {q[0] * r, q[1] * r, q[2] * r};
  }
  const TMatrix4d identity = MatrixIdentity4x4D();
  for (auto _ : state) {
    TkdTreeTri tree;
    tree.BuildTree(vertices, edges, identity);
    double sum = 0, dist = 0;
    int32_t region;
    vectord3 found, bary;
    for (const vector3& q : queries) {
      tree.SearchExactNN(q[0], q[1], q[2], dist, region, found, bary, vertices, edges, identity);
      sum += dist;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["triangles"] = double(edges.size() / 3);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_PointKdTreeBuildAndQuery)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosestPointOnSphere)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
