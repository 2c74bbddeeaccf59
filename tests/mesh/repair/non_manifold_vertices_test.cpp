// Splitting vertices shared by several fans, selecting and counting them, and deleting
// the smaller fans.

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"

namespace {

// n closed cones (tetrahedra) around vertex 0, the cone k through vertices 3k+1..3k+3.
void BuildCones(TMeshSurface& m, int n)
{
  std::vector<vector3> pts = {{0, 0, 0}};
  std::vector<Tri> tris;
  // Cone k sits at x = 2k + 1 and adds four triangles, the third being its base away from vertex
  // 0. Cone 1 thus has vertices 4 to 6 at x = 3 and triangles 4 to 7.
  for (int k = 0; k < n; ++k) {
    const float o = static_cast<float>(2 * k + 1);
    pts.insert(pts.end(), {{o, 0, 0}, {o, 1, 0}, {o, 0, 1}});
    const int a = 3 * k + 1, b = a + 1, c = a + 2;
    tris.insert(tris.end(), {{0, b, a}, {0, a, c}, {a, b, c}, {0, c, b}});
  }
  BuildMesh(m, pts, tris);
}

TEST(NonManifoldVertices, TwoTetrahedraSharingAVertexAreSplit)
{
  TMeshSurface m;
  BuildTwoTetrahedra(m);
  m.vertices[0].r = 77;
  EXPECT_EQ(m.SelectNonManifoldVertices(), 1);
  EXPECT_EQ(m.vertices[0].bitFlag & 1, 1);
  EXPECT_EQ(m.CountNonManifoldVertices(), 1);
  EXPECT_EQ(m.RepairNonManifoldVertex(nullptr), 1);
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.vertices[7].r, 77);
  EXPECT_EQ(m.vertices[7].x, 0.0f);
  // Triangles 4 to 7 are the second tetrahedron. A single corner left on vertex 0 would still join
  // the two fans there.
  for (int t = 4; t < 8; ++t)
    for (int c = 0; c < 3; ++c) EXPECT_NE(m.edges[3 * t + c].v, 0);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 2 * 0.001 / 6);
}

TEST(NonManifoldVertices, ThreeConesNeedTwoSplits)
{
  TMeshSurface m;
  BuildCones(m, 3);
  // One fan keeps vertex 0 and each other fan takes a copy, so 3 - 1 = 2 copies join the 1 + 3 * 3
  // = 10 vertices.
  EXPECT_EQ(m.RepairNonManifoldVertex(nullptr), 2);
  EXPECT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.CountNonManifoldVertices(), 0);
}

TEST(NonManifoldVertices, OrientationPassFollowsTheLowestTriangle)
{
  TMeshSurface m;
  BuildCube(m);
  m.FlipTriangle(4);
  m.FlipTriangle(9);
  // The result counts added vertices alone: a cube needs no split, yet its two reversed triangles
  // are still turned back.
  EXPECT_EQ(m.RepairNonManifoldVertex(nullptr), 0);
  EXPECT_TRUE(m.IsConsistentlyOriented());
  EXPECT_DOUBLE_EQ(m.MeshVolume(), 0.001);
}

TEST(NonManifoldVertices, UnreferencedVertexIsRefusedBeforeAnyChange)
{
  TMeshSurface m;
  BuildTwoTetrahedra(m);
  // No triangle names the eighth vertex. The snapshot is taken after it is added, so the
  // comparison covers it too.
  m.SetVerticesLength(8);
  TMeshSurface before;
  before.CopyDataFrom(m);
  EXPECT_THROW(m.RepairNonManifoldVertex(nullptr), std::logic_error);
  EXPECT_TRUE(SameGeometry(m, before));
}

TEST(NonManifoldVertices, DeletingTheSmallerFan)
{
  // A cone of 3 triangles and one of 4 (a square pyramid) meeting at vertex 0.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}},
            {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}, {0, 4, 5}, {0, 5, 6}, {0, 6, 7}, {0, 7, 4},
             {4, 6, 5}, {4, 7, 6}});
  // Triangles 0, 1 and 3 go. Base 2 stays although it belonged to the smaller cone, which leaves
  // 10 - 3 = 7.
  EXPECT_EQ(m.DeleteNonManifoldVertexTris(), 3);
  EXPECT_EQ(m.TriangleCount(), 7);
  EXPECT_EQ(m.CountNonManifoldVertices(), 0);

  BuildCones(m, 2);  // two fans of 3: the one found first goes, its base stays
  EXPECT_EQ(m.DeleteNonManifoldVertexTris(), 3);
  ASSERT_EQ(m.TriangleCount(), 5);
  // The first cone's base has moved up from triangle 2 to triangle 0, and the second cone follows
  // from half-edge 3. Its x = 3 identifies it by position, whatever index its vertex has.
  EXPECT_EQ(m.edges[0].v, 1);
  EXPECT_EQ(m.edges[3].v, 0);
  EXPECT_EQ(m.vertices[static_cast<size_t>(m.edges[4].v)].x, 3.0f);
}

}  // namespace
