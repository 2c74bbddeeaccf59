// Twin pairing, open and non-manifold counts, hole-edge pairing and triangle deletion,
// including running out of memory at every allocation.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "mesh/model/mesh_helper_array.h"
#include "mesh/support/connect_twins.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/allocation_failures.h"

namespace {

std::vector<int32_t> Twins(const TMeshSurface& m)
{
  std::vector<int32_t> t;
  for (const TMeshEdge& e : m.edges) t.push_back(e.e);
  return t;
}

// Triangles (0,1,2) and (2,1,3) sharing edge 1-2 (half-edges 2 and 4).
void BuildStrip(TMeshSurface& m)
{
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}});
}

TEST(MeshConnectivity, TwoTrianglesShareOneTwinPair)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 3}}, false);
  EXPECT_FALSE(m.HasConnectivity());
  EXPECT_EQ(ConnectTwins(m), 0);
  EXPECT_EQ(Twins(m), (std::vector<int32_t>{-1, -1, 4, -1, 2, -1}));
  EXPECT_EQ(m.vertices[1].e, 2);  // the lowest half-edge leaving vertex 1
  EXPECT_EQ(m.CountOpenEdges(), 4);
}

TEST(MeshConnectivity, ThreeTrianglesOnOneEdge)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}},
            false);
  EXPECT_EQ(ConnectTwins(m), 1);
  EXPECT_EQ(m.edges[1].e, 4);
  EXPECT_EQ(m.edges[4].e, 1);
  EXPECT_EQ(m.edges[7].e, TwinNonManifold);
  int32_t numEdges, numTris, numOpen;
  EXPECT_EQ(m.CountNonManifoldEdges(numEdges, numTris, numOpen), 0);
  EXPECT_EQ(numEdges, 1);
  EXPECT_EQ(numTris, 3);
  EXPECT_EQ(numOpen, 6);
  EXPECT_EQ(m.CountOpenEdges(), 7);  // -1 and -2 alike
}

// Three and four triangles on edge 0-1 (its half-edges 1, 4, 7, 10): deleting triangles
// leaves the twins a fresh pairing of what stays gives (two twins, one open, a third
// marked), not the mark given for half-edges that went.
TEST(MeshConnectivity, DeletingFromAnEdgeOfThreeOrMorePairsWhatStays)
{
  const struct {
    int triangles;
    std::vector<bool> deleted;
    std::vector<int32_t> edgeTwins;  // of half-edge 1 of each triangle left
  } cases[] = {
      {3, {false, false, true}, {4, 1}},
      {3, {true, false, false}, {4, 1}},
      {3, {false, true, false}, {4, 1}},
      {3, {true, true, false}, {TwinOpen}},
      {3, {false, true, true}, {TwinOpen}},
      {4, {false, true, false, false}, {4, 1, TwinNonManifold}},
      {4, {true, false, true, false}, {4, 1}},
  };
  for (const auto& c : cases) {
    TMeshSurface m;
    const std::vector<Tri> all{{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}};
    BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
              std::vector<Tri>(all.begin(), all.begin() + c.triangles));
    ASSERT_TRUE(m.DeleteTriangles(c.deleted));
    std::vector<int32_t> edgeTwins;
    for (int32_t t = 0; t < m.TriangleCount(); ++t) edgeTwins.push_back(m.edges[size_t(3 * t + 1)].e);
    EXPECT_EQ(edgeTwins, c.edgeTwins) << testing::PrintToString(c.deleted);
  }
}

TEST(MeshConnectivity, HoleFillEdgesPairAmongThemselves)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
            {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {1, 0, 5}}, false);
  for (int h : {1, 4, 7, 10}) m.edges[h].e = TwinHoleFill;
  EXPECT_EQ(m.ConsolidateTriHoleEdges(), 1);
  for (int h : {1, 4, 7, 10}) EXPECT_EQ(m.edges[h].e, TwinNonManifold);
  EXPECT_EQ(m.edges[0].e, -1);  // other codes are not touched

  for (int h : {1, 4}) m.edges[h].e = TwinHoleFill;
  m.edges[0].e = TwinHoleFill;
  EXPECT_EQ(m.ConsolidateTriHoleEdges(), 0);
  EXPECT_EQ(m.edges[1].e, 4);
  EXPECT_EQ(m.edges[4].e, 1);
  EXPECT_EQ(m.edges[0].e, TwinOpen);
}

TEST(MeshConnectivity, UnusedVertexKeepsNoHalfEdge)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {1, 1, 0}}, {{0, 1, 2}, {2, 1, 4}});
  EXPECT_EQ(m.vertices[3].e, -1);
  std::vector<bool> del{true, false};
  ASSERT_TRUE(m.DeleteTriangles(del));
  EXPECT_EQ(m.vertices.size(), 3u);  // vertices 0 and 3 are gone
}

TEST(MeshConnectivity, DeletingTheFirstTriangleOfAStrip)
{
  TMeshSurface m;
  BuildStrip(m);
  m.groupingTris = {3, 7};
  m.meshHoles.push_back({1});
  ASSERT_TRUE(m.DeleteTriangles({true, false}));
  ASSERT_EQ(m.edges.size(), 3u);
  // Old vertices 1, 2, 3 become 0, 1, 2; triangle (2,1,3) is now (1,0,2).
  EXPECT_EQ(m.edges[0].v, 1);
  EXPECT_EQ(m.edges[1].v, 0);
  EXPECT_EQ(m.edges[2].v, 2);
  EXPECT_EQ(Twins(m), (std::vector<int32_t>{-1, -1, -1}));
  EXPECT_EQ(m.groupingTris, (T1DByteVector{7}));
  ASSERT_EQ(m.vertices.size(), 3u);
  EXPECT_EQ(m.vertices[0].x, 1.0f);
  EXPECT_TRUE(m.meshHoles.empty());
  for (const TMeshVertex& v : m.vertices) EXPECT_EQ(m.edges[MeshPrev(v.e)].v, &v - m.vertices.data());
}

TEST(MeshConnectivity, DeletingNothingChangesNothing)
{
  TMeshSurface m;
  BuildStrip(m);
  m.meshHoles.push_back({1});
  TMeshSurface before;
  before.CopyDataFrom(m);
  EXPECT_TRUE(m.DeleteTriangles({false, false}));
  EXPECT_TRUE(SameGeometry(m, before));
  EXPECT_EQ(m.meshHoles.size(), 1u);
  EXPECT_FALSE(m.DeleteTriangles({true}));  // fewer flags than triangles
  EXPECT_TRUE(SameGeometry(m, before));
}

TEST(MeshConnectivity, DeletingKeepsTwinsConsistent)
{
  TMeshSurface m;
  BuildCube(m);
  std::vector<bool> del(12, false);
  del[0] = del[5] = del[9] = true;
  ASSERT_TRUE(m.DeleteTriangles(del));
  ASSERT_EQ(m.edges.size(), 27u);
  for (size_t h = 0; h < m.edges.size(); ++h) {
    const int32_t w = m.edges[h].e;
    if (w >= 0) {
      EXPECT_EQ(m.edges[static_cast<size_t>(w)].e, static_cast<int32_t>(h));
    }
  }
  TMeshSurface rebuilt;
  rebuilt.CopyDataFrom(m);
  ConnectTwins(rebuilt);
  EXPECT_EQ(Twins(rebuilt), Twins(m));
}

// Fixed fault (found by the reader fuzzers): a triangle with a repeated corner pairs two
// of its own half-edges; moved down over a deleted triangle, one of them kept its old
// twin index, past the end of the shortened array.
TEST(MeshConnectivity, DeletingMovesTwinsInsideOneTriangle)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}}, {{0, 1, 2}, {3, 4, 4}});
  ASSERT_EQ(m.edges[3].e, 4);  // 4 -> 3 and 3 -> 4 inside the second triangle
  ASSERT_TRUE(m.DeleteTriangles({true, false}));
  ASSERT_EQ(m.edges.size(), 3u);
  EXPECT_EQ(Twins(m), (std::vector<int32_t>{1, 0, -1}));
}

// Fixed fault: running out of memory emptied the mesh (Consolidate) or left it half
// changed (DeleteTriangles); now the call fails and the mesh stays as it was.
TEST(MeshConnectivity, RunningOutOfMemoryLeavesTheMeshAsItWas)
{
  TMeshSurface m, before;
  BuildCube(m);
  for (TMeshEdge& e : m.edges) e.e = -1;
  before.CopyDataFrom(m);
  int failures = RunWithEachAllocationFailing([&] { ConnectTwins(m); }, [&](bool failed) {
    if (failed) {
      EXPECT_TRUE(SameGeometry(m, before));
    }
  });
  EXPECT_GT(failures, 0);

  before.CopyDataFrom(m);
  std::vector<bool> del(12, false);
  del[3] = true;
  bool ok = false;
  failures = RunWithEachAllocationFailing([&] { ok = m.DeleteTriangles(del); }, [&](bool failed) {
    if (!failed) return;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(SameGeometry(m, before));
  });
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(m.TriangleCount(), 11);

  // Also when an edge of three half-edges is paired again.
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}});
  before.CopyDataFrom(m);
  const std::vector<bool> first{true, false, false};
  failures = RunWithEachAllocationFailing([&] { ok = m.DeleteTriangles(first); }, [&](bool failed) {
    if (!failed) return;
    EXPECT_FALSE(ok);
    EXPECT_TRUE(SameGeometry(m, before));
  });
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Twins(m)[1], 4);
}

TEST(MeshConnectivity, QuickSortAndTheLinearSortAgree)
{
  std::mt19937 rng(7);
  TMeshEdgeArray edges(3000);
  for (TMeshEdge& e : edges) e = {static_cast<int32_t>(rng() % 200), -1, 0};
  TMeshHelperArray A;
  for (int32_t h = 0; h < 3000; ++h) A.push_back(MakeMeshHelper(edges, h));
  TMeshSurface::QuickSortHelpArray(A, 0, static_cast<int32_t>(A.size()) - 1);
  const TMeshHelperArray B = BuildSortedHelperArray(edges, 200);
  ASSERT_EQ(A.size(), B.size());
  for (size_t i = 0; i < A.size(); ++i) EXPECT_EQ(A[i].e, B[i].e) << i;
  EXPECT_TRUE(std::is_sorted(A.begin(), A.end(), HelperLess));
}

}  // namespace
