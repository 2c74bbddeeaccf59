// Whole triangles removed behind a plane: the tolerance, the side kept, a zero normal.

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// Two separate triangles: one at z = 1, one whose lowest corner lies at z = low.
void BuildPair(TMeshSurface& m, float low)
{
  BuildMesh(m, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, low}, {1, 0, 2}, {0, 1, 2}}, {{0, 1, 2}, {3, 4, 5}});
}

TEST(DeleteByPlane, RemovesWholeTrianglesReachingBehindThePlane)
{
  struct Case {
    vectord3 n;
    float low;
    int32_t left;
  };
  const Case cases[] = {
      {{0, 0, 2}, -0.00005f, 2},  // within the tolerance: stays (the normal need not be unit)
      {{0, 0, 2}, -0.0002f, 1},   // beyond it: goes
      {{0, 0, -1}, 0.5f, 0},      // the side below z = 0 kept: both triangles reach above
      {{0, 0, 0}, -5.0f, 2},      // no normal: nothing
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildPair(m, c.low);
    m.DeleteByPlane(c.n[0], c.n[1], c.n[2], 3, 4, 0);
    EXPECT_EQ(m.TriangleCount(), c.left) << c.n[2] << " " << c.low;
  }
  TMeshSurface cube;
  BuildCube(cube);
  // Through the middle: every side triangle reaches below z = 0.5, the top two stay.
  cube.DeleteByPlane(0, 0, 1, 0, 0, 0.5);
  EXPECT_EQ(cube.TriangleCount(), 2);
  EXPECT_EQ(cube.vertices.size(), 4u);
  for (const TMeshVertex& v : cube.vertices) EXPECT_EQ(v.z, 1.0f);
  EXPECT_TRUE(cube.SegmentsIntersectedBySlicePlane(MatrixIdentity4x4D()).empty());
}

}  // namespace
