#pragma once
// Principal components by NIPALS with deflation, one component at a time, without
// forming the covariance matrix.

#include <functional>

#include "framework/vector_types.h"

// Writes the first p - skip principal components of the n x p data X (unchanged;
// columns are centred internally) column by column: scores (n x (p - skip), sized by
// the caller) get unnormalised scores, loadings (p x (p - skip), or empty for none)
// unit loadings. Before each component keepGoing (when given) is called - the window
// layer lets its message loop run there - and a false result stops at once; columns
// not yet written keep their contents. progress (when given) receives 0 and then
// the position 0..100 before each component. Throws std::out_of_range when scores or
// a non-empty loadings matrix is too small.
void PCANipals(int skip, const T2DRealArray& X, T2DRealArray& scores, T2DRealArray& loadings,
               const std::function<bool()>& keepGoing = {},
               const std::function<void(int position)>& progress = {});
