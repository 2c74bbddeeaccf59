// The draft flatteners: dropping z with edge relaxation, the position-based drop onto the
// plane, the random disk placement and the disk embedding with MIPS descent.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flattening_fixtures.h"
#include "math/geometry/matrix_ops.h"

namespace {

TEST(FlattenDraft, DropsZAndRelaxesTowardsTheLengthsInSpace)
{
  // A strip folded along x = 1: dropping z halves the edges across the fold.
  const std::vector<vector3> folded{{0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0.866f},
                                    {0, 1, 0}, {1, 1, 0}, {1.5f, 1, 0.866f}};
  const std::vector<Tri> tris{{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}};
  TMeshSurface dropped, relaxed;
  BuildMesh(dropped, folded, tris);
  TLongProcessStruct s;
  dropped.FlattenDraft(s);
  EXPECT_EQ(dropped.vertices[2].x, 1.5f);
  EXPECT_EQ(dropped.vertices[2].z, 0);
  BuildMesh(relaxed, folded, tris);
  StoppingServices console(200);
  s.bool1 = true;
  relaxed.FlattenDraft(s);
  EXPECT_GE(console.draws, 200);
  EXPECT_LT(console.draws, 10001);
  EXPECT_NEAR(relaxed.vertices[2].x - relaxed.vertices[1].x, 1.0, 0.02);
  EXPECT_NEAR(relaxed.vertices[5].x - relaxed.vertices[4].x, 1.0, 0.02);
  EXPECT_EQ(relaxed.vertices[2].z, 0);
}

TEST(PositionBasedFlattening, AFlatMeshAboveThePlaneFallsRigidly)
{
  TMeshSurface m;
  BuildGrid(m, 3, 3);
  for (TMeshVertex& v : m.vertices) v.z = 10;
  StoppingServices console(1);
  TLongProcessStruct s;
  m.PBD_FlattenDraft(s);
  EXPECT_EQ(console.draws, 1);
  for (const TMeshVertex& v : m.vertices) EXPECT_NEAR(v.z, 10 - 0.095, 1e-5);
  EXPECT_TRUE(m.showVertexColors());
}

TEST(PositionBasedFlattening, AFoldedStripLandsFlat)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 1}, {1, 0, 1}, {1.5f, 0, 1.866f}, {0, 1, 1}, {1, 1, 1}, {1.5f, 1, 1.866f}},
            {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}});
  StoppingServices console(300);
  TLongProcessStruct s;
  m.PBD_FlattenDraft(s);
  for (const TMeshVertex& v : m.vertices) EXPECT_NEAR(v.z, 0, 0.02);
  EXPECT_NEAR(std::hypot(m.vertices[2].x - m.vertices[1].x, m.vertices[2].y - m.vertices[1].y), 1.0,
              0.05);
}

TEST(DiskPlacement, PutsTheLoopOnTheCircleAndTheRestInside)
{
  TMeshSurface m;
  BuildGrid(m, 4, 4);
  StoppingServices console(1);
  TLongProcessStruct s;
  m.PBD_2_FlattenDraft(s);
  const double R = std::sqrt(16 / M_PI);
  T1DIntegerArray loop;
  m.GetLargestHole(loop);
  ASSERT_EQ(loop.front(), 0);
  EXPECT_NEAR(m.vertices[0].x, 0, 1e-5);
  EXPECT_NEAR(m.vertices[0].y, R, 1e-5);
  EXPECT_GT(m.vertices[size_t(loop[1])].x, 0);
  for (const TMeshVertex& v : m.vertices) {
    EXPECT_LE(std::hypot(v.x, v.y), R + 1e-5);
    EXPECT_EQ(v.nz, -1);
  }
  TMeshSurface closed, copy;
  BuildTetrahedron(closed);
  BuildTetrahedron(copy);
  closed.PBD_2_FlattenDraft(s);
  EXPECT_TRUE(SameGeometry(closed, copy));
}

TEST(MipsDiskEmbedding, EnergyOfSimilarCopiesAndADescentThatFlipsNothing)
{
  TMeshSurface m;
  BuildHemisphere(m, 4, 12, 10);
  for (TMeshVertex& v : m.vertices) v.z *= 0.3f;
  StoppingServices console(300);
  TLongProcessStruct s;
  m.PBD_3_FlattenDraft(s);
  ASSERT_EQ(console.lines.size(), 2u);
  const double embedded = std::stod(console.lines[1].substr(8));
  EXPECT_GE(embedded, 2.0 * double(m.TriangleCount()));
  for (size_t t = 0; t < m.edges.size(); t += 3) {
    const TMeshVertex& a = m.vertices[size_t(m.edges[t].v)];
    const TMeshVertex& b = m.vertices[size_t(m.edges[t + 1].v)];
    const TMeshVertex& c = m.vertices[size_t(m.edges[t + 2].v)];
    // (b - a) x (a - c): positive for the turn the embedding gives the triangles.
    EXPECT_GT((b.x - a.x) * (a.y - c.y) - (b.y - a.y) * (a.x - c.x), 0) << t / 3;
    EXPECT_EQ(a.z, 0);
  }

  // A planar mesh projected along z is a similar copy of itself: 2 per triangle when it
  // turns the embedding's way (clockwise seen from +z).
  RecordingServices flat;
  TMeshSurface grid;
  BuildGrid(grid, 3, 3);
  for (TMeshVertex& v : grid.vertices) v.y = -v.y;
  LongProcessStop = true;
  grid.PBD_3_FlattenDraft(s);
  LongProcessStop = false;
  ASSERT_FALSE(flat.lines.empty());
  EXPECT_EQ(flat.lines[0], "Energy: 36");

  RecordingServices none;
  TMeshSurface closed, copy;
  BuildTetrahedron(closed);
  BuildTetrahedron(copy);
  closed.PBD_3_FlattenDraft(s);
  EXPECT_TRUE(SameGeometry(closed, copy));
  EXPECT_TRUE(none.lines.empty());
}

}  // namespace
