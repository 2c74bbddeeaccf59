#pragma once
// Replacement of a rotation block by the nearest orthogonal matrix.

#include "framework/vector_types.h"

// Replaces the upper-left 3x3 block of m by its orthogonal polar factor U*V^T
// (U, V from its singular value decomposition), the nearest orthogonal matrix,
// so repeated edits do not accumulate shear or scale. Row 3 and column 3 are
// untouched. The block must be non-singular (every rotation product is); a
// singular block is left as it is.
void ReorthonormalizeRotationBlock(TMatrix4d& m);
