// Dense SVD of a 500 x 300 matrix and the Procrustes fit of 1,000 3D landmark pairs.
// numpy's figures for the same sizes come from tests/tools/math_linalg_bench_numpy.py.

#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "math/linalg/procrustes.h"
#include "math/linalg/svd.h"

namespace {

T2DRealArray RandomMatrix(size_t rows, size_t cols, unsigned seed)
{
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> dist;
  T2DRealArray m(rows);
  for (auto& row : m) {
    row.resize(cols);
    for (double& v : row) v = dist(gen);
  }
  return m;
}

void BM_SVD500x300(benchmark::State& state)
{
  const T2DRealArray a = RandomMatrix(500, 300, 1);
  T1DRealVector w;
  T2DRealArray v;
  for (auto _ : state) {
    T2DRealArray u = a;
    RealMatrixSVD(u, w, v, true);
    benchmark::DoNotOptimize(w.data());
  }
}
BENCHMARK(BM_SVD500x300)->Unit(benchmark::kMillisecond);

void BM_ProcrustesFit1000(benchmark::State& state)
{
  const T2DRealArray a = RandomMatrix(1000, 3, 2);
  T2DRealArray b = a;
  const double c = std::cos(0.8), s = std::sin(0.8);
  for (auto& p : b)
    p = {1.3 * (c * p[0] - s * p[1]) + 2, 1.3 * (s * p[0] + c * p[1]) - 1, 1.3 * p[2] + 0.5};
  T2DRealArray r;
  double sizeA, sizeB;
  T2DRealArray x, y;
  for (auto _ : state) {
    state.PauseTiming();  // the fit works in place: fresh inputs, untimed
    x = a;
    y = b;
    state.ResumeTiming();
    ProcrustesFit(x, y, r, sizeA, sizeB, 0);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_ProcrustesFit1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
