// The manifold test in its short and full forms, deletion of extra half-edges, and the
// twin rebuild without them.

#include <gtest/gtest.h>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/allocation_failures.h"

namespace {

// Triangles 0, 1 and 2 share edge 0-1; their half-edges on it are 1, 4 and 7.
void BuildThreeOnAnEdge(TMeshSurface& m, int extra = 0)
{
  // Triangles 0 and 2 both run the edge from 0 to 1 and triangle 1 runs it back, so one of the
  // three has no partner. The extra triangle adds half-edge 10 from 1 to 0: the directions then
  // balance, but four triangles still meet there.
  std::vector<Tri> tris = {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}};
  if (extra) tris.push_back({1, 0, 5});
  // Without the extra triangle, vertex 5 belongs to no triangle; the vertex counts expected below
  // leave it out.
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}, tris);
}

struct Counts {
  int32_t result, edges, vertices;
};

// Runs the full form, which fills the two counts; the two-argument call is the short form and
// gives only a result. The empty helper array stands for no prepared one.
Counts Full(TMeshSurface& m, bool info, bool fixIt, int32_t* deleted = nullptr)
{
  Counts c{};
  c.result = m.TestManifold(c.edges, c.vertices, info, fixIt, nullptr, {}, deleted);
  return c;
}

TEST(ManifoldTest, ManifoldMeshesPass)
{
  TMeshSurface cube, triangle;
  BuildCube(cube);
  BuildMesh(triangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  for (TMeshSurface* m : {&cube, &triangle}) {
    const Counts c = Full(*m, true, false);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.edges + c.vertices, 0);
    EXPECT_FALSE(m->isNonManifold);
  }
  TMeshSurface empty;
  EXPECT_EQ(empty.TestManifold(nullptr, {}), 0);
}

TEST(ManifoldTest, ThreeTrianglesOnAnEdge)
{
  TMeshSurface m;
  BuildThreeOnAnEdge(m);
  m.groupingTris = {5, 6, 7};
  // The short form answers 2 here and for a lone bad vertex alike; the full form tells them apart,
  // with 3 here and 2 there.
  EXPECT_EQ(m.TestManifold(nullptr, {}), 2);
  EXPECT_TRUE(m.isNonManifold);
  Counts c = Full(m, true, false);
  EXPECT_EQ(c.result, 3);
  EXPECT_EQ(c.edges, 1);
  // Both ends of the shared edge, 0 and 1.
  EXPECT_EQ(c.vertices, 2);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{5, 6, 7}));  // the test marks nothing of the user's

  int32_t deleted = 0;
  c = Full(m, false, true, &deleted);
  EXPECT_EQ(c.result, 1);
  EXPECT_EQ(c.vertices, 0);
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(m.isNonManifold);  // stays set until the next run
  ASSERT_EQ(m.TriangleCount(), 2);
  // Triangle 2 went, and the groups of the remaining triangles moved with them.
  EXPECT_EQ(m.groupingTris, (T1DByteVector{5, 6}));
  EXPECT_EQ(m.edges[1].e, 4);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
}

TEST(ManifoldTest, FourTrianglesOnAnEdgeLoseTwo)
{
  TMeshSurface m;
  BuildThreeOnAnEdge(m, 1);
  int32_t deleted = 0;
  const Counts c = Full(m, true, true, &deleted);
  // An edge counts once however many triangles meet on it, while deletions count triangles: 4 - 2
  // = 2.
  EXPECT_EQ(c.edges, 1);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(m.TriangleCount(), 2);
}

TEST(ManifoldTest, VertexJoiningTwoFans)
{
  TMeshSurface m;
  BuildTwoTetrahedra(m);
  Counts c = Full(m, true, false);
  EXPECT_EQ(c.result, 2);
  EXPECT_EQ(c.vertices, 1);
  EXPECT_EQ(c.edges, 0);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 2);
  const TMeshHelperArray sorted = BuildSortedHelperArray(m.edges, static_cast<int32_t>(m.vertices.size()));
  // A helper array sorted beforehand must give the same answer as the empty one.
  EXPECT_EQ(m.TestManifold(nullptr, sorted), 2);
}

TEST(ManifoldTest, RunningOutOfMemoryReportsMinusOne)
{
  TMeshSurface m, before;
  BuildThreeOnAnEdge(m);
  before.CopyDataFrom(m);
  int32_t result = 0;
  RunWithEachAllocationFailing([&] { result = Full(m, true, true).result; }, [&](bool failed) {
    if (!failed) return;
    EXPECT_TRUE(result == -1 || result == 1);
    // The same mesh goes through the runs without being rebuilt, so a run that gives up must leave
    // it as it was for the next.
    if (result == -1) {
      EXPECT_FALSE(m.isNonManifold);
      EXPECT_TRUE(SameGeometry(m, before));
    }
  });
  EXPECT_EQ(m.TriangleCount(), 2);
}

TEST(ManifoldTest, ConsolidateRepairClearsTheSelectionGroupsOnlyWhenItDeletes)
{
  TMeshSurface m;
  BuildThreeOnAnEdge(m, 1);
  m.groupingTris = {1, 2, 3, 4};
  EXPECT_EQ(m.ConsolidateRepair(), 2);
  // Unlike the fix in TestManifold, which kept 5 and 6 above, the groups of the surviving
  // triangles are reset.
  EXPECT_EQ(m.groupingTris, (T1DByteVector{0, 0}));
  EXPECT_EQ(m.edges[1].e, 4);
  EXPECT_EQ(m.TestManifold(nullptr, {}), 0);
  TMeshSurface cube;
  BuildCube(cube);
  cube.groupingTris[3] = 5;
  EXPECT_EQ(cube.ConsolidateRepair(), 0);
  EXPECT_EQ(cube.groupingTris[3], 5);
}

}  // namespace
