/*
 * Judges each component's variance against tables whose columns were shuffled independently, which
 * keeps each variable's own values but breaks the links between variables. ComputeStoppingCriteria
 * hands the rounds to the crew; each round writes its own slot, and the slots are merged on the
 * calling thread after Share returns. A round's generator depends on the seed and round number
 * alone, so it does not matter which helper runs it. The pca passed in must already hold its data
 * and observed variances, as both are read here.
 */
#include "stats/pca/stopping_criteria.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "framework/program/long_process.h"
#include "framework/program/work_crew.h"
#include "stats/pca/component_variances.h"

namespace {

// Spreads the round number over all bits so that neighbouring rounds draw unrelated
// sequences.
uint32_t RoundSeed(uint32_t seed, uint32_t round)
{
  uint64_t z = (static_cast<uint64_t>(seed) << 32 | round) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

T1DRealVector ShuffledVariances(const T2DRealArray& data, uint32_t seed)
{
  const size_t n = data.size(), m = data[0].size();
  TShuffleRandom random(seed);
  std::vector<uint32_t> order(n);
  T2DRealArray shuffled(n, T1DRealVector(m));
  for (size_t j = 0; j < m; ++j) {
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    ShuffleOrder(order, random);
    for (size_t i = 0; i < n; ++i) shuffled[i][j] = data[order[i]][j];
  }
  T2DRealArray C;
  // No crew is passed, because the round itself already runs as one share of a crew's work.
  CenteredCrossProduct(shuffled, C, nullptr);
  T1DRealVector values;
  RequireEigenSuccess(SymmetricEigen(C, values, nullptr), "The stopping criteria");
  // The eigenvalues of X^T X are sums of squared scores, so n - 1 makes them comparable with
  // vcVariance; data therefore needs two rows or more.
  for (double& v : values) v /= static_cast<double>(n - 1);
  return values;
}

}  // namespace

void ShuffleOrder(std::vector<uint32_t>& order, TShuffleRandom& random)
{
  for (size_t i = order.size(); i > 1; --i)
    std::swap(order[i - 1], order[random.Below(static_cast<uint32_t>(i))]);
}

void ComputeStoppingCriteria(TShapePCA& pca, int32_t permutations, uint32_t seed,
                             TProgressGauge* gauge,
                             const std::function<void(int32_t round)>& permutation)
{
  const size_t m = pca.VarianceTable.size();
  // The observed table counts as one permutation: 1000 asked means 999 shuffled rounds, and 0 or 1
  // means none.
  const int32_t rounds = std::max(0, permutations - 1);
  std::vector<T1DRealVector> random(static_cast<size_t>(rounds));
  // One char per round, not vector<bool>, whose packed bits would make helpers finishing
  // neighbouring rounds write to the same byte.
  std::vector<char> finished(static_cast<size_t>(rounds), 0);
  std::atomic<int32_t> done{0};
  int32_t told = 0;
  const auto tell = [&permutation, &told, rounds](int32_t finished) {
    const int32_t round = std::min(finished + 1, rounds);
    if (!permutation || round == told) return;
    told = round;
    permutation(round);
  };
  tell(0);
  const TShareWatch watch{.asks = true, .gauge = gauge, .progress = [&done, rounds, &tell] {
                            tell(done);
                            return rounds
                                       ? static_cast<int32_t>(std::nearbyint(100.0 * done / rounds))
                                       : 100;
                          }};
  TWorkCrew crew;
  crew.Share(static_cast<size_t>(rounds), 1, watch, [&](int32_t, size_t p) {
    random[p] = ShuffledVariances(pca.data, RoundSeed(seed, static_cast<uint32_t>(p)));
    finished[p] = 1;
    ++done;
  });

  pca.PermutationsDone = done;
  for (size_t k = 0; k < m; ++k) {
    const double observed = pca.VarianceTable[k][vcVariance];
    double sum = observed;
    int32_t above = 0;
    for (size_t p = 0; p < random.size(); ++p) {
      // A round skipped by a stop left an empty vector, which must not be indexed.
      if (!finished[p]) continue;
      sum += random[p][k];
      if (random[p][k] > observed) ++above;
    }
    pca.VarianceTable[k][vcAverageRandom] = sum / (done + 1);
    // The observed table is counted in both terms, so the value cannot be 0: 4 of 999 rounds above
    // give 5 / 1000 = 0.005.
    pca.VarianceTable[k][vcPValue] = (1.0 + above) / (done + 1);
    float stick = 0;
    // For m = 3 the first component gets (1 + 1/2 + 1/3) / 3, about 61.1 percent, and the last
    // (1/3) / 3, about 11.1.
    for (size_t q = k + 1; q <= m; ++q) stick += 1.0f / static_cast<float>(q);
    pca.VarianceTable[k][vcBrokenStick] = 100.0 / static_cast<double>(m) * stick;
  }
  pca.criteriaDone = true;
}
