#pragma once
// The inner loops of the resampling tests, vectorised for the processor at hand.

#include <cstddef>
#include <cstdint>

// sums[slots[i]][c] += row[c] for c < width and every i < count.
void AddRowToSums(double* const* sums, const uint16_t* slots, size_t count, const double* row,
                  size_t width);

// v[c] += a * x[c] for c < width.
void AddScaledRow(double* v, const double* x, double a, size_t width);
