// Selection groups and vertex selection bits: which test each operation applies to the
// group byte, counts and areas per group, deletions and transfers between vertices
// and triangles.

#include <numeric>
#include <stdexcept>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// A row of n separate triangles with these group bytes.
void BuildWithGroups(TMeshSurface& m, const T1DByteVector& groups)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (size_t k = 0; k < groups.size(); ++k) {
    // Each triangle gets three vertices of its own, 3k to 3k + 2 for triangle k, so no edge or
    // corner is shared with a neighbour.
    const int32_t b = static_cast<int32_t>(pts.size());
    pts.insert(pts.end(), {{float(2 * k), 0, 0}, {2 * k + 1.0f, 0, 0}, {float(2 * k), 1, 0}});
    tris.push_back({b, b + 1, b + 2});
  }
  BuildMesh(m, pts, tris);
  m.groupingTris = groups;
}

}  // namespace

// The low five bits of a byte hold the group, the top three the marks 32, 64 and 128: 34 is group
// 2 with mark 32. Some operations compare the whole byte, others only one of these parts.
TEST(SelectionGroups, EachOperationAppliesItsOwnTestToTheByte)
{
  TMeshSurface m;
  {
    ActiveSelectionScope active(2);
    BuildWithGroups(m, {0, 2, 3, 34});
    // Only bytes of exactly 0 or 2 swap; 34 stays because of its mark.
    m.InvertSelection();
    EXPECT_EQ(m.groupingTris, (T1DByteVector{2, 0, 3, 34}));
  }
  ActiveSelectionScope active(1);
  BuildWithGroups(m, {1, 33, 96, 5});
  m.ClearSelection();
  EXPECT_EQ(m.groupingTris, (T1DByteVector{0, 33, 96, 5}));
  EXPECT_TRUE(m.ContainsSelection(1));  // byte 33: low bits 1
  EXPECT_TRUE(m.ContainsSelection(32));  // byte 33: top bits 32
  EXPECT_TRUE(m.ContainsSelection(96));
  EXPECT_TRUE(m.ContainsSelection(0));
  EXPECT_FALSE(m.ContainsSelection(-1));
  EXPECT_EQ(m.SelectionTriCount(32), 2);  // 33 and 96 carry mark 32
  // Byte 33 is not counted although its low bits are the active group 1: this count compares the
  // whole byte.
  EXPECT_EQ(m.SelectionTriCount(7), 0);  // ActiveSelection, not 7
  EXPECT_EQ(m.FirstNonSelectedTri(3), 0);
  EXPECT_EQ(m.FirstNonSelectedTri(32), 0);
  // 33 loses 32 and gains 64, giving 65; 96 loses 32 and already has 64, so it ends as 64.
  m.ChangeSelectionExt(32, 64);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{0, 65, 64 | 64, 5}));
  m.ClearExtSelections();
  EXPECT_EQ(m.groupingTris, (T1DByteVector{0, 1, 0, 5}));
  m.ChangeSelection(5, 7);
  EXPECT_EQ(m.groupingTris[3], 7);
  // 256 does not fit in a byte; the triangle in group 7 would show a write made before the throw.
  EXPECT_THROW(m.ChangeSelection(7, 256), std::out_of_range);
  EXPECT_EQ(m.groupingTris[3], 7);
  m.ClearAllSelections();
  EXPECT_EQ(m.groupingTris, T1DByteVector(4, 0));
  EXPECT_EQ(m.FirstNonSelectedTri(3), 0);
  TMeshSurface marked;
  BuildWithGroups(marked, {96});
  EXPECT_FALSE(marked.ContainsSelection(32));  // top bits 96
  EXPECT_EQ(marked.SelectionTriCount(32), 1);  // but it carries mark 32
  TMeshSurface empty;
  EXPECT_EQ(empty.FirstNonSelectedTri(1), -1);
  EXPECT_FALSE(empty.ContainsSelection(0));
}

TEST(SelectionGroups, CountsAndAreasPerGroup)
{
  TMeshSurface m;
  BuildWithGroups(m, {0, 0, 5, 21, 40});
  // Slot g counts the bytes equal to g, slot 0 the unselected ones. 21 and 40 fall in no slot, so
  // the total is 3 of 5.
  const T1DIntegerArray counts = m.SelectionsCount();
  ASSERT_EQ(counts.size(), size_t(MaxSelections + 1));
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[5], 1);
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3);

  TMeshSurface right;
  BuildMesh(right, {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
  right.groupingTris = {3};
  T1DIntegerArray n;
  T1DDoubleVector areas;
  // Here group g sits at index g - 1, so group 3 is n[2]. The area 10 * 10 / 2 = 50 is reported
  // divided by 100.
  right.SelectionsCountArea(n, areas);
  ASSERT_EQ(n.size(), size_t(MaxSelections));
  EXPECT_EQ(n[2], 1);
  EXPECT_DOUBLE_EQ(areas[2], 0.5);
  // Doubling the diagonal doubles lengths and quadruples the area: 50 * 4 / 100 = 2.
  right.theMatrix[0] = right.theMatrix[5] = right.theMatrix[10] = 2;
  right.SelectionsCountArea(n, areas);
  EXPECT_DOUBLE_EQ(areas[2], 2.0);  // world area
}

TEST(SelectionGroups, NonVisibleTrianglesByAmbientOcclusion)
{
  ActiveSelectionScope active(4);
  TMeshSurface m;
  BuildWithGroups(m, {0, 0, 9});
  const uint8_t ao[3][3] = {{128, 0, 90}, {129, 0, 0}, {0, 0, 0}};
  for (int t = 0; t < 3; ++t)
    for (int c = 0; c < 3; ++c) m.vertices[m.edges[3 * t + c].v].ao = ao[t][c];
  // At 50 the limit lies between 128 and 129, and one corner above it keeps a triangle out: the
  // second has the lower mean (43 against 73) yet stays unselected. The third loses its group 9 to
  // the active 4.
  m.SelectNonVisible(50);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{4, 0, 4}));
}

TEST(SelectionGroups, DeletionsKeepTheRightTriangles)
{
  ActiveSelectionScope active(2);
  const struct {
    void (*op)(TMeshSurface&);
    T1DByteVector kept;
  } cases[] = {
      {[](TMeshSurface& m) { m.DeleteSelection(); }, {0, 34, 33, 3}},
      {[](TMeshSurface& m) { m.DeleteInvertedSelection(); }, {2}},
      {[](TMeshSurface& m) { m.DeleteInvertedExtSelection(32); }, {34, 33}},
  };
  // The first two operations compare the whole byte with the active 2, the third tests bit 32. The
  // vertices of deleted triangles go too: four kept triangles leave 12.
  for (const auto& c : cases) {
    TMeshSurface m;
    BuildWithGroups(m, {0, 2, 34, 33, 3});
    c.op(m);
    EXPECT_EQ(m.groupingTris, c.kept);
    EXPECT_EQ(m.TriangleCount(), int32_t(c.kept.size()));
    EXPECT_EQ(m.vertices.size(), 3 * c.kept.size());
  }
}

TEST(SelectionGroups, VertexBitsAndTransfersGrowByOneRing)
{
  ActiveSelectionScope active(1);
  TMeshSurface strip;
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  for (int i = 0; i <= 6; ++i) pts.insert(pts.end(), {{float(i), 0, 0}, {float(i), 1, 0}});
  for (int i = 0; i < 6; ++i) {
    tris.push_back({2 * i, 2 * i + 2, 2 * i + 3});
    tris.push_back({2 * i, 2 * i + 3, 2 * i + 1});
  }
  BuildMesh(strip, pts, tris);
  strip.groupingTris[6] = 1;  // corners 6, 8, 9
  strip.VertexSelectionsFromTris();
  EXPECT_EQ(strip.SelectedVerticesCount(), 3);
  EXPECT_TRUE(strip.IsVertexSelected(8));
  EXPECT_THROW(strip.IsVertexSelected(14), std::out_of_range);
  // One selected corner is enough, so triangle 6 comes back with 4, 7, 8 and 9. The vertex bits
  // stay as they are, hence 14 - 3 = 11 after the inversion below.
  strip.SelectTrisFromSelectedVertices();
  // every triangle with a corner among 6, 8, 9
  EXPECT_EQ(strip.groupingTris, (T1DByteVector{0, 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0}));
  strip.InvertVertexSelections();
  EXPECT_EQ(strip.SelectedVerticesCount(), 11);
  strip.SetAllVertexSelections();
  EXPECT_EQ(strip.SelectedVerticesCount(), 14);
  strip.ClearAllVertexSelections();
  EXPECT_EQ(strip.SelectedVerticesCount(), 0);
}
