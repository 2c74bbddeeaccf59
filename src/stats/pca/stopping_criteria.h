#pragma once
// Permutation stopping criteria for the number of components: every variable's values
// shuffled among the datasets independently, the component variances of each shuffled
// table compared with the observed ones; with the broken-stick percentages.

#include <cstdint>
#include <functional>
#include <vector>

#include "stats/pca/shape_pca.h"

class TProgressGauge;

// The 32-bit linear congruential generator of the shuffles.
class TShuffleRandom {
public:
  explicit TShuffleRandom(uint32_t seed) : seed_(seed) {}
  // A uniform draw in 0..n-1: the upper half of the 64-bit product of the next seed and n.
  uint32_t Below(uint32_t n)
  {
    seed_ = seed_ * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(seed_) * n) >> 32);
  }

private:
  uint32_t seed_;
};

// An unbiased shuffle (Fisher-Yates) of order.
void ShuffleOrder(std::vector<uint32_t>& order, TShuffleRandom& random);

// Runs permutations - 1 shuffled analyses of pca.data on every core and fills columns
// vcBrokenStick, vcAverageRandom and vcPValue of pca.VarianceTable from the rounds
// finished; PermutationsDone counts them. Round p draws from a generator seeded from
// seed and p, so a run is repeatable. Steps gauge 0..100 and stops (keeping the rounds
// finished) when LongProcessStep answers false; permutation (may be empty) hears, on the
// calling thread, the number of the round under way as the rounds go. Raises
// EEigenFailure when a round's decomposition fails.
void ComputeStoppingCriteria(TShapePCA& pca, int32_t permutations, uint32_t seed,
                             TProgressGauge* gauge,
                             const std::function<void(int32_t round)>& permutation = {});
