#include "document/construct/point_lists.h"

#include <gtest/gtest.h>

namespace {

TEST(PointLists, MatrixTransformToSingle)
{
  // Row vector times M: scale x by 2, translate by (1, 2, 3); then with
  // M[3][3] = 2 every coordinate is halved.
  TMatrix4d m{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  EXPECT_EQ(MatrixTransformToSingle(1, 1, 1, m), (vector3{3, 3, 4}));
  m[15] = 2;
  EXPECT_EQ(MatrixTransformToSingle(3, 3, 4, m), (vector3{3.5f, 2.5f, 3.5f}));
  // w = 0: no division.
  m[15] = 0;
  EXPECT_EQ(MatrixTransformToSingle(0, 0, 0, m), (vector3{1, 2, 3}));
}

}  // namespace
