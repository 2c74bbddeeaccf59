// The permutation test between two groups (Procrustes distance between the group means)
// over 2,000 specimens of 300 coordinates with 10,000 regroupings, timed. With a file
// name the model and the table are also written there (float64: specimens, coordinates,
// PCs, then consensus, loadings, scores and groups) for the numpy comparison. ROUNDS in
// the environment sets another number of regroupings.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "document/measure/shape_model.h"
#include "framework/program/long_process.h"
#include "stats/shape/permutation_test.h"

int main(int argc, char** argv)
{
  const size_t S = 2000, coords = 300, K = 300;
  std::mt19937_64 random(66);
  std::normal_distribution<double> normal;
  TXRPCA pca;
  pca.Consensus.resize(coords);
  for (double& v : pca.Consensus) v = normal(random) / std::sqrt(static_cast<double>(coords));
  pca.PCs.assign(coords, T1DRealVector(K));
  for (auto& row : pca.PCs)
    for (double& v : row) v = normal(random) / std::sqrt(static_cast<double>(coords));
  pca.Variances.resize(K);
  for (size_t k = 0; k < K; ++k) pca.Variances[k] = 1e-3 / static_cast<double>(k + 1);
  TSpecimenTable table;
  for (size_t i = 0; i < S; ++i) {
    T1DRealVector row(K + 2);
    row[0] = 50;
    row[1] = std::log(50.0);
    for (size_t k = 0; k < K; ++k) row[k + 2] = normal(random) * std::sqrt(pca.Variances[k]);
    if (i % 2) row[2] += 0.002;
    table.PCScoresData.push_back(row);
    table.GroupsData.push_back(static_cast<int32_t>(i % 2));
    table.XData.push_back(0);
    table.NamesData.push_back("");
  }
  if (argc > 1) {
    std::ofstream out(argv[1], std::ios::binary);
    const auto put = [&](double v) { out.write(reinterpret_cast<const char*>(&v), sizeof v); };
    put(S), put(coords), put(K);
    for (double v : pca.Consensus) put(v);
    for (const auto& row : pca.PCs)
      for (double v : row) put(v);
    for (const auto& row : table.PCScoresData)
      for (size_t k = 0; k < K; ++k) put(row[k + 2]);
    for (int32_t g : table.GroupsData) put(g);
  }
  const auto start = std::chrono::steady_clock::now();
  const TPermutationResult r = RunPermutationTest(table, pca, {.repetitions = std::getenv("ROUNDS") ? std::atoi(std::getenv("ROUNDS")) : 10000, .seed = 1}, nullptr);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("morvane %zu specimens x %zu coordinates, %d regroupings: %.3f s; observed %.6f, P = %.4f\n",
              S, coords, r.Regroupings(), seconds, static_cast<double>(r.PermutationObserved),
              static_cast<double>(r.larger) / r.Regroupings());

  // Stop asked 0.3 s into a run of a million regroupings: how long until it returns.
  const auto begin = std::chrono::steady_clock::now();
  std::jthread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    LongProcessStop = true;
  });
  const TPermutationResult stopped = RunPermutationTest(table, pca, {.repetitions = 1000000, .seed = 2}, nullptr);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  LongProcessStop = false;
  std::printf("morvane stop asked at 0.300 s: returned at %.3f s with %d regroupings kept\n", total,
              stopped.Regroupings());
}
