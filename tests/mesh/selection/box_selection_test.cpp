// Triangles and vertices inside an oriented box, and the box fitted to them.

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

const vectord3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

}  // namespace

TEST(BoxSelection, TrianglesWithACornerInTheBox)
{
  TMeshSurface cube;
  BuildCube(cube);
  // a small box around corner (1, 1, 1) (vertex 6): every triangle using it
  const int32_t count = cube.SelectInBox(4, X, Y, Z, vectord3{0.9, 0.9, 0.9}, 0.2, 0.2, 0.2);
  int selected = 0;
  for (int32_t t = 0; t < cube.TriangleCount(); ++t) {
    bool usesCorner = false;
    for (int c = 0; c < 3; ++c) usesCorner |= cube.edges[3 * t + c].v == 6;
    EXPECT_EQ(cube.groupingTris[t], usesCorner ? 4 : 0) << t;
    selected += usesCorner;
  }
  EXPECT_EQ(count, selected);
  EXPECT_EQ(count, 5);
  // no vertex inside: nothing; a box of size 0 still holds a vertex at its corner
  EXPECT_EQ(cube.SelectInBox(5, X, Y, Z, vectord3{0.4, 0.4, 0.4}, 0.2, 0.2, 0.2), 0);
  EXPECT_GT(cube.SelectInBox(5, X, Y, Z, vectord3{0, 0, 0}, 0, 0, 0), 0);
  EXPECT_THROW(cube.SelectInBox(300, X, Y, Z, vectord3{0, 0, 0}, 1, 1, 1), std::out_of_range);
}

TEST(BoxSelection, VerticesAndTheTightBox)
{
  TMeshSurface cube;
  BuildCube(cube);
  // a box turned 45 degrees about z holding the bottom face's corners 0 and 2 only
  const double h = M_SQRT1_2;
  const vectord3 u{h, h, 0}, v{-h, h, 0};
  // its corner lies 0.05 before vertex 0 along u and 0.1 along v and z
  const vectord3 corner{0.1 * h - 0.05 * h, -0.1 * h - 0.05 * h, -0.1};
  EXPECT_EQ(cube.SelectVerticesInBox(u, v, Z, corner, 2.1, 0.2, 0.5, vectord3{}), 2);
  EXPECT_EQ(cube.SelectedVerticesCount(), 2);
  EXPECT_TRUE(cube.IsVertexSelected(0));
  EXPECT_TRUE(cube.IsVertexSelected(2));
  vectord3 origin = corner;
  double dx = 2.1, dy = 0.2, dz = 0.5;
  EXPECT_EQ(cube.TrimSelectInBox(u, v, Z, origin, dx, dy, dz), 2);
  EXPECT_NEAR(dx, std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(dy, 0, 1e-9);
  EXPECT_NEAR(dz, 0, 1e-9);
  EXPECT_NEAR(origin[0], 0, 1e-9);
  EXPECT_NEAR(origin[1], 0, 1e-9);
  EXPECT_NEAR(origin[2], 0, 1e-9);
  // an empty box is left as it was
  vectord3 far{5, 5, 5};
  double a = 1, b = 1, c = 1;
  EXPECT_EQ(cube.TrimSelectInBox(X, Y, Z, far, a, b, c), 0);
  EXPECT_EQ(far, (vectord3{5, 5, 5}));
  EXPECT_EQ(a, 1);
}
