#pragma once
// New datasets from the superimposed points of a batch: each point drawn from a randomly
// chosen dataset (or the datasets themselves in turn), or from a normal distribution with
// the point's mean and standard deviation over the batch.

#include <cstdint>
#include <string>
#include <vector>

// One point of one dataset, in template units.
struct TPointCoords {
  double x = 0;
  double y = 0;
  double z = 0;
  bool valid = false;
};
// One entry per dataset, one TPointCoords per point.
using TDatasetCoords = std::vector<std::vector<TPointCoords>>;

// A point's statistics over the datasets in which it is valid: n of them, the mean and
// the sample standard deviation (0 for fewer than two).
struct TPointSpread {
  int32_t n = 0;
  TPointCoords mean;
  TPointCoords sd;
};
std::vector<TPointSpread> PointSpreads(const TDatasetCoords& coords);

// The 32-bit linear congruential generator (seed := seed x 134775813 + 1).
class TUniformRandom {
public:
  explicit TUniformRandom(uint32_t seed) : seed_(seed) {}
  // 0..n-1.
  uint32_t Below(uint32_t n);
  // [0, 1).
  double Real();

private:
  uint32_t seed_;
};

// Created dataset i: each point from dataset i mod N when nonRandom, else from a
// dataset drawn anew for every point.
std::vector<TPointCoords> PermutedPoints(const TDatasetCoords& coords, size_t i, bool nonRandom,
                                         TUniformRandom& random);

// A dataset of normal deviates (Box-Muller) about each point's mean; a point valid in
// one dataset stays at its place, one valid in none is invalid.
std::vector<TPointCoords> RandomPoints(const std::vector<TPointSpread>& spreads,
                                       TUniformRandom& random);

// The averages text: a header, then one line per point named names[p]: the name alone
// (n = 0), with the mean (n = 1), or with mean and standard deviation.
std::string SpreadText(const std::vector<TPointSpread>& spreads, const std::vector<std::string>& names);

// The correlation of two equally long columns by the one-pass update, every quantity in
// single precision; not a number when a column does not vary.
float OnePassCorrelation(const std::vector<float>& x, const std::vector<float>& y);

// The correlations text: the names of the pairs in use separated by tabs, then one line
// per sample with their correlations ("%16.8e") separated by tabs.
std::string CorrelationText(const std::vector<std::string>& pairNames, const std::vector<bool>& inUse,
                            const std::vector<std::vector<float>>& samples);
