#pragma once
// Size checks shared by the dense routines (internal to src/math/linalg).

#include <cstddef>

#include "framework/vector_types.h"

namespace linalg_detail {

// Number of columns, read from row 0 (0 for a matrix without rows).
inline size_t Cols(const T2DRealArray& M)
{
  return M.empty() ? 0 : M[0].size();
}

// Throws std::out_of_range naming `what` unless every row of M has Cols(M) entries.
void RequireRectangular(const T2DRealArray& M, const char* what);

// Throws std::out_of_range with "<what>: <condition>" unless ok.
void Require(bool ok, const char* what, const char* condition);

}  // namespace linalg_detail
