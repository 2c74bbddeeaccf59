#pragma once
// Element-wise comparisons of matrices and vectors with a tolerance, naming the index that
// differs.

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"

inline void ExpectNear(const TMatrix4d& a, const TMatrix4d& b, double tol)
{
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

inline void ExpectNear(const vectord3& a, const vectord3& b, double tol)
{
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}
