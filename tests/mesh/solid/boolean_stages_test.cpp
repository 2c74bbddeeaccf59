// The stages of the mesh boolean on small hand-made cases.

#include <gtest/gtest.h>

#include "mesh/solid/boolean_stages.h"
#include "mesh/support/mesh_fixtures.h"

using namespace boolean_stages;

namespace {

// Two triangles: one in the plane z = 0, the other standing across it (crossing), or lying
// in the same plane (coplanar), appended as B.
void BuildPair(TMeshSurface& m, bool crossing)
{
  const std::vector<vector3> pts = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0},
                                    crossing ? vector3{1, 1, -1} : vector3{1, 1, 0},
                                    crossing ? vector3{1, 1, 1} : vector3{3, 0.5f, 0},
                                    crossing ? vector3{3, -1, 0.5f} : vector3{1, 2, 0}};
  BuildMesh(m, pts, {{0, 1, 2}, {3, 4, 5}});
  m.groupingTris = {LabelA | 2, LabelB | 7};
}

TEST(BooleanBand, CrossingPairsAreMarkedCoplanarOnesAreNot)
{
  for (bool crossing : {true, false}) {
    TMeshSurface m;
    BuildPair(m, crossing);
    TBooleanWork w(m, 0, nullptr);
    EXPECT_EQ(MarkIntersectingTriangles(w, LabelA, LabelB, LabelABand, LabelBBand), crossing);
    EXPECT_EQ(m.groupingTris[0], crossing ? LabelABand | 2 : LabelA | 2) << "group kept";
    EXPECT_EQ(m.groupingTris[1], crossing ? LabelBBand | 7 : LabelB | 7);
    EXPECT_TRUE(w.bv.Nodes().empty()) << "the hierarchy is emptied";
  }
}

TEST(BooleanBand, RmsEdgeLengthOfOneLabel)
{
  TMeshSurface m;
  BuildPair(m, true);
  // Edges 4, 4 and 4 sqrt 2: mean square (16 + 16 + 32) / 3.
  EXPECT_NEAR(RmsEdgeLengthOfLabel(m, LabelA), std::sqrt(64.0 / 3), 1e-6);
  EXPECT_EQ(RmsEdgeLengthOfLabel(m, LabelABand), 0.0);
}

// A square of two band triangles beside a plain one: the inner diagonal (longer than 4/3 of
// the limit) splits, taking the plain neighbour's edge with it only when that edge is long;
// open edges never split; a value with bits outside its mask matches nothing.
TEST(BooleanBand, RefinementSplitsOnlyInnerEdgesOfTheBand)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {4, 1, 0}}, {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}});
  m.groupingTris = {LabelABand | 1, LabelABand | 1, 4};
  int32_t added = -1;
  m.RefineRemeshMeshBoolean(33, 1.0f, added);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(m.TriangleCount(), 3);
  m.RefineRemeshMeshBoolean(LabelABand, 1.0f, added);
  // Limit 4/3: the diagonal (2.83) and the shared side 1-2 (2) split; the open sides stay.
  EXPECT_EQ(added, 4);
  EXPECT_EQ(m.TriangleCount(), 7);
  EXPECT_EQ(OpenHalfEdges(m), 5);
  int32_t plain = 0;
  for (uint8_t g : m.groupingTris) plain += g == 4;
  EXPECT_EQ(plain, 2) << "the neighbour's halves keep its byte";
  m.RefineRemeshMeshBoolean(LabelABand, 10.0f, added);
  EXPECT_EQ(added, 0);
}

// A flood stops at its own band, and a retaining flood at former band too; a removing flood
// passes through former band.
TEST(BooleanClassify, FloodStopsAtItsBand)
{
  // A strip of five triangles 0..4 in a row.
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}, {0, 3, 0}},
            {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}, {4, 5, 6}});
  for (uint8_t label : {LabelAKept, LabelAGone}) {
    m.groupingTris = {LabelA, LabelAKept, LabelA, LabelABand, LabelA};
    EXPECT_EQ(FloodLabel(m, 0, label), label == LabelAKept ? 1 : 3);
    EXPECT_EQ(m.groupingTris[4], LabelA) << "beyond the band";
    EXPECT_EQ(m.groupingTris[3], LabelABand);
  }
}

}  // namespace
