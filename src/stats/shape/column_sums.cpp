#include "stats/shape/column_sums.h"

__attribute__((target_clones("avx2", "default"))) void AddRowToSums(double* const* sums,
                                                                    const uint16_t* slots, size_t count,
                                                                    const double* row, size_t width)
{
  for (size_t i = 0; i < count; ++i) {
    double* sum = sums[slots[i]];
    for (size_t c = 0; c < width; ++c) sum[c] += row[c];
  }
}

__attribute__((target_clones("avx2", "default"))) void AddScaledRow(double* v, const double* x, double a,
                                                                    size_t width)
{
  for (size_t c = 0; c < width; ++c) v[c] += a * x[c];
}
