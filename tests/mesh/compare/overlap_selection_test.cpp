// Overlapping triangles: the band marked between two groups of one mesh, grown from the
// open border inwards, and the border triangles of a mesh that lie on another mesh.

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "mesh/spatial/kd_tree_tri.h"
#include "mesh/support/mesh_fixtures.h"

namespace {

// A 3 x 3 grid of unit cells over [0, 3]^2 at z = 0, two triangles a cell: cell (i, j) has
// corners a = 4j + i, a + 1, a + 5, a + 4: triangle 2(3j + i) over its bottom and right
// sides, triangle 2(3j + i) + 1 over its top and left sides.
void AppendGrid(std::vector<vector3>& pts, std::vector<Tri>& tris, float dx)
{
  const auto first = int32_t(pts.size());
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) pts.push_back({float(i) + dx, float(j), 0});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int32_t a = first + 4 * j + i;
      tris.push_back({a, a + 1, a + 5});
      tris.push_back({a, a + 5, a + 4});
    }
}

// One large triangle at height h over the grid (shifted by dx); no grid corner lies under
// one of its sides, so every corner's closest point is inside it, h away.
void AppendCover(std::vector<vector3>& pts, std::vector<Tri>& tris, float h, float dx)
{
  const auto first = int32_t(pts.size());
  pts.push_back({-1 + dx, -1, h});
  pts.push_back({8 + dx, -1, h});
  pts.push_back({-1 + dx, 8, h});
  tris.push_back({first, first + 1, first + 2});
}

// The grid (group 1) and the cover (group 4) in one mesh, its triangle tree built.
void BuildGridUnderCover(TMeshSurface& m, float h)
{
  std::vector<vector3> pts;
  std::vector<Tri> tris;
  AppendGrid(pts, tris, 0);
  AppendCover(pts, tris, h, 0);
  BuildMesh(m, pts, tris);
  m.groupingTris.assign(19, 1);
  m.groupingTris[18] = 4;
  m.theKdTreeTri = std::make_unique<TkdTreeTri>();
  m.theKdTreeTri->BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
}

TEST(SelectOverlapTris, TheBandGrowsInwardsAndTheThresholdIsInclusive)
{
  TMeshSurface m;
  BuildGridUnderCover(m, 0.5f);
  // Only the 10 triangles with a side on the border are examined first; the 8 inner ones
  // follow their marked neighbours.
  EXPECT_EQ(m.SelectOverlapTris(1, 2, 4, 0.5f), 18);
  for (size_t t = 0; t < 18; ++t) EXPECT_EQ(m.groupingTris[t], 3) << t;
  EXPECT_EQ(m.groupingTris[18], 12);

  TMeshSurface far;
  BuildGridUnderCover(far, 0.5f);
  EXPECT_EQ(far.SelectOverlapTris(1, 2, 4, 0.49f), 0);
  for (size_t t = 0; t < 18; ++t) EXPECT_EQ(far.groupingTris[t], 1);
  EXPECT_EQ(far.groupingTris[18], 4);
  // Masks whose final bits are all in selOrig are refused; a mark that does not fit in
  // the byte is a range error, and nothing is marked.
  EXPECT_EQ(far.SelectOverlapTris(3, 1, 4, 1.0f), 0);
  EXPECT_THROW(far.SelectOverlapTris(1, 256, 4, 1.0f), std::out_of_range);
  EXPECT_THROW(far.SelectOverlapTris(1, 2, 128, 1.0f), std::out_of_range);
  EXPECT_EQ(far.groupingTris[0], 1);
}

// Corners whose closest point on the other surface is one of its corners or sides never
// mark, however near; nor does anything without a tree.
TEST(SelectOverlapTris, OnlyClosestPointsInsideATriangleCount)
{
  TMeshSurface m;
  BuildMesh(m, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.5f, 0, 0.25f}, {3, 0, 0.25f}, {1.5f, 1, 0.25f}},
            {{0, 1, 2}, {3, 4, 5}});
  m.groupingTris = {1, 4};
  EXPECT_EQ(m.SelectOverlapTris(1, 2, 4, 1.0f), 0);
  m.theKdTreeTri = std::make_unique<TkdTreeTri>();
  m.theKdTreeTri->BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  EXPECT_EQ(m.SelectOverlapTris(1, 2, 4, 1.0f), 0);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{1, 4}));
}

// A closed surface has no open border to grow from: a tetrahedron under the cover, every
// corner within reach of the cover's inside, is never examined.
TEST(SelectOverlapTris, AClosedSurfaceWithoutMarkedNeighboursIsNotExamined)
{
  std::vector<vector3> pts = {{0.5f, 0.5f, 0.25f}, {1.5f, 0.5f, 0.25f}, {0.5f, 1.5f, 0.25f}, {0.5f, 0.5f, 1.25f}};
  std::vector<Tri> tris = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
  AppendCover(pts, tris, 2, 0);
  TMeshSurface m;
  BuildMesh(m, pts, tris);
  m.groupingTris = {1, 1, 1, 1, 4};
  m.theKdTreeTri = std::make_unique<TkdTreeTri>();
  m.theKdTreeTri->BuildTree(m.vertices, m.edges, MatrixIdentity4x4D());
  EXPECT_EQ(m.SelectOverlapTris(1, 2, 4, 2.0f), 0);
  EXPECT_EQ(m.groupingTris, (T1DByteVector{1, 1, 1, 1, 4}));
  m.groupingTris[0] = 3;  // one marked face opens its neighbours to the search
  EXPECT_EQ(m.SelectOverlapTris(1, 2, 4, 2.0f), 3);
}

// The grid placed by its matrix 10 along x over a cover stored there: its 10 triangles
// with a side on the border take the active group, the inner ones keep their byte.
TEST(SelectOverlappedTris, BorderTrianglesOnTheTargetTakeTheActiveGroup)
{
  std::vector<vector3> pts, coverPts;
  std::vector<Tri> tris, coverTris;
  AppendGrid(pts, tris, 0);
  AppendCover(coverPts, coverTris, 0.5f, 10);
  TMeshSurface grid, cover;
  BuildMesh(grid, pts, tris);
  BuildMesh(cover, coverPts, coverTris);
  grid.theMatrix = MatrixTranslate4x4D(MatrixIdentity4x4D(), 10, 0, 0, true);
  grid.groupingTris.assign(18, 5);
  ActiveSelectionScope group(7);
  EXPECT_TRUE(grid.SelectOverlappedTris(cover, 0.5f));
  for (size_t t = 0; t < 18; ++t) {
    const size_t i = t / 2 % 3, j = t / 6;
    const bool onBorder = t % 2 == 0 ? (j == 0 || i == 2) : (j == 2 || i == 0);
    EXPECT_EQ(grid.groupingTris[t], onBorder ? 7 : 5) << t;
  }
  // Placed beside the cover, nothing.
  grid.theMatrix = MatrixIdentity4x4D();
  grid.groupingTris.assign(18, 5);
  EXPECT_FALSE(grid.SelectOverlappedTris(cover, 0.5f));
  EXPECT_EQ(grid.groupingTris, T1DByteVector(18, 5));
}

}  // namespace
