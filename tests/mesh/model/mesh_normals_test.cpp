// Vertex normals from the faces, normalising, flipping and the average normal.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

void ExpectNormal(const TMeshVertex& v, double x, double y, double z)
{
  EXPECT_NEAR(v.nx, x, 1e-6);
  EXPECT_NEAR(v.ny, y, 1e-6);
  EXPECT_NEAR(v.nz, z, 1e-6);
}

TEST(MeshNormals, FlatSquareSharesTheFaceNormal)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 1, 2}, {0, 2, 3}});
  m.SetRenderUpdate(nruNo);
  m.CalculateVertexNormalsFromFaces(true);
  for (const TMeshVertex& v : m.vertices) ExpectNormal(v, 0, 0, 1);
  EXPECT_TRUE(m.needRenderUpdate() & RenderUpdateBit(nruNormals));
}

TEST(MeshNormals, CubeCornersPointAlongTheDiagonals)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  const double s = 1 / std::sqrt(3.0);
  for (const TMeshVertex& v : m.vertices)
    ExpectNormal(v, v.x > 0.5 ? s : -s, v.y > 0.5 ? s : -s, v.z > 0.5 ? s : -s);
}

TEST(MeshNormals, OnlyZeroNormalsAreRecomputed)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
  m.vertices[0].nx = 3;  // kept, only normalised
  m.vertices[1].ny = std::numeric_limits<float>::quiet_NaN();  // a NaN component is no zero
  m.CalculateVertexNormalsFromFaces(false);
  ExpectNormal(m.vertices[0], 1, 0, 0);
  EXPECT_TRUE(std::isnan(m.vertices[1].ny));
  ExpectNormal(m.vertices[2], 0, 0, 1);
  ExpectNormal(m.vertices[3], 0, 0, 1);
}

TEST(MeshNormals, NeedleTriangleAddsNothing)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}}, {{0, 1, 3}, {4, 1, 2}});
  m.CalculateVertexNormalsFromFaces(true);
  ExpectNormal(m.vertices[4], 0, 0, 0);
  ExpectNormal(m.vertices[1], 0, 0, 1);
}

TEST(MeshNormals, AverageNormalWeighsEveryTriangleAlike)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}},
            {{0, 1, 2}, {3, 4, 5}});
  vectord3 n{7, 7, 7};
  EXPECT_FALSE(m.CalculateAverageNormal({}, n));
  EXPECT_EQ(n[0], 7);
  ASSERT_TRUE(m.CalculateAverageNormal({0, 1}, n));
  EXPECT_NEAR(n[0], 1 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(n[2], 1 / std::sqrt(2.0), 1e-6);
  BuildMesh(m, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}});
  ASSERT_TRUE(m.CalculateAverageNormal({0}, n));
  EXPECT_EQ(n, (vectord3{0, 0, 0}));
}

TEST(MeshNormals, FlippingTwiceRestoresAndGroupsSelect)
{
  TMeshSurface m;
  BuildCube(m);
  m.CalculateVertexNormalsFromFaces(true);
  TMeshSurface before;
  before.CopyDataFrom(m);
  m.FlipNormals(0);
  EXPECT_EQ(m.vertices[0].nx, -before.vertices[0].nx);
  m.FlipNormals(0);
  EXPECT_TRUE(SameGeometry(m, before));
  m.FlipNormals(3);  // no triangle has group 3
  EXPECT_TRUE(SameGeometry(m, before));
  m.groupingTris[2] = 3 | 64;  // triangle (4,5,6)
  m.FlipNormals(64);
  EXPECT_EQ(m.vertices[5].nz, -before.vertices[5].nz);
  EXPECT_EQ(m.vertices[7].nz, before.vertices[7].nz);
}

}  // namespace
