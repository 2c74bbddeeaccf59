// Zero-area, isolated and folded triangles, unreferenced vertices and orientation.

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

TEST(MeshChecks, ZeroAreaHasNoTolerance)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, {0.5f, 1e-7f, 0}, {3, 3, 3}},
            {{0, 1, 2}, {3, 4, 5}, {0, 6, 6}});
  EXPECT_EQ(m.CountZeroAreaTris(), 2);
  ActiveSelection = 4;
  m.SetRenderUpdate(nruNo);
  m.SelectZeroAreaTris();
  EXPECT_EQ(m.groupingTris, (T1DByteVector{4, 0, 4}));
  EXPECT_TRUE(m.needRenderUpdate() & RenderUpdateBit(nruSelection));
  ActiveSelection = 1;
}

TEST(MeshChecks, IsolatedTriangles)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {6, 1, 0}},
            {{0, 1, 2}, {3, 4, 5}, {5, 4, 6}});
  m.SetRenderUpdate(nruNo);
  EXPECT_EQ(m.SelectIsolatedTris(false), 1);
  EXPECT_EQ(m.SelectIsolatedTris(true), 1);
  EXPECT_EQ(m.groupingTris[0], 1);
  TMeshSurface cube;
  BuildCube(cube);
  cube.SetRenderUpdate(nruNo);
  EXPECT_EQ(cube.SelectIsolatedTris(true), 0);
  EXPECT_EQ(cube.needRenderUpdate(), 0u);
}

TEST(MeshChecks, FoldedPairs)
{
  TMeshSurface m;
  // Triangle (0,1,2) and (1,0,3) with 3 at 2's place: folded flat onto each other.
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {1, 0, 3}});
  EXPECT_EQ(m.CountFacingFlatTris(false), 2);
  m.vertices[3].z = 1e-3f;
  EXPECT_EQ(m.CountFacingFlatTris(false), 0);
  TMeshSurface cube;
  BuildCube(cube);
  EXPECT_EQ(cube.CountFacingFlatTris(false), 0);
}

TEST(MeshChecks, UnreferencedVerticesAreRemovedInOrder)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {8, 8, 8}, {0, 1, 0}}, {{0, 2, 4}, {4, 2, 0}});
  EXPECT_EQ(m.CountUnreferencedVertices(), 2);
  EXPECT_EQ(m.DeleteUnreferencedVertices(), 2);
  EXPECT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.vertices[1].x, 1.0f);
  EXPECT_EQ(m.edges[2].v, 2);
  EXPECT_EQ(m.edges[3].v, 2);
  EXPECT_EQ(m.DeleteUnreferencedVertices(), 0);
}

TEST(MeshChecks, OrientationFollowsTheLowestTriangle)
{
  TMeshSurface m;
  BuildCube(m);
  EXPECT_TRUE(m.IsConsistentlyOriented());
  m.FlipTriangle(5);
  EXPECT_FALSE(m.IsConsistentlyOriented());
  TMeshSurface flipped;
  flipped.CopyDataFrom(m);
  EXPECT_TRUE(m.FixOrientable());
  m.FlipTriangle(5);
  EXPECT_TRUE(SameGeometry(m, flipped));  // exactly triangle 5 was flipped

  BuildCube(m);
  m.FlipTriangle(0);
  EXPECT_TRUE(m.FixOrientable());
  EXPECT_TRUE(m.IsConsistentlyOriented());
  EXPECT_EQ(m.edges[0].v, 1);  // triangle 0 decided: it stays reversed, the others follow
}

}  // namespace
