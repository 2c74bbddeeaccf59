#pragma once
// Resampling tests between the groups of a specimen table: the statistic of the groups
// as they are, then of many random regroupings, the count of random statistics above the
// observed one and the percentiles of their distribution.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/shape/specimen_table.h"

class TProgressGauge;
class TXRPCA;
struct TFormatSettings;

enum class TPermutationKind {
  MeanDistance = 1,  // Procrustes distance between the group means
  GoodallF = 2,  // Goodall's F on squared Procrustes distances
  TrajectoryAngle = 3,  // angle (rad) between the groups' regression vectors on X
  VariancePredicted = 4,  // per cent of the shape variance predicted by X
  PairedMeanDistance = 5,  // as MeanDistance, the i-th members of the groups paired
};

struct TPermutationSettings {
  TPermutationKind kind = TPermutationKind::MeanDistance;
  int32_t groupA = 0;
  int32_t groupB = 1;
  bool withReplacement = false;
  int32_t repetitions = 10000;  // 10 .. 1,000,000 (PermutationRepetitions)
  int32_t pcsForAngle = 2;  // PCs of the trajectory vectors, at most the model's
  int32_t regressGroup = -1;  // specimens of the variance test: -1 all, else one group
  uint32_t seed = 0;  // the run draws from generators seeded from it
};

struct TPermutationResult {
  bool ran = false;  // false: nothing computed (see message)
  std::string message;  // for the user when the input cannot be tested; "" otherwise
  std::string detail;  // the message's second line, if any
  float PermutationObserved = 0;
  std::vector<float> PermutationStats;  // observed and every finished regrouping, ascending
  int32_t larger = 0;  // regroupings whose statistic exceeds the observed one
  int32_t Regroupings() const { return static_cast<int32_t>(PermutationStats.size()) - 1; }
};

// The repetitions typed in text: its leading integer (0 without one), within 10..1e6.
int32_t PermutationRepetitions(std::string_view text);

// The count so far while a test runs: regroupings above the observed statistic among
// the regroupings finished.
using TPermutationCount = std::function<void(int32_t larger, int32_t regroupings)>;

// Runs the test on the specimens of table with the shape model pca. The regroupings run
// on every core; the gauge steps 0..100 and LongProcessStep is asked while they run: a
// stop keeps the regroupings finished. count, when given, is called on the calling thread
// as it waits for the workers (every 20 ms) when the numbers have changed; a regrouping
// is counted as larger only once it is among those finished. A table or group the test cannot
// use gives a result that did not run, with a message unless the viewer's controls
// already rule the case out (equal groups, no specimens, no X values). Statistics that
// would divide by zero (a group with equal X values, variances summing to 0) are 0.
TPermutationResult RunPermutationTest(TSpecimenTable& table, const TXRPCA& pca,
                                      const TPermutationSettings& settings, TProgressGauge* gauge,
                                      const TPermutationCount& count = {});

// The running count as the viewer shows it while a test runs:
// "Permutations larger then original: %d out of %d: P = %.5f (%.2f%%)".
std::string PermutationCountText(int32_t larger, int32_t regroupings, const TFormatSettings& settings);

// The three lines of the summary (observed statistic, count and P, percentiles), or
// one line when the run was stopped before any regrouping finished.
std::vector<std::string> PermutationSummary(const TPermutationResult& result,
                                            const TFormatSettings& settings);

// The histogram of a run's sorted statistics: 200 bins of equal width from the smallest
// value (1 when all are equal) counting every value but the first, and the 5, 50 and
// 95 per cent values. All zero for an empty run.
struct TPermutationHistogram {
  std::array<int32_t, 200> counts{};
  float min = 0;
  float width = 1;
  float p5 = 0, p50 = 0, p95 = 0;
};
TPermutationHistogram PermutationHistogram(const std::vector<float>& sortedStats);
