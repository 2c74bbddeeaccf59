#pragma once
// Dense products of row-major blocks for the principal components, worked out in small
// register tiles so that the large tables of many datasets are read a few times only.

#include <cstddef>

// The left factor of BlockProductAdd: element (k, r) is a[k * kStep + r * rStep], so one
// routine serves a block read as it is stored (kStep = row length, rStep = 1) and one
// read transposed (kStep = 1, rStep = row length).
struct TBlockFactor {
  const double* a;
  size_t kStep;
  size_t rStep;
};

// out[r * outStride + c] += sum over k < depth of A(k, r) * b[k * bStride + c], for
// r < rows and c < cols.
void BlockProductAdd(TBlockFactor A, const double* b, size_t bStride, double* out,
                     size_t outStride, size_t rows, size_t cols, size_t depth);
