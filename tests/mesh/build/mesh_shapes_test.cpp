// The primitive shapes and the inertia tensor of a surface, against closed forms: the
// cube of side a as a thin shell of areal density 0.001 has the moment 5/3 m a² about
// each axis through its centre (m the mass of one face) and no products of inertia.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"

namespace {

TEST(MeshShapes, EachPrimitiveIsClosedAndOutwardFacing)
{
  const struct {
    int32_t shape;
    int32_t triangles;
  } cases[] = {{0, 12}, {1, 80}, {2, 320}, {3, 1280}, {4, 1024}};
  for (const auto& c : cases) {
    TMeshSurface mesh;
    ASSERT_TRUE(mesh.CreateShape(c.shape)) << c.shape;
    EXPECT_EQ(mesh.TriangleCount(), c.triangles) << c.shape;
    EXPECT_EQ(mesh.CountOpenEdges(), 0) << c.shape;
    EXPECT_GT(mesh.MeshVolume(), 0) << c.shape << ": outward triangles enclose a positive volume";
  }
}

TEST(MeshInertia, ACubeShellHasItsClosedFormMomentsAboutItsCentreWhereverItIs)
{
  TMeshSurface mesh;
  ASSERT_TRUE(mesh.CreateShape(0));
  const double a = 200, m = 0.001 * a * a;
  const double moment = 5.0 / 3.0 * m * a * a;
  mesh.CalcInertiaTensor({0, 0, 0}, false);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(mesh.InertiaTensor[size_t(r * 3 + c)], r == c ? moment : 0, 1e-6 * moment)
          << r << c;

  // Moved by the matrix, about its moved centre in world coordinates: the same tensor.
  mesh.theMatrix[12] = 300;
  mesh.theMatrix[13] = -50;
  mesh.CalcInertiaTensor({300, -50, 0}, true);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(mesh.InertiaTensor[size_t(r * 3 + c)], r == c ? moment : 0, 1e-6 * moment)
          << r << c;
}

}  // namespace
