#include "stats/shape/column_sums.h"

// On x86-64 each loop is built twice, for AVX2 and for the baseline, and the loader picks
// the one the processor runs.
#if defined(__x86_64__)
#define MORVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORVANE_VECTOR_CLONES
#endif

MORVANE_VECTOR_CLONES void AddRowToSums(double* const* sums, const uint16_t* slots, size_t count,
                                        const double* row, size_t width)
{
  for (size_t i = 0; i < count; ++i) {
    double* sum = sums[slots[i]];
    for (size_t c = 0; c < width; ++c) sum[c] += row[c];
  }
}

MORVANE_VECTOR_CLONES void AddScaledRow(double* v, const double* x, double a, size_t width)
{
  for (size_t c = 0; c < width; ++c) v[c] += a * x[c];
}
