// Hole detection and the hole list, on meshes whose loops are known by construction.

#include <algorithm>

#include <gtest/gtest.h>

#include "mesh/holes/hole_fixtures.h"

namespace {

TEST(HoleList, DetectsTheLoopsOfOpenEdgesNumberedByTheirLowestVertex)
{
  TMeshSurface closed;
  BuildCube(closed);
  EXPECT_EQ(closed.DetectHoles(0), 0);
  EXPECT_TRUE(closed.meshHoles.empty());
  EXPECT_TRUE(closed.meshHolesInfo.empty());

  TMeshSurface triangle;
  BuildMesh(triangle, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  ASSERT_EQ(triangle.DetectHoles(0), 1);
  EXPECT_EQ(triangle.meshHoles[0], (T1DIntegerArray{0, 1, 2})) << "along the triangle's half-edges";
  EXPECT_EQ(triangle.meshHolesInfo[0].size, 3);
  EXPECT_TRUE(triangle.meshHolesInfo[0].visible);

  // The ring's hole runs against its counter-clockwise corners, the outer border with them.
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(5, 1));
  ASSERT_EQ(ring.DetectHoles(5.0f), 2) << "the threshold has no effect";
  EXPECT_EQ(ring.meshHoles[0], (T1DIntegerArray{0, 4, 3, 2, 1}));
  EXPECT_EQ(ring.meshHoles[1], (T1DIntegerArray{5, 6, 7, 8, 9}));
  for (int32_t i = 0; i < 2; ++i) {
    const T1DIntegerArray& loop = ring.meshHoles[size_t(i)];
    for (size_t k = 0; k < loop.size(); ++k) {
      const int32_t h = ring.GetConnectingEdge(loop[k], loop[(k + 1) % loop.size()], false);
      ASSERT_GE(h, 0);
      EXPECT_LT(ring.edges[size_t(h)].e, 0) << "each step of a loop is an open half-edge";
    }
  }
}

// Two triangles touching at vertex 0, whose stored half-edge (1, the lowest leaving it)
// lies in the first: the walk from 0 closes 0 1 2; the one from 3 reaches 0 by 4 and turns
// into the first loop, so it never closes and is left out, by the list and the read-only
// queries alike. The half-edge walk turns within the fan it arrives by and closes both
// loops of three; the first is kept.
TEST(HoleList, LoopsTouchingAtAVertexAreLeftOutWithoutFailing)
{
  TMeshSurface bowtie;
  BuildMesh(bowtie, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}});
  ASSERT_EQ(bowtie.vertices[0].e, 1);
  ASSERT_EQ(bowtie.DetectHoles(0), 1);
  EXPECT_EQ(bowtie.meshHoles[0], (T1DIntegerArray{0, 1, 2}));
  EXPECT_EQ(bowtie.meshHolesInfo.size(), 1u);
  EXPECT_EQ(bowtie.NumberOfHoles(), 1);
  T1DIntegerArray loop;
  bowtie.GetLargestHole(loop);
  EXPECT_EQ(loop, (T1DIntegerArray{0, 1, 2}));
  bowtie.GetEdgesOfLargestBoundary(loop);
  EXPECT_EQ(loop, (T1DIntegerArray{0, 1, 2}));
}

// A flat grid of 130 x 130 vertices with every other square of the 64 x 64 squares at odd
// rows and columns cut out: 4096 square holes of four vertices each (enough boundary for
// the next vertices to be found on every core) and the border of 4 x 129, numbered by their
// lowest vertex: the border first, then the holes row by row.
TEST(HoleList, AGridOfManySquareHolesIsFoundHoleByHole)
{
  constexpr int32_t N = 130;
  std::vector<vector3> points;
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j < N; ++j) points.push_back({float(j), float(i), 0});
  std::vector<Tri> triangles;
  for (int32_t i = 0; i + 1 < N; ++i)
    for (int32_t j = 0; j + 1 < N; ++j) {
      if (i % 2 == 1 && j % 2 == 1) continue;
      const int32_t a = i * N + j;
      triangles.push_back({a, a + 1, a + N + 1});
      triangles.push_back({a, a + N + 1, a + N});
    }
  TMeshSurface grid;
  BuildMesh(grid, points, triangles);
  ASSERT_EQ(grid.DetectHoles(0), 1 + 64 * 64);
  EXPECT_EQ(grid.meshHoles[0].size(), size_t(4 * (N - 1)));
  EXPECT_EQ(grid.meshHoles[0][0], 0);
  for (int32_t r = 0; r < 64; ++r)
    for (int32_t c = 0; c < 64; ++c) {
      const T1DIntegerArray& loop = grid.meshHoles[size_t(1 + 64 * r + c)];
      const int32_t a = (2 * r + 1) * N + 2 * c + 1;
      ASSERT_EQ(loop, (T1DIntegerArray{a, a + N, a + N + 1, a + 1})) << "row " << r << " column " << c;
    }
}

// The read-only queries leave the list alone; of two loops of one size the one whose
// start vertex is lower is the largest.
TEST(HoleList, LargestOfEqualLoopsIsTheOneStartingLower)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(5, 1));
  EXPECT_EQ(ring.NumberOfHoles(), 2);
  T1DIntegerArray loop;
  ring.GetLargestHole(loop);
  EXPECT_EQ(loop, (T1DIntegerArray{0, 4, 3, 2, 1}));
  T1DIntegerArray edges;
  ring.GetEdgesOfLargestBoundary(edges);
  ASSERT_EQ(edges.size(), 5u);
  EXPECT_EQ(edges[0], *std::min_element(edges.begin(), edges.end()));
  EXPECT_TRUE(ring.meshHoles.empty());
  EXPECT_TRUE(ring.meshHolesInfo.empty());
}

TEST(HoleList, SelectionFlagsAndEditModeFollowTheirCalls)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(4, 1));
  ring.DetectHoles(0);
  ring.ToggleSelectHole(1);
  EXPECT_FALSE(ring.IsHoleSelected(1));
  ring.ToggleSelectHole(1);
  EXPECT_TRUE(ring.IsHoleSelected(1));
  ring.ToggleSelectHole(2);
  EXPECT_FALSE(ring.IsHoleSelected(2)) << "an index past the list";
  EXPECT_FALSE(ring.IsHoleSelected(-1));

  ring.SetHolesEditMode(true, 1);
  EXPECT_TRUE(ring.ReadHolesEditMode(1));
  EXPECT_FALSE(ring.ReadHolesEditMode(0));
  ring.DetectHoles(0);
  EXPECT_FALSE(ring.meshHolesEditMode);
  EXPECT_FALSE(ring.ReadHolesEditMode(1));
  EXPECT_EQ(ring.meshHolesDividingInfo[0], -1);
}

TEST(HoleList, AFaultyLoopIsNamed)
{
  TMeshSurface ring;
  BuildRing(ring, RegularPolygon(6, 1));
  ring.DetectHoles(0);
  EXPECT_EQ(ring.HoleFault(0, THoleCheck::Joined), "");
  EXPECT_NE(ring.HoleFault(2, THoleCheck::Vertices), "") << "no such hole";
  ring.meshHoles[0][2] = ring.meshHoles[0][1];
  EXPECT_NE(ring.HoleFault(0, THoleCheck::Vertices).find("twice"), std::string::npos);
  ring.meshHoles[0][2] = 99;
  EXPECT_NE(ring.HoleFault(0, THoleCheck::Vertices), "");
  // A loop that skips a vertex is no longer joined by open edges: only a projection may
  // take it, and a fill only when a division drew that side.
  ring.DetectHoles(0);
  const int32_t a = ring.meshHoles[0][1], b = ring.meshHoles[0][3];
  ring.meshHoles[0].erase(ring.meshHoles[0].begin() + 2);
  EXPECT_EQ(ring.HoleFault(0, THoleCheck::Vertices), "");
  EXPECT_NE(ring.HoleFault(0, THoleCheck::Fill), "");
  EXPECT_NE(ring.HoleFault(0, THoleCheck::Joined), "");
  ring.meshHoleChords.push_back({b, a});
  EXPECT_EQ(ring.HoleFault(0, THoleCheck::Fill), "");
  EXPECT_NE(ring.HoleFault(0, THoleCheck::Joined), "");
}

}  // namespace
