// Fairing: vertices slide over the surface as it was before the call; the selection and
// border rules; refusals and Stop leave the mesh as it was.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/smoothing/smoothing_fixtures.h"

namespace {

TLongProcessStruct FairParams(int32_t passes, float factor, bool keepBorder, bool selectedOnly)
{
  return SmoothParams(passes, factor, keepBorder, selectedOnly, false);
}

// Every faired vertex of the noisy sphere lies on the surface it had before (within
// Single rounding of coordinates near 100), and the vertices did move.
TEST(MeshFairing, VerticesSlideOverTheSurfaceAsItWas)
{
  TMeshSurface m, before;
  ReadSmoothingFixture(m, "noisy_sphere.off");
  ReadSmoothingFixture(before, "noisy_sphere.off");
  TLongProcessStruct s = FairParams(5, 0.5f, true, false);
  m.FairMeshSelection(s);
  ASSERT_EQ(s.returnType, rtOK);
  double moved = 0;
  for (int32_t v = 0; v < int32_t(m.vertices.size()); ++v) {
    const vector3 p = Pos(m, v);
    vectord3 onSurface{};
    ASSERT_GE(before.ClosestToPt(p[0], p[1], p[2], onSurface, false, false, false), 0);
    EXPECT_LT(std::hypot(p[0] - onSurface[0], p[1] - onSurface[1], p[2] - onSurface[2]), 1e-3) << v;
    const vector3 q = Pos(before, v);
    moved =
        std::max(moved, std::hypot(double(p[0] - q[0]), double(p[1] - q[1]), double(p[2] - q[2])));
  }
  EXPECT_GT(moved, 1.0);
}

// A 4 x 4 grid with the inner vertex 6 pushed aside in the plane: one pass of step 1 takes
// it to its ring's mean, its grid place (1, 1), when the border before it stays. Freed,
// the border vertices move too, and everything stays in the plane.
TEST(MeshFairing, AStepGoesToTheRingsMeanOnThePlane)
{
  for (bool keepBorder : {true, false}) {
    TMeshSurface m;
    BuildGrid(m, 4);
    m.vertices[6].x = 1.3f, m.vertices[6].y = 0.8f;
    TLongProcessStruct s = FairParams(1, 1.0f, keepBorder, false);
    m.FairMeshSelection(s);
    if (keepBorder) {
      EXPECT_NEAR(m.vertices[6].x, 1, 1e-5);
      EXPECT_NEAR(m.vertices[6].y, 1, 1e-5);
    }
    for (const TMeshVertex& v : m.vertices) EXPECT_EQ(v.z, 0);
    EXPECT_EQ(m.vertices[0].x == 0 && m.vertices[0].y == 0, keepBorder) << "the corner";
  }
}

// With the selection restriction only vertices all of whose triangles are selected move:
// the border of the selection stays (smoothing would move it); one selected triangle
// leaves no vertex to move, which is refused.
TEST(MeshFairing, TheSelectionsBorderStaysAndASingleTriangleIsRefused)
{
  ActiveGroup group(2);
  TMeshSurface m;
  BuildGrid(m, 4);
  for (TMeshVertex& v : m.vertices)
    v.x += 0.1f * std::sin(3.0f * v.y), v.y += 0.1f * std::cos(2.0f * v.x);
  // The triangles of squares (0..1, 0..1): vertex 6 = (1, 1) has all of its own selected.
  for (int32_t square : {0, 1, 4, 5})
    for (int32_t t : {2 * square, 2 * square + 1}) m.groupingTris[size_t(t)] = 2;
  const std::vector<TMeshVertex> before = m.vertices;
  TLongProcessStruct s = FairParams(3, 0.5f, true, true);
  m.FairMeshSelection(s);
  ASSERT_EQ(s.returnType, rtOK);
  for (int32_t v = 0; v < int32_t(before.size()); ++v)
    EXPECT_EQ(m.vertices[size_t(v)].x != before[size_t(v)].x ||
                  m.vertices[size_t(v)].y != before[size_t(v)].y,
              v == 6)
        << v;

  std::fill(m.groupingTris.begin(), m.groupingTris.end(), 0);
  m.groupingTris[9] = 2;
  const std::vector<TMeshVertex> single = m.vertices;
  s = FairParams(3, 0.5f, false, true);
  m.FairMeshSelection(s);
  EXPECT_EQ(s.errorCode, EC_NoMeshData);
  EXPECT_EQ(std::memcmp(m.vertices.data(), single.data(), single.size() * sizeof(TMeshVertex)), 0);
}

// A zero-area triangle, as scanner exports have them: its corners stay where they are,
// the other inner vertices move, and all stay in the grid's plane.
TEST(MeshFairing, TheCornersOfAZeroAreaTriangleStayAndTheRestMoves)
{
  TMeshSurface flat, before;
  for (TMeshSurface* m : {&flat, &before}) {
    BuildGrid(*m, 3);
    // The inner vertex 5 onto the edge from 0 to 1: triangle (0, 1, 5) has no area.
    m->vertices[5].x = 0.5f, m->vertices[5].y = 0;
  }
  ASSERT_EQ(flat.CountZeroAreaTris(), 1);
  TLongProcessStruct s = FairParams(2, 0.5f, true, false);
  flat.FairMeshSelection(s);
  ASSERT_EQ(s.returnType, rtOK);
  for (int32_t v = 0; v < 16; ++v) {
    const bool inner = v == 6 || v == 9 || v == 10;
    EXPECT_EQ(Pos(flat, v) != Pos(before, v), inner) << v;
    EXPECT_EQ(flat.vertices[size_t(v)].z, 0) << v;
  }
}

// Stop leaves the mesh exactly as it was.
TEST(MeshFairing, StopLeavesTheMeshAsItWas)
{
  TMeshSurface m, before;
  ReadSmoothingFixture(m, "noisy_sphere.off");
  ReadSmoothingFixture(before, "noisy_sphere.off");
  LongProcessStop = true;
  TLongProcessStruct s = FairParams(5, 0.5f, true, false);
  m.FairMeshSelection(s);
  LongProcessStop = false;
  EXPECT_EQ(s.errorCode, EC_UserCancelled);
  EXPECT_TRUE(SameVertices(m, before));
}

}  // namespace
