// Region growing that meets in valleys, the crease-aware brush and the fold angles
// along a group border.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/selection/flood_reach.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// A V-shaped valley z = |x| over x in [-3, 3], y in [0, 3], wound with normals up:
// triangles 2(3r + c) and 2(3r + c) + 1 in column c (0 to 5), row r.
void BuildValley(TMeshSurface& m)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int r = 0; r <= 3; ++r)
    for (int c = 0; c <= 6; ++c) pts.push_back({float(c - 3), float(r), float(std::abs(c - 3))});
  auto at = [](int c, int r) { return r * 7 + c; };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c) {
      tris.push_back({at(c, r), at(c + 1, r), at(c + 1, r + 1)});
      tris.push_back({at(c, r), at(c + 1, r + 1), at(c, r + 1)});
    }
  BuildMesh(m, pts, tris);
}

bool LeftOfValley(const TMeshSurface& m, int32_t t)
{
  return m.vertices[m.edges[3 * t].v].x + m.vertices[m.edges[3 * t + 1].v].x + m.vertices[m.edges[3 * t + 2].v].x < 0;
}

}  // namespace

TEST(RegionGrow, RegionsMeetInTheValley)
{
  TMeshSurface valley;
  BuildValley(valley);
  // group 1 at the far left, group 2 just right of the crease: the right seed is far
  // nearer most of the left plane, but crossing the fold costs
  valley.groupingTris[0] = 1;
  valley.groupingTris[2 * 3] = 2;
  valley.RegionGrow();
  for (int32_t t = 0; t < valley.TriangleCount(); ++t)
    EXPECT_EQ(valley.groupingTris[t], LeftOfValley(valley, t) ? 1 : 2) << t;
  // the border lists the fold at each crease half-edge from group 1 to group 2
  const std::string text = valley.SelectionBorders(1, 2);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(text.substr(0, text.find('\r')).substr(0, 9), "-1.570796");
  EXPECT_EQ(valley.SelectionBorders(1, 5), "");
}

TEST(RegionGrow, OneSeedLabelsItsEdgeConnectedComponentOnly)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
            {{0, 1, 2}, {0, 2, 3}, {2, 4, 5}, {2, 5, 6}});
  m.RegionGrow();
  EXPECT_EQ(m.groupingTris, T1DByteVector(4, 0));  // nothing labelled: nothing changes
  m.groupingTris[1] = 32;  // an extended mark spreads as it is
  m.RegionGrow();
  EXPECT_EQ(m.groupingTris, (T1DByteVector{32, 32, 0, 0}));
}

TEST(RegionGrow, WithinSubStaysInsideThePatchOfBit7)
{
  // the patch is the bottom row of the valley (triangles 0 to 11); a label at each end
  TMeshSurface valley;
  BuildValley(valley);
  for (int32_t t = 0; t < 12; ++t) valley.groupingTris[t] = 128;
  valley.groupingTris[0] = 130;
  valley.groupingTris[11] = 131;
  valley.groupingTris[12] = 5;  // next to the patch, outside it
  valley.RegionGrowWithinSub();
  for (int32_t t = 0; t < 12; ++t)
    EXPECT_EQ(valley.groupingTris[t], LeftOfValley(valley, t) ? 130 : 131) << t;
  EXPECT_EQ(valley.groupingTris[12], 5);
  for (int32_t t = 13; t < 36; ++t) EXPECT_EQ(valley.groupingTris[t], 0) << t;
}

TEST(RegionGrow, OnFlatGroundTheFirstSeedGrowsDepthFirst)
{
  // A flat strip of 8 triangles chained T1 T0 T3 T2 T5 T4 T7 T6, group 1 at one end and
  // group 2 at the other. All costs are 0: the seeds are taken in the order they were
  // added and the newest growth candidate goes next, so group 1 runs to the far end.
  TMeshSurface strip;
  std::vector<vector3> pts;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 5; ++i) pts.push_back({float(i), float(row), 0});
  std::vector<Tri> tris;
  for (int i = 0; i < 4; ++i) {
    tris.push_back({i, i + 1, 6 + i});
    tris.push_back({i, 6 + i, 5 + i});
  }
  BuildMesh(strip, pts, tris);
  strip.groupingTris[1] = 1;
  strip.groupingTris[6] = 2;
  strip.RegionGrow();
  EXPECT_EQ(strip.groupingTris, (T1DByteVector{1, 1, 1, 1, 1, 1, 2, 1}));
}

TEST(RegionGrow, CreaseAwareBrush)
{
  ActiveSelectionScope active(1);
  TMeshSurface cube;
  BuildCube(cube);
  cube.SelectAdjacentTrianglesBorders(0, 1, true, false, false);
  EXPECT_EQ(cube.groupingTris, T1DByteVector(12, 0));
  // a flood over the whole closed cube has no border: everything joins the group
  cube.SelectAdjacentTrianglesBorders(0, 100, true, false, false);
  EXPECT_EQ(cube.groupingTris, T1DByteVector(12, 1));
  cube.SelectAdjacentTrianglesBorders(3, 100, false, false, false);
  EXPECT_EQ(cube.groupingTris, T1DByteVector(12, 0));

  // on the valley the clicked triangle keeps its share of the patch
  TMeshSurface valley;
  BuildValley(valley);
  valley.groupingTris[35] = 3;
  valley.SelectAdjacentTrianglesBorders(14, 20, true, false, true);
  EXPECT_EQ(valley.groupingTris[14], 1);
  EXPECT_EQ(valley.groupingTris[35], 3);  // outside the walls
  const auto kept = std::count(valley.groupingTris.begin(), valley.groupingTris.end(), 1);
  EXPECT_GE(kept, 1);
  EXPECT_LE(kept, 20);  // within the patch of 20
  // a seed of another group does nothing
  const T1DByteVector before = valley.groupingTris;
  valley.SelectAdjacentTrianglesBorders(35, 20, true, false, false);
  EXPECT_EQ(valley.groupingTris, before);
}

namespace {

// The distinct values of n draws below k of the program-wide generator from state seed,
// worked from its definition: state := state * 134775813 + 1, the draw (state * k) >> 32.
std::vector<int32_t> DistinctDraws(uint32_t seed, int n, uint32_t k)
{
  std::vector<int32_t> values;
  for (int i = 0; i < n; ++i) {
    seed = seed * 134775813u + 1u;
    const auto v = int32_t((uint64_t(seed) * k) >> 32);
    if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
  }
  std::sort(values.begin(), values.end());
  return values;
}

}  // namespace

TEST(RegionGrow, BrushSeedSkipsTheActiveGroupAndItsPlaceInTheDraws)
{
  // A patch in the middle of a chain has two border triangles, its ends. With the active
  // group 1 the first seed takes label 2, which also uses up the second draw: the end of
  // the lower index is seeded and lost, the other end is the clicked triangle's.
  ActiveSelectionScope active(1);
  TMeshSurface strip;
  BuildStrip(strip, 20);
  const int32_t clicked = 20;
  const std::vector<bool> patch = FloodReach(strip, clicked, 9, false, false, false);
  std::vector<int32_t> ends;
  for (int32_t t = 0; t < strip.TriangleCount(); ++t) {
    if (!patch[t]) continue;
    for (int32_t h = 3 * t; h < 3 * t + 3; ++h) {
      const int32_t twin = strip.edges[h].e;
      if (twin >= 0 && !patch[twin / 3]) {
        ends.push_back(t);
        break;
      }
    }
  }
  ASSERT_EQ(ends.size(), 2u);
  MeshRandSeed = 7;
  ASSERT_EQ(DistinctDraws(MeshRandSeed, 20, 2), (std::vector<int32_t>{0, 1}));
  strip.SelectAdjacentTrianglesBorders(clicked, 9, true, false, false);
  EXPECT_EQ(strip.groupingTris[clicked], 1);
  EXPECT_EQ(strip.groupingTris[ends[0]], 0);
  EXPECT_EQ(strip.groupingTris[ends[1]], 1);
  for (int32_t t = 0; t < strip.TriangleCount(); ++t)
    EXPECT_TRUE(patch[t] || strip.groupingTris[t] == 0) << t;
}

TEST(RegionGrow, BrushWithoutWallsClearsTheOtherGroupsItPasses)
{
  // The strip's triangles chain 1 0 3 2 5 4 7 6 9 8 11 10 ...; the flood from the end
  // triangle 1 covers all of it. Triangle 9 of group 2 competes with a label of its own:
  // the clicked label cannot pass it, and it ends unselected with everything beyond it.
  ActiveSelectionScope active(1);
  TMeshSurface strip;
  BuildStrip(strip, 10);
  strip.groupingTris[9] = 2;
  MeshRandSeed = 7;
  strip.SelectAdjacentTrianglesBorders(1, 100, true, false, false);
  EXPECT_EQ(strip.groupingTris[1], 1);
  for (int32_t t : {9, 8, 11, 10, 13, 12, 15, 14, 17, 16, 19, 18})
    EXPECT_EQ(strip.groupingTris[t], 0) << t;
  for (int32_t t : {0, 3, 2, 5, 4, 7, 6}) EXPECT_LE(strip.groupingTris[t], 1) << t;
}
