// Generalized Procrustes and PCA of many random 3D configurations, timed. With a file
// name the configurations of the largest run are also written there (float64, specimen
// by specimen, point by point) for the numpy comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "stats/pca/shape_pca.h"
#include "stats/procrustes/generalized_procrustes.h"

namespace {

TDatasetTable RandomBatch(int specimens, int points)
{
  std::mt19937_64 random(42);
  std::normal_distribution<double> normal;
  std::vector<double> base(static_cast<size_t>(points) * 3);
  for (double& v : base) v = normal(random) * 10;
  TDatasetTable t;
  t.Reset(points, 3, static_cast<size_t>(specimens));
  std::vector<double> row(base.size());
  for (int s = 0; s < specimens; ++s) {
    const double a = normal(random), c = std::cos(a), si = std::sin(a), scale = 1 + 0.1 * normal(random);
    for (int i = 0; i < points; ++i) {
      const double x = base[i * 3] + normal(random), y = base[i * 3 + 1] + normal(random),
                   z = base[i * 3 + 2] + normal(random);
      row[i * 3] = scale * (c * x - si * y) + 5;
      row[i * 3 + 1] = scale * (si * x + c * y) - 3;
      row[i * 3 + 2] = scale * z + 1;
    }
    t.AddRow(row, "", 0);
  }
  return t;
}

}  // namespace

int main(int argc, char** argv)
{
  const int points = 100;
  // A small batch is timed as the best of many runs: it takes milliseconds, and the
  // cost of starting threads for it shows against a run on one core (taskset -c 0).
  for (int specimens : {100, 2500, 5000, 10000}) {
    const TDatasetTable batch = RandomBatch(specimens, points);
    if (specimens == 10000 && argc > 1) {
      std::ofstream out(argv[1], std::ios::binary);
      for (size_t r = 1; r < batch.rows.size(); ++r)
        out.write(reinterpret_cast<const char*>(&batch.rows[r][1]), sizeof(double) * points * 3);
    }
    auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    double gpa = 1e9, pcaTime = 1e9, total = 1e9, variance = 0;
    int iterations = 0;
    for (int run = 0; run < (specimens < 1000 ? 50 : 1); ++run) {
      TDatasetTable t = batch;
      const auto start = std::chrono::steady_clock::now();
      const TProcrustesResult fit =
          GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
      const auto fitted = std::chrono::steady_clock::now();
      TShapePCA pca;
      ComputeShapePCA(t, TShapeSpace::Shape, pca);
      const auto done = std::chrono::steady_clock::now();
      gpa = std::min(gpa, seconds(start, fitted));
      pcaTime = std::min(pcaTime, seconds(fitted, done));
      total = std::min(total, seconds(start, done));
      iterations = fit.iterations;
      variance = pca.VarianceTable[0][vcVariance];
    }
    std::printf(
        "morvane %5d specimens: GPA %.4f s (%d iterations), PCA %.4f s, total %.4f s; "
        "first variance %.6e\n",
        specimens, gpa, iterations, pcaTime, total, variance);
  }
}
