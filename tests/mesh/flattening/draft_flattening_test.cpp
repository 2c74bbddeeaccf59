// The draft flatteners: dropping z with edge relaxation, the position-based drop onto the
// plane, the random disk placement and the disk embedding with MIPS descent.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flattening_fixtures.h"
#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"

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
  EXPECT_EQ(console.draws, 200) << "a stop asked at a pass's drawing begins no further pass";
  EXPECT_NEAR(relaxed.vertices[2].x - relaxed.vertices[1].x, 1.0, 0.02);
  EXPECT_NEAR(relaxed.vertices[5].x - relaxed.vertices[4].x, 1.0, 0.02);
  EXPECT_EQ(relaxed.vertices[2].z, 0);
}

// A bar that asks to stop once it has been stepped to stopAt (a step passes through the
// next position first). A mesh of fewer than 200 vertices steps it before every
// half-edge, to the number of half-edges taken in the pass, so the run stops after the
// first stopAt half-edges.
class StopAtGauge : public TProgressGauge {
public:
  explicit StopAtGauge(int32_t stopAt) : stopAt_(stopAt) {}
  int32_t Position() const override { return position_; }
  void SetPosition(int32_t position) override
  {
    if (position == stopAt_ && position_ == stopAt_ + 1) LongProcessStop = true;
    position_ = position;
  }
  int32_t Max() const override { return 100; }
  void SetMax(int32_t) override {}

private:
  int32_t stopAt_, position_ = 0;
};

TEST(FlattenDraft, AMoveThatTurnsATriangleOverIsUndone)
{
  // C (1, 0.5) inside the fan A, B, E; E stands 10 above the plane. Dropped, only C-E
  // (half-edge 4, the fifth) changes length among the first five half-edges: 0.5 instead
  // of sqrt(100.25). Its head E moves away by half the lack, to y = 1 + 4.756; its tail C
  // would move as far the other way, past the edge A-B, turning A B C over: that move is
  // undone.
  const std::vector<vector3> pts{{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {1, 1, 10}};
  const std::vector<Tri> tris{{0, 1, 2}, {2, 3, 0}, {1, 3, 2}};
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  StoppingServices console(-1);
  StopAtGauge gauge(5);
  TLongProcessStruct s;
  s.bool1 = true;
  s.gauge = &gauge;
  m.FlattenDraft(s);
  EXPECT_EQ(console.draws, 1) << "the stopped pass is drawn, and no other begins";
  const double half = (std::sqrt(100.25) - 0.5) / 2;
  const std::vector<vector3> want{{0, 0, 0}, {2, 0, 0}, {1, 0.5f, 0}, {1, float(1 + half), 0}};
  for (size_t v = 0; v < want.size(); ++v)
    EXPECT_EQ((vector3{m.vertices[v].x, m.vertices[v].y, m.vertices[v].z}), want[v]) << v;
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

// A closed mesh needs no boundary to fall: the cube's folds bend it in the first step, but
// every correction moves the vertices by gradients that sum to nothing, so its centroid
// falls the 0.095 of a free fall.
TEST(PositionBasedFlattening, AClosedMeshFallsWithoutABoundary)
{
  TMeshSurface cube;
  BuildCube(cube);
  for (TMeshVertex& v : cube.vertices) v.z += 10;
  const std::vector<TMeshVertex> before = cube.vertices;
  StoppingServices console(1);
  TLongProcessStruct s;
  cube.PBD_FlattenDraft(s);
  EXPECT_EQ(console.draws, 1);
  double z = 0, bent = 0;
  for (size_t v = 0; v < before.size(); ++v) {
    z += cube.vertices[v].z;
    bent = std::max(bent, std::abs(before[v].z - 0.095 - cube.vertices[v].z));
  }
  EXPECT_GT(bent, 1e-3);
  EXPECT_NEAR(z / double(cube.vertices.size()), 10.5 - 0.095, 1e-5);
}

// The plane holds what falls onto it: a flat mesh lying in z = 0 stays where it is, and a
// vertex that starts below the plane ends the first step on or above it.
TEST(PositionBasedFlattening, ThePlaneStopsWhatReachesIt)
{
  for (float start : {0.0f, -0.5f}) {
    TMeshSurface m, before;
    BuildGrid(m, 3, 3);
    m.vertices[5].z = start;
    BuildGrid(before, 3, 3);
    StoppingServices console(1);
    TLongProcessStruct s;
    m.PBD_FlattenDraft(s);
    for (size_t v = 0; v < m.vertices.size(); ++v) {
      EXPECT_GE(m.vertices[v].z, 0) << start << " vertex " << v;
      if (start == 0) {
        EXPECT_EQ(m.vertices[v].x, before.vertices[v].x) << v;
        EXPECT_EQ(m.vertices[v].y, before.vertices[v].y) << v;
        EXPECT_EQ(m.vertices[v].z, 0) << v;
      }
    }
  }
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

// The placement draws from the program-wide generator as it finds it: u1 then u2 for each
// vertex in index order, each the next state of state * 134775813 + 1 over 2^32.
TEST(DiskPlacement, DrawsFromTheProgramWideGenerator)
{
  TMeshSurface m;
  BuildGrid(m, 4, 4);
  StoppingServices console(1);
  TLongProcessStruct s;
  MeshRandSeed = 12345;
  m.PBD_2_FlattenDraft(s);
  T1DIntegerArray loop;
  m.GetLargestHole(loop);
  const double R = std::sqrt(16 / M_PI);
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 134775813u + 1u;
    return double(state) / 4294967296.0;
  };
  bool checked = false;
  for (size_t v = 0; v < m.vertices.size(); ++v) {
    const double r = R * std::sqrt(next());
    const double theta = 2 * M_PI * next();
    if (std::find(loop.begin(), loop.end(), int32_t(v)) != loop.end()) continue;
    EXPECT_NEAR(m.vertices[v].x, r * std::cos(theta), 1e-5);
    EXPECT_NEAR(m.vertices[v].y, r * std::sin(theta), 1e-5);
    checked = true;
  }
  EXPECT_TRUE(checked);
  EXPECT_EQ(MeshRandSeed, state);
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

// A 3 x 3 grid of unit cells has area 9 and a loop of twelve unit sides: the loop lies
// evenly on the circle of radius sqrt(9 / pi), its first vertex at (0, R) and the next ones
// turning towards +x. Stopped after the first descent step, at most one vertex has moved.
TEST(MipsDiskEmbedding, TheLargestLoopLiesEvenlyOnTheCircleOfTheMeshsArea)
{
  TMeshSurface grid, copy;
  BuildGrid(grid, 3, 3);
  BuildGrid(copy, 3, 3);
  T1DIntegerArray loop;
  copy.GetLargestHole(loop);
  ASSERT_EQ(loop.size(), 12u);
  RecordingServices console;
  TLongProcessStruct s;
  LongProcessStop = true;
  grid.PBD_3_FlattenDraft(s);
  LongProcessStop = false;
  const double R = std::sqrt(9 / M_PI);
  int32_t away = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const TMeshVertex& v = grid.vertices[size_t(loop[i])];
    const double a = 2 * M_PI * double(i) / 12;
    away += std::hypot(v.x - R * std::sin(a), v.y - R * std::cos(a)) > 1e-5;
  }
  EXPECT_LE(away, 1);
}

}  // namespace
