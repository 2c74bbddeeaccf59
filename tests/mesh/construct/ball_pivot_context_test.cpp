// The shared state of a ball-pivoting run: the empty-ball query on its vertex grid, the
// test of a kept triangle, the seed search and the writer's corner order, each on a
// handful of vertices whose distances are worked by hand.

#include "mesh/construct/ball_pivot_context.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "framework/program/progress_gauge.h"
#include "mesh/support/mesh_fixtures.h"
#include "support/recording_gauge.h"

namespace {

void Build(TMeshSurface& m, const std::vector<vector3>& pts, const std::vector<Tri>& tris = {})
{
  BuildMesh(m, pts, tris);
  m.CalculateBoundingCoords();
}

void SetNormal(TMeshSurface& m, int32_t v, float nx, float ny, float nz)
{
  m.vertices[v].nx = nx;
  m.vertices[v].ny = ny;
  m.vertices[v].nz = nz;
}

TEST(BallPivotContext, EmptyBallQueryOnTheGrid)
{
  // r = 2: squared distances from the centre (0, 0, 0) are exact in Single and Double.
  // Vertex 1 lies on the sphere, vertex 2 just inside it, vertex 4 at the box's maximum
  // corner (the last cell, not one past it), all with z = 0 except 4.
  TMeshSurface m;
  Build(m, {{-3, -3, 0}, {2, 0, 0}, {0, 1.5f, 0}, {0.5f, 0, 0}, {9, 9, 4}});
  const TBallPivotContext ctx(m, 2, 1, TPivotVariant::MeshAware, nullptr);
  const vectord3 centre{0, 0, 0};
  // Vertices 2 and 3 lie inside; told to ignore them (and 0), the ball counts as empty,
  // since vertex 1 at squared distance exactly r^2 does not occupy it.
  EXPECT_EQ(ctx.FindVertexInBall(centre, 2, 3, 0), -1.0);
  EXPECT_DOUBLE_EQ(ctx.FindVertexInBall(centre, 3, 0, 4), 1.5);
  // The corner vertex is found by a ball around it.
  EXPECT_DOUBLE_EQ(ctx.FindVertexInBall({9, 9, 3}, 0, 1, 2), 1.0);
  // A ball wholly outside the box finds nothing.
  EXPECT_EQ(ctx.FindVertexInBall({50, 50, 50}, 0, 1, 2), -1.0);
}

TEST(BallPivotContext, ZeroVertexNormalsKeepOnlyTheFaceNormalTest)
{
  // A right triangle of circumradius sqrt(2) / 2 with a vertex 0.5 above its circumcentre:
  // the ball of radius 1 above it (centre z = sqrt(0.5)) holds that vertex, the one below
  // does not. Every vertex normal is (0, 0, 0).
  TMeshSurface m;
  Build(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, 0.5f, 0.5f}}, {{0, 1, 2}});
  for (int32_t v = 0; v < 4; ++v) SetNormal(m, v, 0, 0, 0);
  vectord3 centre, reference;
  const TBallPivotContext front(m, 1, 1, TPivotVariant::MeshAware, nullptr);
  EXPECT_FALSE(front.AcceptMeshTriangle(0, centre, reference));
  EXPECT_EQ(reference, (vectord3{0, 0, 1}));
  TBallPivotContext back(m, 1, -1, TPivotVariant::MeshAware, nullptr);
  ASSERT_TRUE(back.AcceptMeshTriangle(0, centre, reference));
  EXPECT_NEAR(centre[2], -std::sqrt(0.5), 1e-12);
  // The variants that test with vertex normals, and the seed search, never take it.
  const TBallPivotContext normals(m, 1, -1, TPivotVariant::VertexNormals, nullptr);
  EXPECT_FALSE(normals.AcceptMeshTriangle(0, centre, reference));
  int32_t a, b, c;
  bool cancelled;
  EXPECT_FALSE(back.FindSeedTriangle(a, b, c, centre, cancelled));
  EXPECT_FALSE(cancelled);
}

TEST(BallPivotContext, SeedBallsToleratePointsJustInsideTheSphere)
{
  // No triangles. The ball of radius r = 0.01 above the right triangle (0, 1, 2) of legs r
  // has its centre at (r / 2, r / 2, r sqrt(0.5)); vertex 3 lies below it at squared
  // distance r^2 - 5e-8: within the seed search's absolute tolerance of 1e-7, so
  // (0, 1, 2) is the seed.
  const double r = 0.01, h = r * std::sqrt(0.5);
  TMeshSurface m;
  Build(m, {{0, 0, 0},
            {float(r), 0, 0},
            {0, float(r), 0},
            {float(r / 2), float(r / 2), float(h - std::sqrt(r * r - 5e-8))}});
  for (int32_t v = 0; v < 4; ++v) SetNormal(m, v, 0, 0, 1);
  TBallPivotContext ctx(m, r, 1, TPivotVariant::MeshAware, nullptr);
  int32_t a = -1, b = -1, c = -1;
  vectord3 centre{};
  bool cancelled = true;
  ASSERT_TRUE(ctx.FindSeedTriangle(a, b, c, centre, cancelled));
  EXPECT_FALSE(cancelled);
  EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{0, 1, 2}));
  EXPECT_NEAR(centre[2], h, 1e-9);
  const vectord3 p3 = ctx.P(3);
  const double d2 = (p3[0] - centre[0]) * (p3[0] - centre[0]) +
                    (p3[1] - centre[1]) * (p3[1] - centre[1]) +
                    (p3[2] - centre[2]) * (p3[2] - centre[2]);
  EXPECT_NEAR(d2, r * r - 5e-8, 1e-9);
  // The pivoting query, without the tolerance, counts vertex 3 inside that ball.
  EXPECT_NEAR(ctx.FindVertexInBall(centre, 0, 1, 2), std::sqrt(d2), 1e-12);
}

// Vertices 0 and 1 lie 1e-4 apart (squared 1e-8, below the 1e-7 floor), so no triple
// starts with them, although the ball of radius 0.01 over (0, 1, 2) is empty (vertex 3
// lies outside its circumcircle). The first triple tried is (0, 2, 3), whose ball misses
// vertex 1 (outside the circle through 0, 2 and 3 centred at (5e-4, 5e-4)).
TEST(BallPivotContext, SeedTriplesNeverStartWithNearlyCoincidentVertices)
{
  TMeshSurface m;
  Build(m, {{0, 0, 0}, {-1e-4f, 0, 0}, {0, 1e-3f, 0}, {1e-3f, 0, 0}});
  for (int32_t v = 0; v < 4; ++v) SetNormal(m, v, 0, 0, 1);
  TBallPivotContext ctx(m, 0.01, 1, TPivotVariant::MeshAware, nullptr);
  int32_t a = -1, b = -1, c = -1;
  vectord3 centre{};
  bool cancelled = true;
  ASSERT_TRUE(ctx.FindSeedTriangle(a, b, c, centre, cancelled));
  EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{0, 2, 3}));
  EXPECT_GT(centre[2], 0);
}

TEST(BallPivotContext, WriterNeverFacesAgainstItsDirection)
{
  TMeshSurface m;
  Build(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  TBallPivotContext ctx(m, 2, 1, TPivotVariant::MeshAware, nullptr);
  const vectord3 p0{0, 0, 0}, p1{1, 0, 0}, p2{0, 1, 0};
  // N = (p0 - p1) x (p2 - p1) = (-1, 0, 0) x (-1, 1, 0) = (0, 0, -1).
  const struct {
    vectord3 dir;
    TVd3Array written;
  } cases[] = {
      {{0, 0, -1}, {p1, p0, p2}},
      {{0, 0, 1}, {p0, p1, p2}},
      {{1, 0, 0}, {p1, p0, p2}},  // perpendicular: b, a, c
  };
  for (const auto& c : cases) {
    ctx.soup.clear();
    ctx.EmitPivotTriangle(0, 1, 2, c.dir);
    EXPECT_EQ(ctx.soup, c.written) << c.dir[0] << " " << c.dir[2];
  }
  EXPECT_EQ(ctx.EdgeTriangles(2, 0), 3);
}

// Progress is the written area against the mesh's own: a square of side 10 in two halves
// of 50 square units. The mesh-aware run never shows less than it has shown; the others
// show again whatever lies above the bar's current position.
TEST(BallPivotContext, ProgressIsTheWrittenShareOfTheMeshsArea)
{
  TMeshSurface m;
  Build(m, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
  for (TPivotVariant variant : {TPivotVariant::MeshAware, TPivotVariant::VertexNormals}) {
    TRecordingGauge bar;
    bar.SetPosition(7);
    TBallPivotContext ctx(m, 20, 1, variant, &bar);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Max(), 100);
    ctx.EmitPivotTriangle(0, 1, 2, {0, 0, 1});
    EXPECT_EQ(bar.Position(), 50);
    bar.SetPosition(0);  // as the seed search leaves it
    ctx.EmitPivotTriangle(0, 0, 1, {0, 0, 1});  // no area: still 50
    EXPECT_EQ(bar.Position(), variant == TPivotVariant::MeshAware ? 0 : 50);
    ctx.EmitPivotTriangle(0, 2, 3, {0, 0, 1});
    EXPECT_EQ(bar.Position(), 100);
  }
}

}  // namespace
