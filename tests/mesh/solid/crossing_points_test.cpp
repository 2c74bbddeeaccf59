// Points where two meshes meet, built exactly from vertices: hand-worked constructions whose
// coordinates Double cannot hold, compared and oriented exactly.

#include <gtest/gtest.h>

#include "mesh/solid/crossing_points.h"

namespace {

// The diagonal line L from (0, 0, 0) to (1, 1, 1) meets the plane x + y + z = 1 at (1/3, 1/3,
// 1/3); the line M from (1, 0, 0) to (0, 1/2, 1/2) lies in that plane and crosses L there too.
// The two constructions are one point: equal on every axis, on one line with L's ends, and on
// the same side of every line as each other; the plane x = 1/2 (through (1/2, 0, 0), (1/2, 1,
// 0), (1/2, 0, 1)) meets L at (1/2, 1/2, 1/2), beyond them.
TEST(CrossingPoints, OnePointBuiltTwoWaysIsOnePoint)
{
  const std::vector<vectord3> pos{{0, 0, 0},   {1, 1, 1},   {1, 0, 0},   {0, 1, 0},
                                  {0, 0, 1},   {0, 0.5, 0.5}, {0.5, 0, 0}, {0.5, 1, 0},
                                  {0.5, 0, 1}, {1, 0, 1}};
  const TCrossGeometry g(pos);
  const TCrossPoint byPlane = g.EdgeFace(0, 1, 2, 3, 4), byLine = g.EdgeEdge(0, 1, 2, 5);
  const TCrossPoint half = g.EdgeFace(0, 1, 6, 7, 8);
  ASSERT_NE(byPlane.weightSign, 0);
  ASSERT_NE(byLine.weightSign, 0);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(g.CompareOnAxis(byPlane, byLine, axis), 0);
    EXPECT_EQ(g.CompareOnAxis(byPlane, half, axis), 1);
    EXPECT_NEAR(g.Approximate(byLine)[size_t(axis)], 1.0 / 3, 1e-16);
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(0), byPlane, TCrossGeometry::Vertex(1), axis), 0);
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(0), byLine, half, axis), 0);
  }
  // Against the line from (1, 0, 0) to (1, 0, 1), seen down each axis.
  for (int axis = 0; axis < 3; ++axis)
    EXPECT_EQ(g.Orient2D(TCrossGeometry::Vertex(2), TCrossGeometry::Vertex(9), byPlane, axis),
              g.Orient2D(TCrossGeometry::Vertex(2), TCrossGeometry::Vertex(9), byLine, axis));
  // Along the line where the planes x + y + z = 1 and x = 1/2 meet (direction (0, 1, -1) up
  // to sign), the points (1/2, 0, 1/2) and (1/2, 1/2, 0) lie apart, each on the other's side.
  const TCrossPoint p = g.EdgeFace(2, 4, 6, 7, 8), q = g.EdgeFace(2, 3, 6, 7, 8);
  const int forward = g.CompareAlongPlanes(p, q, {2, 3, 4}, {6, 7, 8});
  EXPECT_NE(forward, 0);
  EXPECT_EQ(g.CompareAlongPlanes(q, p, {2, 3, 4}, {6, 7, 8}), -forward);
  EXPECT_EQ(g.CompareAlongPlanes(p, p, {2, 3, 4}, {6, 7, 8}), 0);
}

// A line parallel to the plane has no crossing: the weight is null.
TEST(CrossingPoints, ParallelLineHasNoCrossing)
{
  const std::vector<vectord3> pos{{0, 0, 2}, {1, 1, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const TCrossGeometry g(pos);
  EXPECT_EQ(g.EdgeFace(0, 1, 2, 3, 4).weightSign, 0);
}

}  // namespace
