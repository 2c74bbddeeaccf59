#pragma once
// Small 4x4 matrix helpers shared by the rendering code (row-vector convention,
// A*B applies A first).

#include "framework/vector_types.h"

namespace render_math {

TMatrix4d Identity4d();
TMatrix4d Multiply(const TMatrix4d& a, const TMatrix4d& b);
// Inverse by cofactors; a singular matrix gives non-finite values.
TMatrix4d Inverse(const TMatrix4d& m);
TMatrix4f ToSingle(const TMatrix4d& m);
// Row vector times matrix.
vectord4 Transform(const vectord4& v, const TMatrix4d& m);

}  // namespace render_math
