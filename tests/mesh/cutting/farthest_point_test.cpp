// The point of a mesh farthest from a given one, over its vertices and over its sections
// by the coordinate planes of its frame; the expected points are worked by hand.
#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/cutting/farthest_point.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// The unit cube centred on the origin, moved in the world so that a matrix applied by
// mistake would show.
void BuildCentredCube(TMeshSurface& m)
{
  BuildCube(m);
  for (TMeshVertex& v : m.vertices) {
    v.x -= 0.5f;
    v.y -= 0.5f;
    v.z -= 0.5f;
  }
  m.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 7, -3, 11, true);
}

}  // namespace

TEST(FarthestFromPoint, FindsTheFirstFarthestVertexOrSectionPointInTheMeshFrame)
{
  TMeshSurface cube;
  BuildCentredCube(cube);
  vectord3 found{9, 9, 9};
  // Every corner lies at sqrt(0.75): the first vertex wins the tie.
  ASSERT_TRUE(FarthestFromPoint(cube, {0, 0, 0}, 0, found));
  EXPECT_EQ(found, (vectord3{-0.5, -0.5, -0.5}));
  // z = 0 meets the vertical edges at sqrt(0.5) and the side diagonals at 0.5; the first
  // vertical edge met in half-edge order is 5 -> 1 of the side triangle {0, 1, 5}.
  ASSERT_TRUE(FarthestFromPoint(cube, {0, 0, 0}, 3, found));
  EXPECT_EQ(found, (vectord3{0.5, -0.5, 0}));
  // From a point off the plane the distance is still measured in space.
  ASSERT_TRUE(FarthestFromPoint(cube, {0.4, 0.4, 3}, 2, found));
  EXPECT_EQ(found, (vectord3{-0.5, 0, -0.5}));
}

TEST(FarthestFromPoint, VerticesOnThePlaneCountAtTheirOwnPosition)
{
  TMeshSurface cube;  // [0, 1]^3: its bottom face lies in z = 0
  BuildCube(cube);
  vectord3 found{};
  ASSERT_TRUE(FarthestFromPoint(cube, {0, 0, 0}, 3, found));
  EXPECT_EQ(found, (vectord3{1, 1, 0}));
  ASSERT_TRUE(FarthestFromPoint(cube, {0, 0, 0}, 1, found));
  EXPECT_EQ(found, (vectord3{0, 1, 1}));
}

TEST(FarthestFromPoint, MissedPlanesAndBadInputsLeaveTheFoundPointAlone)
{
  TMeshSurface cube;
  BuildCube(cube);
  for (TMeshVertex& v : cube.vertices) v.x += 2;  // wholly at x > 0
  const vectord3 preset{-7, -7, -7};
  vectord3 found = preset;
  EXPECT_TRUE(FarthestFromPoint(cube, {0, 0, 0}, 1, found));
  EXPECT_EQ(found, preset);
  for (const int32_t mode : {-1, 4}) {
    EXPECT_FALSE(FarthestFromPoint(cube, {0, 0, 0}, mode, found));
    EXPECT_EQ(found, preset);
  }
  TMeshSurface empty;
  EXPECT_FALSE(FarthestFromPoint(empty, {0, 0, 0}, 0, found));
  EXPECT_EQ(found, preset);
}
