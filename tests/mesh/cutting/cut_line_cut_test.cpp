// The cut along the cut line on open tubes: a closed line around one parts it in two, an
// open one leaves it whole, select-only removes nothing, the depth (carried into the mesh's
// frame) decides which walls of a hollow part are cut, coincident points are dropped.
#include <algorithm>
#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

constexpr int32_t Sides = 32;
constexpr double TubeRadius = 10, Row = 5;

// Open tubes along z from 0 to 40, rows 5 high, wound outwards, one for each radius.
void BuildTubes(TMeshSurface& m, std::initializer_list<double> radii)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (double radius : radii) {
    const auto first = int32_t(pts.size());
    for (int32_t r = 0; r <= 8; ++r)
      for (int32_t i = 0; i < Sides; ++i) {
        const double a = 2 * M_PI * i / Sides;
        pts.push_back({float(radius * std::cos(a)), float(radius * std::sin(a)), float(Row * r)});
      }
    const auto at = [first](int32_t r, int32_t i) { return first + r * Sides + i % Sides; };
    for (int32_t r = 0; r < 8; ++r)
      for (int32_t i = 0; i < Sides; ++i) {
        tris.push_back({at(r, i), at(r, i + 1), at(r + 1, i + 1)});
        tris.push_back({at(r, i), at(r + 1, i + 1), at(r + 1, i)});
      }
  }
  BuildMesh(m, pts, tris);
}

// An open tube of radius 10.
void BuildTube(TMeshSurface& m)
{
  BuildTubes(m, {TubeRadius});
}

// The line around the tube at height z through n points, normals outwards.
void DrawRing(TMeshSurface& m, int32_t n, double z)
{
  m.cutLineTriPts.clear();
  for (int32_t i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (i + 0.5) / n;
    m.cutLineTriPts.push_back(
        {{TubeRadius * std::cos(a), TubeRadius * std::sin(a), z}, {std::cos(a), std::sin(a), 0}});
  }
  m.cutLinePtsN = n;
}

// The band reaches 5 either side of the wall, short of the tube's far side.
class CutLineCutTest : public ::testing::Test {
protected:
  void SetUp() override { MeshCutDepth = 5; }
  void TearDown() override
  {
    MeshCutClosed = true;
    CutLineEndExtensions = false;
    MeshCutDepth = 30;
    MeshCutThickness = 10;
    MeshCutSelectOnly = false;
    ActiveSelection = 1;
  }
};

// Thickness 10: the row the line runs through goes whole; thickness 1: the triangles under
// the line are refined first, so the gap narrows to about one thickness.
TEST_F(CutLineCutTest, AClosedLineAroundATubePartsIt)
{
  for (double thickness : {10.0, 1.0}) {
    MeshCutThickness = thickness;
    TMeshSurface m;
    BuildTube(m);
    DrawRing(m, 12, 21);
    EXPECT_TRUE(m.CutLineCut(nullptr));
    EXPECT_EQ(Components(m), 2) << thickness;
    float below = 0, above = 40;
    for (const TMeshVertex& v : m.vertices) {
      if (v.z < 21) below = std::max(below, v.z);
      if (v.z > 21) above = std::min(above, v.z);
      EXPECT_NE(v.z, 21.0f);
    }
    if (thickness == 10) {
      EXPECT_EQ(below, 20.0f);
      EXPECT_EQ(above, 25.0f);
    } else {
      EXPECT_GT(below, 20.0f);
      EXPECT_LT(above, 25.0f);
    }
    EXPECT_EQ(m.cutLinePtsN, 12);  // the line stays
  }
}

TEST_F(CutLineCutTest, AnOpenLineLeavesTheTubeWholeUnlessExtended)
{
  MeshCutClosed = false;
  TMeshSurface m;
  BuildTube(m);
  DrawRing(m, 12, 21);
  m.CutLineCut(nullptr);
  EXPECT_EQ(Components(m), 1);
  EXPECT_LT(m.TriangleCount(), 16 * Sides);
  // Each end runs on by one segment, across the gap.
  CutLineEndExtensions = true;
  TMeshSurface extended;
  BuildTube(extended);
  DrawRing(extended, 12, 21);
  extended.CutLineCut(nullptr);
  EXPECT_EQ(Components(extended), 2);
}

// Thickness 10: the row under the line is selected as it is; thickness 1: it is refined
// first, and the refined triangles off the line go back to group 0.
TEST_F(CutLineCutTest, SelectOnlyRemovesNothing)
{
  MeshCutSelectOnly = true;
  ActiveSelection = 3;
  for (double thickness : {10.0, 1.0}) {
    MeshCutThickness = thickness;
    TMeshSurface m;
    BuildTube(m);
    DrawRing(m, 12, 21);
    m.CutLineCut(nullptr);
    EXPECT_EQ(Components(m), 1) << thickness;
    EXPECT_EQ(OpenHalfEdges(m), 2 * Sides) << "only the tube's two rims";
    int32_t selected = 0;
    for (size_t t = 0; t < m.groupingTris.size(); ++t) {
      if (m.groupingTris[t] == 0) continue;
      EXPECT_EQ(m.groupingTris[t], 3);
      ++selected;
      float lo = 40, hi = 0;
      for (size_t k = 0; k < 3; ++k) {
        const float z = m.vertices[size_t(m.edges[3 * t + k].v)].z;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
      }
      EXPECT_TRUE(lo <= 21 && hi >= 21) << "a selected triangle off the line: " << lo << ".." << hi;
      if (thickness == 10) EXPECT_TRUE(lo == 20 && hi == 25) << lo << ".." << hi;
    }
    if (thickness == 10) {
      EXPECT_EQ(m.TriangleCount(), 16 * Sides);
      EXPECT_EQ(selected, 2 * Sides);
    } else {
      EXPECT_GT(m.TriangleCount(), 16 * Sides);
      EXPECT_GT(selected, 2 * Sides);
    }
  }
}

// A hollow part: walls at radius 10 and 6, the line on the outer one. The band reaches
// the depth, taken in world units and carried into the mesh's frame, in and out along the
// normals: the inner wall is cut only when that reaches past 4 mesh units (the chords of
// the line lie at radius 9.66 or more, so a band 3 deep stays outside 6.8).
TEST_F(CutLineCutTest, TheDepthInMeshUnitsDecidesWhichWallsAreCut)
{
  MeshCutThickness = 50;  // no refinement: the rows stay 5 high
  struct Case {
    double scale, depth;
    int32_t parts;
  };
  for (const Case& c : {Case{1, 6, 4}, Case{2, 6, 3}, Case{1, 3, 3}, Case{0.5, 3, 4}}) {
    MeshCutDepth = c.depth;
    TMeshSurface m;
    BuildTubes(m, {TubeRadius, 6});
    m.theMatrix = MatrixIdentity4x4D();
    for (size_t k : {0, 5, 10}) m.theMatrix[k] = c.scale;
    DrawRing(m, 12, 21);
    EXPECT_EQ(Components(m), 2);
    m.CutLineCut(nullptr);
    EXPECT_EQ(Components(m), c.parts) << "scale " << c.scale << ", depth " << c.depth;
  }
}

// One point does nothing at all; repeated points are dropped, a third one compared with a
// dropped one stays.
TEST_F(CutLineCutTest, ShortAndRepeatedLines)
{
  TMeshSurface m;
  BuildTube(m);
  DrawRing(m, 1, 21);
  m.SetRenderUpdate(nruNo);
  m.CutLineCut(nullptr);
  EXPECT_EQ(m.TriangleCount(), 16 * Sides);
  EXPECT_EQ(m.needRenderUpdate(), 0u) << "not even the drawing is asked to change";
  DrawRing(m, 4, 21);
  const TMeshCutLinePt p = m.cutLineTriPts[1];
  m.cutLineTriPts.insert(m.cutLineTriPts.begin() + 1, {p, p});
  m.cutLinePtsN = 6;
  m.CutLineCut(nullptr);
  EXPECT_EQ(m.cutLinePtsN, 5);
  EXPECT_EQ(Components(m), 2);
}

}  // namespace
