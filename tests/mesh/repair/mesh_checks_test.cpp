// Zero-area, isolated and folded triangles, unreferenced vertices and orientation.

#include <vector>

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

// The orientation a mesh had before triangles were reversed, whichever ones.
::testing::AssertionResult OrientedAsBefore(const TMeshSurface& m, const TMeshSurface& before)
{
  for (size_t h = 0; h < m.edges.size(); ++h)
    if (m.edges[h].v != before.edges[h].v || m.edges[h].e != before.edges[h].e)
      return ::testing::AssertionFailure() << "half-edge " << h << " differs";
  return ::testing::AssertionSuccess();
}

// The pieces of a mesh (triangles joined by twins), one number per triangle.
std::vector<int32_t> Pieces(const TMeshSurface& m)
{
  std::vector<int32_t> piece(size_t(m.TriangleCount()), -1);
  int32_t count = 0;
  for (int32_t start = 0; start < m.TriangleCount(); ++start) {
    if (piece[size_t(start)] >= 0) continue;
    std::vector<int32_t> stack{start};
    piece[size_t(start)] = count;
    while (!stack.empty()) {
      const int32_t t = stack.back();
      stack.pop_back();
      for (int32_t h = 3 * t; h < 3 * t + 3; ++h)
        if (const int32_t w = m.edges[size_t(h)].e; w >= 0 && piece[size_t(w / 3)] < 0) {
          piece[size_t(w / 3)] = count;
          stack.push_back(w / 3);
        }
    }
    ++count;
  }
  return piece;
}

// Every triangle alone reversed, and every triangle of its piece but that one: a closed
// piece comes back facing away from the solid it bounds, not the way its lowest triangle
// faced. The cube with a cavity (two shells, OpenSCAD) keeps its inner shell facing into
// the cavity, so its volume stays the one Open3D and ADMesh measure.
TEST(MeshChecks, ARepairedClosedPieceFacesAwayFromItsSolid)
{
  TMeshSurface cube, cavity;
  BuildCube(cube);
  ASSERT_TRUE(cavity.CreateFromTriSoup(ReadOffSoup("cube_with_cavity.off")));
  ASSERT_NEAR(SignedVolume(cavity), 7233.451172, 1e-3);
  for (const TMeshSurface* original : {&cube, &cavity}) {
    const std::vector<int32_t> piece = Pieces(*original);
    for (int32_t t = 0; t < original->TriangleCount(); ++t) {
      for (bool allButOne : {false, true}) {
        SCOPED_TRACE(testing::Message() << original->TriangleCount() << " triangles, " << t
                                        << (allButOne ? " kept" : " reversed"));
        TMeshSurface m;
        m.CopyDataFrom(*original);
        for (int32_t u = 0; u < m.TriangleCount(); ++u)
          if (piece[size_t(u)] == piece[size_t(t)] && (u == t) != allButOne) m.FlipTriangle(u);
        EXPECT_FALSE(m.IsConsistentlyOriented());
        EXPECT_TRUE(m.FixOrientable());
        EXPECT_TRUE(OrientedAsBefore(m, *original));
      }
    }
  }
}

// A consistent piece keeps its winding, even inside out; an open piece keeps the winding
// of the larger part of its area.
TEST(MeshChecks, OrientationOfConsistentAndOpenPieces)
{
  TMeshSurface inside, before;
  BuildCube(inside);
  inside.FlipTriangles(-1, -1, 0);
  before.CopyDataFrom(inside);
  EXPECT_TRUE(inside.FixOrientable());
  EXPECT_TRUE(OrientedAsBefore(inside, before));

  TMeshSurface grid, reversed;
  BuildHeightField(grid, 5, 4, 0, 0, 1, [](double) { return 0.0; });
  BuildHeightField(reversed, 5, 4, 0, 0, 1, [](double) { return 0.0; });
  reversed.FlipTriangles(-1, -1, 0);
  for (int32_t first : {0, 5, 23}) {
    SCOPED_TRACE(first);
    TMeshSurface m;
    m.CopyDataFrom(grid);
    m.FlipTriangle(first);  // one reversed: it follows the others
    EXPECT_TRUE(m.FixOrientable());
    EXPECT_TRUE(OrientedAsBefore(m, grid));
    m.FlipTriangles(-1, -1, 0);
    m.FlipTriangle(first);  // all but one reversed: that one follows them
    EXPECT_TRUE(m.FixOrientable());
    EXPECT_TRUE(OrientedAsBefore(m, reversed));
  }
}

}  // namespace
