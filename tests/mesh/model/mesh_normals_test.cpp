// Vertex normals from the faces, normalising, flipping and the average normal.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

// Checks vertex normals computed from the faces, the average normal of a list of triangles, and
// the negation of normals by group. CalculateVertexNormalsFromFaces(true) replaces the stored
// normals, while false fills in the zero ones and merely normalises the others. ExpectNormal
// allows 1e-6 per component, since the vertices hold single-precision floats.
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
  // Clears the pending bits, so the nruNormals bit seen below can come only from the
  // recomputation.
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
  // Three perpendicular faces must pull equally at a corner, whether one or both triangles of a
  // face meet there, which makes each component 1/sqrt(3) in size.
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

// A torus of 300,000 triangles (more than the triangles weighed at a time, so they are
// shared over the cores in more than one window): every vertex normal lies within a
// fraction of the tessellation's angle of the torus's normal (cos v cos u, cos v sin u, sin v).
TEST(MeshNormals, ALargeMeshGetsTheSurfacesNormalsEverywhere)
{
  constexpr int32_t rows = 600, columns = 250;
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns;
      pts.push_back({float((3 + std::cos(v)) * std::cos(u)), float((3 + std::cos(v)) * std::sin(u)),
                     float(std::sin(v))});
    }
  // Indices wrap round in both directions, so the torus closes without doubled vertices along a
  // seam.
  const auto at = [](int32_t i, int32_t j) { return (i % rows) * columns + j % columns; };
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      tris.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      tris.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  ASSERT_EQ(m.TriangleCount(), 2 * rows * columns);
  m.CalculateVertexNormalsFromFaces(true);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      const double u = 2 * M_PI * i / rows, v = 2 * M_PI * j / columns;
      const TMeshVertex& p = m.vertices[size_t(at(i, j))];
      const double dot = p.nx * std::cos(v) * std::cos(u) + p.ny * std::cos(v) * std::sin(u) +
                         p.nz * std::sin(v);
      // A cosine within 1e-4 of 1 allows about 0.8 degrees, against 1.44 degrees between
      // neighbouring columns. The sign is left open, so either winding passes.
      EXPECT_NEAR(std::abs(dot), 1, 1e-4) << i << " " << j;
      // Stops at the first bad vertex; otherwise a failure could print up to 150,000 messages.
      if (std::abs(std::abs(dot) - 1) > 1e-4) return;
    }
}

TEST(MeshNormals, NeedleTriangleAddsNothing)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 5}}, {{0, 1, 3}, {4, 1, 2}});
  m.CalculateVertexNormalsFromFaces(true);
  // Vertices 1 and 2 coincide, and vertex 4 belongs only to the triangle they collapse, so it gets
  // a zero normal and no NaN.
  ExpectNormal(m.vertices[4], 0, 0, 0);
  ExpectNormal(m.vertices[1], 0, 0, 1);
}

// The areas are 5000 and 0.00005, yet the normals along z and x count the same, giving (1, 0, 1) /
// sqrt(2). An empty list returns false and leaves n alone; a collapsed triangle returns true with
// a zero vector.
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
  // Group 0 means the whole mesh. A corner is shared by several triangles but must change sign
  // once; negating per triangle would cancel out on even counts.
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
