// Filling many listed holes at once: the same mesh, half-edge for half-edge, as filling
// them one after the other, and a stop before any fill leaves the mesh as it was.

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "mesh/holes/hole_editing.h"
#include "mesh/holes/hole_fixtures.h"
#include "mesh/holes/hole_min_area.h"
#include "mesh/holes/stitch_apart.h"

namespace {

constexpr int32_t SheetColumns = 60, SheetRows = 230;

// A wavy sheet of SheetColumns x SheetRows vertices with rectangular holes cut out of it
// (column, row, width, height in squares): the uneven heights give each loop its own
// cheapest triangulation.
void BuildHoledSheet(TMeshSurface& m, const std::vector<std::array<int32_t, 4>>& holes)
{
  std::vector<vector3> points;
  for (int32_t i = 0; i < SheetRows; ++i)
    for (int32_t j = 0; j < SheetColumns; ++j)
      points.push_back(
          {float(j), float(i),
           float(std::sin(0.7 * j) * std::cos(0.3 * i) + 0.01 * ((i * 7 + j * 3) % 5))});
  const auto cut = [&holes](int32_t i, int32_t j) {
    for (const auto& [c, r, w, h] : holes)
      if (j >= c && j < c + w && i >= r && i < r + h) return true;
    return false;
  };
  std::vector<Tri> triangles;
  for (int32_t i = 0; i + 1 < SheetRows; ++i)
    for (int32_t j = 0; j + 1 < SheetColumns; ++j) {
      if (cut(i, j)) continue;
      const int32_t a = i * SheetColumns + j, b = a + 1, c = a + SheetColumns, d = c + 1;
      triangles.push_back({a, b, d});
      triangles.push_back({a, d, c});
    }
  BuildMesh(m, points, triangles);
  m.CalculateVertexNormalsFromFaces(true);
}

// The holes cut out of the sheet: all but its border, which is found first (it passes
// through vertex 0).
std::vector<int32_t> CutHoles(const TMeshSurface& m)
{
  std::vector<int32_t> holes(m.meshHoles.size() - 1);
  std::iota(holes.begin(), holes.end(), 1);
  return holes;
}

// Small and mid-sized holes, a slit whose loop is too long for the table (stitched), and
// a square divided along a chord into two parts sharing the chord's ends; the first hole
// listed twice (its second fill is refused).
TEST(HoleFillListed, FillsLikeOneHoleAfterAnother)
{
  RecordingServices console;
  const ActiveSelectionScope group(3);
  TMeshSurface one;
  BuildHoledSheet(one, {{2, 2, 1, 1},
                        {5, 3, 3, 2},
                        {10, 2, 7, 9},
                        {20, 4, 12, 14},
                        {40, 3, 1, 205},
                        {3, 30, 25, 40},
                        {30, 100, 6, 6}});
  ASSERT_EQ(one.DetectHoles(0), 8);
  const T1DIntegerArray square = one.meshHoles[7];
  ASSERT_EQ(square.size(), 24u);
  ASSERT_TRUE(CreateNewHole(one, square[0], square[12]));
  ASSERT_EQ(one.meshHoles.size(), 9u);
  std::vector<int32_t> listed = CutHoles(one);
  std::reverse(listed.begin(), listed.end());
  listed.push_back(listed.back());

  TMeshSurface all;
  all.CopyDataFrom(one);
  const int32_t before = one.TriangleCount();
  int32_t added = 0;
  for (const int32_t h : listed) added += one.CloseHolesMinimumArea(h, true);
  const size_t consoleLines = console.lines.size();
  ASSERT_EQ(consoleLines, 1u) << "the slit is stitched";
  EXPECT_EQ(CloseListedHolesMinimumArea(all, listed, true), added);
  EXPECT_EQ(console.lines.size(), 2 * consoleLines);

  EXPECT_EQ(OpenHalfEdges(one), 2 * (SheetColumns - 1 + SheetRows - 1))
      << "only the sheet's border is left";
  EXPECT_EQ(one.TriangleCount(), before + added);
  ASSERT_EQ(all.edges.size(), one.edges.size());
  int32_t unlike = 0;
  for (size_t h = 0; h < one.edges.size(); ++h)
    unlike += one.edges[h].v != all.edges[h].v || one.edges[h].e != all.edges[h].e ||
              one.edges[h].t != all.edges[h].t;
  EXPECT_EQ(unlike, 0);
  EXPECT_EQ(all.groupingTris, one.groupingTris);
  EXPECT_TRUE(SameGeometry(all, one));
  for (size_t v = 0; v < one.vertices.size(); ++v) {
    ASSERT_EQ(all.vertices[v].nx, one.vertices[v].nx) << "vertex " << v;
    ASSERT_EQ(all.vertices[v].ny, one.vertices[v].ny) << "vertex " << v;
    ASSERT_EQ(all.vertices[v].nz, one.vertices[v].nz) << "vertex " << v;
  }
}

// A hole just short enough for the table costs more to find than a slit just too long for
// it: the table is handed out first, and the slit's stitch is still found apart.
TEST(HoleFillListed, ASlitListedAfterACostlierTableIsStitchedToo)
{
  RecordingServices console;
  TMeshSurface one;
  BuildHoledSheet(one, {{2, 5, 30, 160}, {40, 3, 1, 205}});
  ASSERT_EQ(one.DetectHoles(0), 3);
  const int32_t slit = one.meshHoles[1].size() > one.meshHoles[2].size() ? 1 : 2;
  const size_t table = one.meshHoles[size_t(3 - slit)].size();
  ASSERT_LE(table, size_t(MinimumAreaFillLimit));
  ASSERT_GT(table, size_t(MinimumAreaFillLimit) - 50);
  ASSERT_GT(one.meshHoles[size_t(slit)].size(), size_t(MinimumAreaFillLimit));
  TMeshSurface all;
  all.CopyDataFrom(one);
  int32_t added = 0;
  for (const int32_t h : {1, 2}) added += one.CloseHolesMinimumArea(h, false);
  EXPECT_EQ(CloseListedHolesMinimumArea(all, {1, 2}, false), added);
  EXPECT_EQ(OpenHalfEdges(all), OpenHalfEdges(one));
  EXPECT_TRUE(SameGeometry(all, one));
}

// A list with bad indices, a loop that repeats a vertex and a loop cut down to two of its
// vertices: all of them are passed over and the good hole filled, as one by one.
TEST(HoleFillListed, PassesOverRefusedHolesAsOneByOneDoes)
{
  TMeshSurface one;
  BuildHoledSheet(one, {{2, 2, 3, 3}, {10, 10, 4, 2}, {20, 20, 2, 2}});
  ASSERT_EQ(one.DetectHoles(0), 4);
  one.meshHoles[2][2] = one.meshHoles[2][0];
  one.meshHoles[3] = {one.meshHoles[3][0], one.meshHoles[3][1]};
  const std::vector<int32_t> listed = {1, 2, 3, 9, -1};
  TMeshSurface all;
  all.CopyDataFrom(one);
  int32_t added = 0;
  for (const int32_t h : listed) added += one.CloseHolesMinimumArea(h, false);
  EXPECT_EQ(added, 12 - 2);
  EXPECT_EQ(CloseListedHolesMinimumArea(all, listed, false), added);
  EXPECT_TRUE(SameGeometry(all, one));
  EXPECT_EQ(OpenHalfEdges(all), OpenHalfEdges(one));
}

// A twin at a vertex of a long slit pointing into a far corner of the sheet: the walks
// around that vertex leave the triangles around the slit, so its stitch is not found apart
// but in the mesh itself, as one by one; a sound slit is found apart.
TEST(HoleFillListed, ALoopWhoseWalksLeaveItsTrianglesIsStitchedInTheMesh)
{
  RecordingServices console;
  TMeshSurface one;
  BuildHoledSheet(one, {{40, 3, 1, 205}});
  ASSERT_EQ(one.DetectHoles(0), 2);
  const T1DIntegerArray& slit = one.meshHoles[1];
  ASSERT_GT(slit.size(), size_t(MinimumAreaFillLimit));
  TStitchWorkspace workspace;
  TLoopStitch stitch;
  EXPECT_TRUE(StitchLoopApart(one, slit, 0, workspace, stitch));
  EXPECT_EQ(stitch.added.size(), 3 * (slit.size() - 2));

  T1DIntegerArray leaving;
  one.GetEmanatingEdges(slit[5], leaving);
  ASSERT_GE(leaving.size(), 3u);
  const int32_t inner = leaving[leaving.size() / 2];
  ASSERT_GE(one.edges[size_t(inner)].e, 0);
  int32_t far = 0;
  while (one.vertices[size_t(one.edges[size_t(far)].v)].x > 30) ++far;
  one.edges[size_t(inner)].e = far;
  EXPECT_FALSE(StitchLoopApart(one, slit, 0, workspace, stitch));
  EXPECT_TRUE(stitch.added.empty());
  TMeshSurface all;
  all.CopyDataFrom(one);
  const int32_t added = one.CloseHolesMinimumArea(1, false);
  EXPECT_EQ(CloseListedHolesMinimumArea(all, {1}, false), added);
  ASSERT_EQ(all.edges.size(), one.edges.size());
  for (size_t h = 0; h < one.edges.size(); ++h) {
    ASSERT_EQ(all.edges[h].v, one.edges[h].v) << "half-edge " << h;
    ASSERT_EQ(all.edges[h].e, one.edges[h].e) << "half-edge " << h;
  }
}

TEST(HoleFillListed, AStopBeforeTheFillsLeavesTheMeshAsItWas)
{
  TMeshSurface mesh;
  BuildHoledSheet(mesh, {{2, 2, 3, 3}, {10, 10, 4, 2}, {20, 20, 9, 7}});
  ASSERT_EQ(mesh.DetectHoles(0), 4);
  TMeshSurface copy;
  copy.CopyDataFrom(mesh);
  LongProcessStop = true;
  const int32_t added = CloseListedHolesMinimumArea(mesh, CutHoles(mesh), false);
  LongProcessStop = false;
  EXPECT_EQ(added, 0);
  EXPECT_TRUE(SameGeometry(mesh, copy));
  EXPECT_EQ(OpenHalfEdges(mesh), OpenHalfEdges(copy));
  EXPECT_EQ(CloseListedHolesMinimumArea(mesh, CutHoles(mesh), false), 10 + 10 + 30)
      << "each hole of w x h squares, a loop of 2 (w + h) vertices, takes 2 (w + h) - 2 triangles";
}

}  // namespace
