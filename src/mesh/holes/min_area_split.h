#pragma once
// The inner step of the minimum-area table: the cheapest split of one span of the loop.

#include <cstdint>

// Entries every array given must hold past the loop's last vertex: the search reads whole
// blocks and ignores what lies past the span.
inline constexpr int32_t SplitPadding = 16;

// The loop's positions, coordinate by coordinate.
struct TLoopCoordinates {
  const double* x;
  const double* y;
  const double* z;
};

// Over the splits m of the span (i, k), i + 1 < k: four times the squared area of the
// triangle (i, m, k) plus left[m] and right[m] (the table's weights of (i, m) and (m, k)),
// summed in Double. Answers the weight kept (in Single) and sets split as a scan of m
// upwards does that takes a candidate below the weight kept so far, starting from
// `none`: the first smallest up to the rounding to Single. none and split 0 when no
// candidate is below none. p, left and right are read up to SplitPadding - 1 entries
// past k - 1.
float CheapestSplit(TLoopCoordinates p, const float* left, const float* right, int32_t i, int32_t k,
                    float none, int32_t& split);
