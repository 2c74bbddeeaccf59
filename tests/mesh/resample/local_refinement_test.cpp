// One pass of refinement on grids and fans worked by hand: which edges split, where the
// new vertices sit, which vertex a collapse keeps and how tracked indices follow it, the
// smoothing step inside and along the border, and the selection rules.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/resample/local_refinement.h"
#include "mesh/resample/resample_checks.h"
#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

// The unit hexagon fanned about its centre, vertex 0 at the origin; vertex 1, the corner on
// +x, moved in to (x1, 0, 0).
void BuildHexagonFan(TMeshSurface& m, float x1)
{
  std::vector<vector3> pts{{0, 0, 0}};
  std::vector<Tri> tris;
  for (int i = 0; i < 6; ++i) {
    pts.push_back({float(std::cos(i * M_PI / 3)), float(std::sin(i * M_PI / 3)), 0});
    tris.push_back({0, 1 + i, 1 + (i + 1) % 6});
  }
  pts[1] = {x1, 0, 0};
  BuildMesh(m, pts, tris);
}

bool HasVertexAt(const TMeshSurface& m, float x, float y)
{
  for (const auto& v : m.vertices)
    if (v.x == x && v.y == y) return true;
  return false;
}

TEST(LocalRefinement, SplitsTheEdgesAboveTheLimitOnce)
{
  struct Case {
    const char* what;
    int32_t grid;
    double lmax;
    uint32_t flags;
    uint8_t firstSquare;  // byte of the first square's two triangles
    size_t vertices;
    int32_t triangles;
  } cases[] = {
      // Four inner diagonals of length sqrt 2: a vertex and two triangles each.
      {"diagonals", 2, 1.2, refineSplit, 0, 13, 16},
      // Every edge of one square: four open (one triangle each) and the diagonal (two).
      {"open and inner", 1, 0.9, refineSplit, 0, 9, 8},
      // Only the square of byte 1 takes part.
      {"group 1", 2, 1.2, refineSplit | refineSelection, 1, 10, 10},
      {"selection 0 means mark 128", 2, 1.2, refineSplit | refineSelection, 128, 10, 10},
      {"no step asked", 2, 1.2, 0, 0, 9, 8},
  };
  for (const Case& c : cases) {
    TMeshSurface m;
    BuildGrid(m, c.grid);
    m.groupingTris[0] = m.groupingTris[1] = c.firstSquare;
    T1DIntegerArray tracked;
    m.RefineMesh(c.firstSquare == 128 ? 0 : 1, c.lmax, 0, c.flags, tracked);
    EXPECT_EQ(m.vertices.size(), c.vertices) << c.what;
    EXPECT_EQ(m.TriangleCount(), c.triangles) << c.what;
    EXPECT_EQ(MeshFault(m), "") << c.what;
    if (c.vertices > size_t((c.grid + 1) * (c.grid + 1))) {
      EXPECT_TRUE(HasVertexAt(m, 0.5f, 0.5f)) << c.what;
    }
    for (size_t t = size_t(2 * c.grid * c.grid); t < m.groupingTris.size(); ++t)
      EXPECT_EQ(m.groupingTris[t], 0) << c.what << ": new triangles are in no group";
  }
}

// A hexagonal fan whose centre 0 lies 0.05 from border vertex 1: the centre goes (vertex 1
// has three neighbours, so 0 -> 1 may not remove it), vertex 1 keeps its place, the last
// vertex 6 moves into slot 0; tracked indices follow.
TEST(LocalRefinement, CollapsesShortEdgesAndFollowsTrackedVertices)
{
  TMeshSurface m;
  BuildHexagonFan(m, 0.05f);
  T1DIntegerArray tracked{0, 6, 3};
  m.RefineMesh(0, 1, 0.1, refineCollapse, tracked);
  EXPECT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.TriangleCount(), 4);
  EXPECT_EQ(MeshFault(m), "");
  EXPECT_EQ(tracked, (T1DIntegerArray{1, 0, 3}));
  EXPECT_EQ(m.vertices[1].x, 0.05f);
  EXPECT_EQ(m.vertices[0].x, float(std::cos(5 * M_PI / 3))) << "the last vertex, 6, moved into slot 0";
}

// The fan's centre 0.45 from vertex 1 (every other edge longer than 0.8): a lower limit of
// 0 or above half of lmax = 1 becomes 0.4, which keeps that edge; 0.46 as given takes it.
TEST(LocalRefinement, LowerLimitFallsBackToFourTenthsOfTheUpper)
{
  const struct {
    double lmin;
    int32_t triangles;
  } cases[] = {{0, 6}, {0.9, 6}, {0.46, 4}};
  for (const auto& c : cases) {
    TMeshSurface m;
    BuildHexagonFan(m, 0.45f);
    T1DIntegerArray tracked;
    m.RefineMesh(0, 1, c.lmin, refineCollapse, tracked);
    EXPECT_EQ(m.TriangleCount(), c.triangles) << "lmin " << c.lmin;
  }
}

// Inside, half-way to the ring's mean (or away with the inward flag); on the border, to the
// middle of the two border neighbours, never towards inner vertices.
TEST(LocalRefinement, SmoothsInsideAndAlongTheBorder)
{
  for (bool inward : {false, true}) {
    TMeshSurface m;
    BuildGrid(m, 2);
    m.vertices[4].x = 1.2f;  // the centre, ring mean (1, 1, 0)
    m.vertices[4].z = 0.3f;
    T1DIntegerArray tracked;
    m.RefineMesh(0, 10, 0, refineSmooth | (inward ? refineSmoothInward : 0), tracked);
    const float f = inward ? -0.5f : 0.5f;
    EXPECT_FLOAT_EQ(m.vertices[4].x, 1.2f + f * (1 - 1.2f));
    EXPECT_FLOAT_EQ(m.vertices[4].z, 0.3f - f * 0.3f);
    EXPECT_FLOAT_EQ(m.vertices[0].x, f * 0.5f) << "corner towards (0.5, 0.5)";
    EXPECT_FLOAT_EQ(m.vertices[0].y, f * 0.5f);
    EXPECT_FLOAT_EQ(m.vertices[1].x, 1) << "mid-side vertex between its border neighbours";
    EXPECT_FLOAT_EQ(m.vertices[1].y, 0) << "not pulled towards the displaced centre";
  }
}

// All four steps over a closed sphere: the result stays closed and consistent, its edges
// nearer the limits.
TEST(LocalRefinement, AllStepsKeepAClosedSurfaceClosed)
{
  TMeshSurface m;
  ASSERT_TRUE(m.CreateShape(2));
  const double average = m.AverageEdgeLength();
  T1DIntegerArray tracked{0, 5, 17};
  for (int pass = 0; pass < 3; ++pass)
    m.RefineMesh(0, average * 0.6, 0, refineSplit | refineCollapse | refineFlip | refineSmooth, tracked);
  EXPECT_EQ(MeshFault(m), "");
  EXPECT_EQ(OpenHalfEdges(m), 0);
  int32_t V, E, F;
  m.CalcEulerDetails(V, E, F);
  EXPECT_EQ(V - E + F, 2);
  EXPECT_GT(m.TriangleCount(), 320);
  for (int32_t v : tracked) EXPECT_TRUE(v >= 0 && v < int32_t(m.vertices.size()));
}

// Two sheets touching at a corner: the collapses refuse the corner and the tracked index
// follows it to wherever it is numbered.
TEST(LocalRefinement, KeepsAVertexWhereSheetsTouch)
{
  const TwoSheets sheets;
  TMeshSurface m;
  BuildMesh(m, sheets.points, sheets.triangles);
  T1DIntegerArray tracked{TwoSheets::corner};
  m.RefineMesh(0, 10, 1.5, refineCollapse, tracked);
  ASSERT_EQ(MeshFault(m), "");
  EXPECT_LT(m.edges.size(), 3 * sheets.triangles.size());
  EXPECT_EQ(sheets.CornerFault(m), "");
  const TMeshVertex& c = m.vertices[size_t(tracked[0])];
  EXPECT_EQ((vector3{c.x, c.y, c.z}), sheets.points[size_t(TwoSheets::corner)]);
}

}  // namespace
