// Generalized Procrustes and PCA of many random 3D configurations, timed. With a file
// name the configurations of the largest run are also written there (float64, specimen
// by specimen, point by point) for the numpy comparison.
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
  for (int specimens : {2500, 5000, 10000}) {
    TDatasetTable t = RandomBatch(specimens, points);
    if (specimens == 10000 && argc > 1) {
      std::ofstream out(argv[1], std::ios::binary);
      for (size_t r = 1; r < t.rows.size(); ++r)
        out.write(reinterpret_cast<const char*>(&t.rows[r][1]), sizeof(double) * points * 3);
    }
    const auto start = std::chrono::steady_clock::now();
    const TProcrustesResult fit =
        GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
    const auto fitted = std::chrono::steady_clock::now();
    TShapePCA pca;
    ComputeShapePCA(t, TShapeSpace::Shape, pca);
    const auto done = std::chrono::steady_clock::now();
    auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("morvane %5d specimens: GPA %.3f s (%d iterations), PCA %.3f s, total %.3f s; "
                "first variance %.6e\n",
                specimens, seconds(start, fitted), fit.iterations, seconds(fitted, done),
                seconds(start, done), pca.VarianceTable[0][vcVariance]);
  }
}
