// Sparse Cholesky with minimum degree ordering on the cotangent Laplacian of a
// geodesic sphere (frequency 100: 100,002 vertices) plus a diagonal shift, against
// CSparse's cs_cholsol when the library was found at configure time.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include <benchmark/benchmark.h>

#include "math/sparse/sparse_matrix_spd.h"

#ifdef MORVANE_HAVE_CSPARSE
#include <suitesparse/cs.h>
#endif

namespace {

struct Mesh {
  std::vector<std::array<double, 3>> v;
  std::vector<std::array<int32_t, 3>> f;
};

// Class-I geodesic sphere: every icosahedron face split into freq^2 triangles, points
// projected onto the unit sphere; shared edge points are merged by their barycentric key.
Mesh GeodesicSphere(int freq)
{
  const double t = (1 + std::sqrt(5.0)) / 2;
  const std::array<std::array<double, 3>, 12> ico{{{-1, t, 0},
                                                   {1, t, 0},
                                                   {-1, -t, 0},
                                                   {1, -t, 0},
                                                   {0, -1, t},
                                                   {0, 1, t},
                                                   {0, -1, -t},
                                                   {0, 1, -t},
                                                   {t, 0, -1},
                                                   {t, 0, 1},
                                                   {-t, 0, -1},
                                                   {-t, 0, 1}}};
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  Mesh m;
  std::map<std::array<int, 6>, int32_t> index;
  auto vertex = [&](const int* c, int i, int j) {
    const int k = freq - i - j;
    // Corners of weight 0 sort last so that a point on an edge gets the same key from
    // both faces.
    std::array<std::pair<int, int>, 3> w{
        {{k ? c[0] : 99, k}, {i ? c[1] : 99, i}, {j ? c[2] : 99, j}}};
    std::sort(w.begin(), w.end());
    std::array<int, 6> key{};
    for (int q = 0; q < 3; ++q) {
      key[2 * q] = w[q].first;
      key[2 * q + 1] = w[q].second;
    }
    auto [it, added] = index.emplace(key, static_cast<int32_t>(m.v.size()));
    if (added) {
      std::array<double, 3> p{};
      for (int a = 0; a < 3; ++a)
        p[a] = (ico[c[0]][a] * k + ico[c[1]][a] * i + ico[c[2]][a] * j) / freq;
      const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      for (double& x : p) x /= len;
      m.v.push_back(p);
    }
    return it->second;
  };
  for (const auto& c : faces)
    for (int i = 0; i < freq; ++i)
      for (int j = 0; i + j < freq; ++j) {
        m.f.push_back({vertex(c, i, j), vertex(c, i + 1, j), vertex(c, i, j + 1)});
        if (i + j + 1 < freq)
          m.f.push_back({vertex(c, i + 1, j), vertex(c, i + 1, j + 1), vertex(c, i, j + 1)});
      }
  return m;
}

// Upper triangle (row <= column) by columns: rows, values.
struct Upper {
  int32_t n = 0;
  std::vector<std::map<int32_t, double>> cols;
};

Upper CotangentLaplacian(const Mesh& m, double shift)
{
  Upper u;
  u.n = static_cast<int32_t>(m.v.size());
  u.cols.resize(u.n);
  auto add = [&](int32_t i, int32_t j, double w) { u.cols[std::max(i, j)][std::min(i, j)] += w; };
  for (const auto& f : m.f)
    for (int c = 0; c < 3; ++c) {
      const auto& o = m.v[f[c]];
      const auto& a = m.v[f[(c + 1) % 3]];
      const auto& b = m.v[f[(c + 2) % 3]];
      double e1[3], e2[3];
      for (int q = 0; q < 3; ++q) {
        e1[q] = a[q] - o[q];
        e2[q] = b[q] - o[q];
      }
      const double dot = e1[0] * e2[0] + e1[1] * e2[1] + e1[2] * e2[2];
      const double cx = e1[1] * e2[2] - e1[2] * e2[1], cy = e1[2] * e2[0] - e1[0] * e2[2],
                   cz = e1[0] * e2[1] - e1[1] * e2[0];
      const double w = 0.5 * dot / std::sqrt(cx * cx + cy * cy + cz * cz);
      const int32_t i = f[(c + 1) % 3], j = f[(c + 2) % 3];
      add(i, j, -w);
      add(i, i, w);
      add(j, j, w);
    }
  for (int32_t i = 0; i < u.n; ++i) u.cols[i][i] += shift;
  return u;
}

const Upper& Laplacian()
{
  static const Upper u = CotangentLaplacian(GeodesicSphere(100), 1e-2);
  return u;
}

TSparseMatrixSPD BuildOurs(const Upper& u)
{
  size_t count = 0;
  for (const auto& c : u.cols) count += c.size();
  TSparseMatrixSPD a(u.n, static_cast<int32_t>(count));
  for (int32_t j = 0; j < u.n; ++j) {
    T1DIntegerArray rows;
    for (const auto& [i, v] : u.cols[j]) rows.push_back(i);
    a.FillRowIndices(j, rows);
    for (const auto& [i, v] : u.cols[j]) a.AddValue(i, j, v);
  }
  return a;
}

void BM_SparseCholeskySolve(benchmark::State& state)
{
  const Upper& u = Laplacian();
  TSparseMatrixSPD a = BuildOurs(u);
  const T1DDoubleVector b(u.n, 1.0);
  T1DDoubleVector x;
  for (auto _ : state) {
    if (!a.Cholesky() || !a.Solve(b, x)) state.SkipWithError("factorisation failed");
    benchmark::DoNotOptimize(x.data());
  }
  state.counters["n"] = u.n;
  state.counters["Lnnz"] = a.Lnnz;
}
BENCHMARK(BM_SparseCholeskySolve)->Unit(benchmark::kMillisecond);

void BM_SparseAMDOnly(benchmark::State& state)
{
  TSparseMatrixSPD a = BuildOurs(Laplacian());
  T1DIntegerArray pv;
  for (auto _ : state) benchmark::DoNotOptimize(a.AMD(pv));
}
BENCHMARK(BM_SparseAMDOnly)->Unit(benchmark::kMillisecond);

#ifdef MORVANE_HAVE_CSPARSE
// The Laplacian's upper triangle as a CSparse compressed-column matrix (caller frees).
cs_di* LaplacianForCSparse()
{
  const Upper& u = Laplacian();
  size_t count = 0;
  for (const auto& c : u.cols) count += c.size();
  cs_di* a = cs_di_spalloc(u.n, u.n, static_cast<int>(count), 1, 0);
  int q = 0;
  for (int32_t j = 0; j < u.n; ++j) {
    a->p[j] = q;
    for (const auto& [i, v] : u.cols[j]) {
      a->i[q] = i;
      a->x[q++] = v;
    }
  }
  a->p[u.n] = q;
  return a;
}

void BM_CSparseCholsol(benchmark::State& state)
{
  cs_di* a = LaplacianForCSparse();
  std::vector<double> b(a->n);
  for (auto _ : state) {
    std::fill(b.begin(), b.end(), 1.0);
    if (!cs_di_cholsol(1, a, b.data())) state.SkipWithError("cs_cholsol failed");
    benchmark::DoNotOptimize(b.data());
  }
  cs_di_spfree(a);
}
BENCHMARK(BM_CSparseCholsol)->Unit(benchmark::kMillisecond);

void BM_CSparseAMDOnly(benchmark::State& state)
{
  cs_di* a = LaplacianForCSparse();
  for (auto _ : state) {
    int* p = cs_di_amd(1, a);
    benchmark::DoNotOptimize(p);
    cs_di_free(p);
  }
  cs_di_spfree(a);
}
BENCHMARK(BM_CSparseAMDOnly)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
