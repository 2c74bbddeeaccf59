// Smoothing of the selection's border: a border vertex worked by hand, the band of rings,
// a staircase border getting shorter in its plane, and the selections that leave nothing
// to do.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

TLongProcessStruct BoundaryParams(int32_t passes, int32_t rings)
{
  TLongProcessStruct s;
  s.int1 = passes;
  s.int2 = rings;
  s.single1 = 0.2f;
  return s;
}

// Squares (0, 0), (1, 0) and (1, 1) of a 4 x 4 grid selected: the border turns at vertex 6 =
// (1, 1) between its border neighbours 5 = (0, 1) and 11 = (1, 2), whose middle is
// (0.5, 1.5); a tenth of the way there is (0.95, 1.05). Without rings the vertices off the
// border stay.
TEST(BoundarySmoothing, ABorderVertexMovesATenthTowardsTheMiddleOfItsBorderNeighbours)
{
  ActiveGroup group(1);
  TMeshSurface m;
  BuildGrid(m, 4);
  for (int32_t square : {0, 1, 5})
    m.groupingTris[size_t(2 * square)] = m.groupingTris[size_t(2 * square + 1)] = 1;
  for (int32_t rings : {0, 2}) {
    TMeshSurface grid;
    BuildGrid(grid, 4);
    grid.groupingTris = m.groupingTris;
    TLongProcessStruct s = BoundaryParams(1, rings);
    grid.SmoothBoundary(s);
    ASSERT_EQ(s.returnType, rtOK);
    if (rings == 0) {
      EXPECT_NEAR(grid.vertices[6].x, 0.95, 1e-6);
      EXPECT_NEAR(grid.vertices[6].y, 1.05, 1e-6);
    }
    // Vertex 13 = (3, 2) is next to the border vertex 12 = (2, 2).
    EXPECT_EQ(Pos(grid, 13) != Pos(m, 13), rings == 2) << rings;
    for (const TMeshVertex& v : grid.vertices) EXPECT_EQ(v.z, 0);
  }
}

double SelectionBorderLength(const TMeshSurface& m)
{
  double length = 0;
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t twin = m.edges[size_t(h)].e;
    if (m.groupingTris[size_t(h / 3)] != 1 || (twin >= 0 && m.groupingTris[size_t(twin / 3)] == 1))
      continue;
    const vector3 a = Pos(m, m.edges[size_t(MeshPrev(h))].v), b = Pos(m, m.edges[size_t(h)].v);
    length += std::hypot(double(a[0] - b[0]), double(a[1] - b[1]), double(a[2] - b[2]));
  }
  return length;
}

// The squares below the diagonal of a 10 x 10 grid make a staircase border of 40 units: ten
// passes straighten it towards the diagonal (14.1 units) while every vertex stays in the
// grid's plane.
TEST(BoundarySmoothing, AStaircaseBorderGetsShorterInThePlane)
{
  ActiveGroup group(1);
  TMeshSurface m;
  BuildGrid(m, 10);
  for (int32_t j = 0; j < 10; ++j)
    for (int32_t i = 0; i + j < 10; ++i)
      m.groupingTris[size_t(2 * (i + 10 * j))] = m.groupingTris[size_t(2 * (i + 10 * j) + 1)] = 1;
  ASSERT_EQ(SelectionBorderLength(m), 40);
  TLongProcessStruct s = BoundaryParams(10, 2);
  m.SmoothBoundary(s);
  ASSERT_EQ(s.returnType, rtOK);
  EXPECT_LT(SelectionBorderLength(m), 34);
  for (const TMeshVertex& v : m.vertices) {
    EXPECT_EQ(v.z, 0);
    EXPECT_TRUE(v.x >= 0 && v.x <= 10 && v.y >= 0 && v.y <= 10);
  }
}

// The staircase with its border vertex (5, 5) put on the line of (4, 4) and (5, 4): that
// vertex keeps its place, the rest of the border still gets shorter in the plane.
TEST(BoundarySmoothing, AZeroAreaTriangleOnTheBorderKeepsItsCornersInPlace)
{
  ActiveGroup group(1);
  TMeshSurface m;
  BuildGrid(m, 10);
  for (int32_t j = 0; j < 10; ++j)
    for (int32_t i = 0; i + j < 10; ++i)
      m.groupingTris[size_t(2 * (i + 10 * j))] = m.groupingTris[size_t(2 * (i + 10 * j) + 1)] = 1;
  const int32_t v = 5 + 11 * 5;
  m.vertices[size_t(v)].x = 4.5f, m.vertices[size_t(v)].y = 4;
  ASSERT_EQ(m.CountZeroAreaTris(), 1);
  const double length = SelectionBorderLength(m);
  TLongProcessStruct s = BoundaryParams(10, 2);
  m.SmoothBoundary(s);
  ASSERT_EQ(s.returnType, rtOK);
  EXPECT_EQ(m.vertices[size_t(v)].x, 4.5f);
  EXPECT_EQ(m.vertices[size_t(v)].y, 4.0f);
  EXPECT_LT(SelectionBorderLength(m), length - 4);
  for (const TMeshVertex& p : m.vertices) EXPECT_EQ(p.z, 0);
}

// Nothing or one triangle selected is refused; a closed mesh selected whole has no border
// and stays; Stop puts the region back.
TEST(BoundarySmoothing, SelectionsWithoutABorderToSmoothLeaveTheMeshAsItWas)
{
  ActiveGroup group(1);
  for (int32_t selected : {0, 1}) {
    TMeshSurface m, before;
    BuildGrid(m, 3);
    BuildGrid(before, 3);
    for (int32_t t = 0; t < selected; ++t) m.groupingTris[size_t(t)] = 1;
    TLongProcessStruct s = BoundaryParams(10, 2);
    m.SmoothBoundary(s);
    EXPECT_EQ(s.errorCode, EC_NoMeshData) << selected;
    EXPECT_TRUE(SameVertices(m, before));
  }
  TMeshSurface cube, cubeBefore;
  BuildCube(cube);
  BuildCube(cubeBefore);
  std::fill(cube.groupingTris.begin(), cube.groupingTris.end(), 1);
  TLongProcessStruct s = BoundaryParams(10, 2);
  cube.SmoothBoundary(s);
  EXPECT_EQ(s.returnType, rtOK);
  EXPECT_TRUE(SameVertices(cube, cubeBefore));

  TMeshSurface m, before;
  ReadSmoothingFixture(m, "noisy_sphere.off");
  ReadSmoothingFixture(before, "noisy_sphere.off");
  for (int32_t t = 0; t < m.TriangleCount() / 2; ++t) m.groupingTris[size_t(t)] = 1;
  LongProcessStop = true;
  s = BoundaryParams(10, 2);
  m.SmoothBoundary(s);
  LongProcessStop = false;
  EXPECT_EQ(s.errorCode, EC_UserCancelled);
  EXPECT_TRUE(SameVertices(m, before));
}

}  // namespace
