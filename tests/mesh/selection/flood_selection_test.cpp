// Floods across shared edges (count, area, walls, creases, extended marks), the fold
// angle of an edge and growing or shrinking a selection by rings.

#include <cfloat>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

class Settings {
public:
  Settings(int32_t active, double flat) : active_(ActiveSelection), flat_(MeshFlatBrushThreshold)
  {
    ActiveSelection = active;
    MeshFlatBrushThreshold = flat;
  }
  ~Settings()
  {
    ActiveSelection = active_;
    MeshFlatBrushThreshold = flat_;
  }

private:
  int32_t active_;
  double flat_;
};

int32_t InGroup(const TMeshSurface& m, uint8_t g)
{
  return static_cast<int32_t>(std::count(m.groupingTris.begin(), m.groupingTris.end(), g));
}

// Two triangles sharing the edge (0,0,0)-(0,1,0): the first in z = 0 towards -x, front
// normal +z; the second towards (cos angle, 0, sin angle) (0 flat).
void BuildHinge(TMeshSurface& m, double angle)
{
  const float c = float(std::cos(angle)), s = float(std::sin(angle));
  BuildMesh(m, {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {c, 0, s}}, {{0, 1, 2}, {1, 0, 3}});
}

}  // namespace

TEST(FloodSelection, CountLimitAndBreadthFirstOrder)
{
  Settings settings(1, 2);
  TMeshSurface strip;
  BuildStrip(strip, 20);
  strip.SelectAdjacentTriangles(20, 10, true, false, false);
  EXPECT_EQ(InGroup(strip, 1), 10);
  // neighbours in half-edge order chain the strip as ... 16 19 18 21 20 23 22 25 24 ...;
  // breadth-first from 20 reaches 16 to 25
  for (int t = 16; t <= 25; ++t) EXPECT_EQ(strip.groupingTris[t], 1) << t;
  // deselecting clears reached triangles of the active group only
  strip.groupingTris[10] = 3;
  strip.SelectAdjacentTriangles(20, 4, false, false, false);
  EXPECT_EQ(InGroup(strip, 1), 6);
  EXPECT_EQ(strip.groupingTris[10], 3);
  // count 0 or a negative seed: nothing
  strip.SelectAdjacentTriangles(0, 0, true, false, false);
  strip.SelectAdjacentTriangles(-1, 5, true, false, false);
  EXPECT_EQ(strip.groupingTris[0], 0);
  // a count of 1 or less affects the seed alone
  strip.SelectAdjacentTriangles(0, 0.5, true, false, false);
  EXPECT_EQ(strip.groupingTris[0], 1);
  EXPECT_EQ(strip.groupingTris[1], 0);
}

TEST(FloodSelection, WallsAndOtherGroupsAndOthersMarks)
{
  Settings settings(1, 2);
  TMeshSurface strip;
  BuildStrip(strip, 10);
  strip.groupingTris[8] = 2;
  // with walls, a seed of another group does nothing and other groups stop the flood
  strip.SelectAdjacentTriangles(8, 100, true, false, true);
  EXPECT_EQ(InGroup(strip, 1), 0);
  strip.SelectAdjacentTriangles(0, 100, true, false, true);
  EXPECT_EQ(InGroup(strip, 1), 9);  // 1 0 3 2 5 4 7 6 9, then the wall at 8
  strip.ClearAllSelections();
  strip.groupingTris[8] = 2;
  // without walls the flood passes; the other group keeps its number
  strip.SelectAdjacentTriangles(0, 100, true, false, false);
  EXPECT_EQ(InGroup(strip, 1), 19);
  EXPECT_EQ(strip.groupingTris[8], 2);
  // a mark 128 set by another command neither blocks the flood nor is lost
  strip.ClearAllSelections();
  strip.groupingTris[5] = 128;
  strip.SelectAdjacentTriangles(0, 100, true, false, false);
  EXPECT_EQ(strip.groupingTris[5], 128);
  EXPECT_EQ(InGroup(strip, 1), 19);
}

TEST(FloodSelection, AreaLimit)
{
  Settings settings(1, 2);
  TMeshSurface strip;
  BuildStrip(strip, 10);  // every triangle has area 0.5
  strip.SelectAdjacentTriangles(10, 0.9, true, true, false);
  EXPECT_EQ(InGroup(strip, 1), 1);
  strip.ClearAllSelections();
  strip.SelectAdjacentTriangles(10, 2.0, true, true, false);
  EXPECT_EQ(InGroup(strip, 1), 4);
}

TEST(FloodSelection, FlatFloodStopsAtCreases)
{
  TMeshSurface cube;
  BuildCube(cube);
  {
    Settings settings(1, 2);
    cube.SelectAdjacentTrianglesFlat(0, 12, true, false, false);
    EXPECT_EQ(InGroup(cube, 1), 2);
  }
  cube.ClearAllSelections();
  Settings settings(1, 91);
  cube.SelectAdjacentTrianglesFlat(0, 12, true, false, false);
  EXPECT_EQ(InGroup(cube, 1), 12);
}

TEST(FloodSelection, FoldAngleOfAnEdge)
{
  const struct {
    double hinge;  // angle of the second triangle
    double pure, cost;
  } cases[] = {
      {0, 0, 0},  // coplanar
      {-M_PI / 2, M_PI / 2, 0},  // ridge: the second triangle below the first's front
      {M_PI / 2, -M_PI / 2, std::pow(4.0, M_PI / 2) - 1},  // valley
      {M_PI / 4, -M_PI / 4, std::pow(4.0, M_PI / 4) - 1},
  };
  for (const auto& c : cases) {
    TMeshSurface m;
    BuildHinge(m, c.hinge);
    int32_t h = -1;  // the half-edge of the first triangle on the shared edge
    for (int32_t k = 0; k < 3; ++k)
      if (m.edges[k].e >= 0) h = k;
    ASSERT_GE(h, 0);
    EXPECT_NEAR(m.CalcAngleCriterion(h, true), c.pure, 1e-6) << c.hinge;
    EXPECT_NEAR(m.CalcAngleCriterion(m.edges[h].e, true), c.pure, 1e-6) << c.hinge;
    EXPECT_NEAR(m.CalcAngleCriterion(h, false), c.cost, 1e-5) << c.hinge;
  }
  TMeshSurface single;
  BuildMesh(single, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  EXPECT_EQ(single.CalcAngleCriterion(0, true), double(FLT_MAX));
}

TEST(FloodSelection, ExtendedMarksFloodEdgeConnectedParts)
{
  // two squares touching at one corner only
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}},
            {{0, 1, 2}, {0, 2, 3}, {2, 4, 5}, {2, 5, 6}});
  m.SelectAdjacentTrianglesExtendedSel(0, 1, 32);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{32, 0, 0, 0}));
  m.groupingTris[1] = 3;
  m.SelectAdjacentTrianglesExtendedSel(0, m.TriangleCount(), 32);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{32, 35, 0, 0}));
}

TEST(FloodSelection, ExpandAndShrinkByRings)
{
  Settings settings(1, 2);
  TMeshSurface strip;
  BuildStrip(strip, 10);
  strip.groupingTris[10] = 1;
  strip.groupingTris[3] = 2;
  strip.ExpandSelection(true, 1, false, 1);
  // every triangle sharing a vertex with triangle 10 (corners 10, 12, 13)
  EXPECT_EQ(InGroup(strip, 1), 5);
  for (int t : {8, 10, 11, 12, 13}) EXPECT_EQ(strip.groupingTris[t], 1) << t;
  strip.ExpandSelection(true, 1, false, 3);
  EXPECT_EQ(strip.groupingTris[3], 2);  // another group is not taken
  strip.ExpandSelection(true, 1, true, 3);
  EXPECT_EQ(strip.groupingTris[3], 1);  // unless overwriting
  // shrinking removes the selected triangles that share a vertex with unselected ones
  strip.ClearAllSelections();
  for (int t = 4; t <= 15; ++t) strip.groupingTris[t] = 1 | 64;
  strip.ExpandSelection(false, 1, false, 1);
  EXPECT_EQ(InGroup(strip, 1 | 64), 8);
  for (int t : {4, 5, 14, 15}) EXPECT_EQ(strip.groupingTris[t], 64) << t;  // marks kept
  // extended marks grow with the group numbers kept
  strip.ClearAllSelections();
  strip.groupingTris[10] = 32;
  strip.groupingTris[8] = 2;
  strip.ExpandSelection(true, 32, false, 1);
  EXPECT_EQ(strip.groupingTris[8], 2 | 32);
  EXPECT_EQ(strip.groupingTris[11], 32);
}
