// The mesh of one segmentation label: midpoint vertices, outward faces and normals, the
// table side on face diagonals, closed where the label meets the border, refusal of a
// missing label, and VTK's discrete marching cubes on a labelled ball.

#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

struct LabelGrid {
  TestGrid grid;  // used for its address table
  T3D8bitArray bytes;
};

LabelGrid MakeLabels(int nx, int ny, int nz, const std::function<uint8_t(int, int, int)>& f)
{
  LabelGrid l{MakeGrid(nx, ny, nz), {}};
  l.bytes.resize(l.grid.voxels.size());
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) l.bytes[x + nx * (y + ny * z)] = f(x, y, z);
  return l;
}

class LabelMeshTest : public ::testing::Test {
protected:
  void TearDown() override { MCSplitsHighVoxels = false; }
  int32_t Build(int label, const LabelGrid& l)
  {
    return m.ConstructMesh_SegmentationVoxels(label, l.bytes, l.grid.lut, nullptr);
  }
  TMeshSurface m;
};

TEST_F(LabelMeshTest, OneVoxelGivesAnOctahedronFacingOut)
{
  const LabelGrid l = MakeLabels(
      5, 5, 5, [](int x, int y, int z) { return x == 2 && y == 2 && z == 2 ? 4 | 1 : 1; });
  ASSERT_EQ(Build(2, l), 0);
  ASSERT_EQ(m.vertices.size(), 6u);
  ASSERT_EQ(m.TriangleCount(), 8);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_GT(SignedVolume(m), 0);
  for (const TMeshVertex& v : m.vertices) {
    const float d[3] = {v.x - 2, v.y - 2, v.z - 2};
    const float n[3] = {v.nx, v.ny, v.nz};
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (std::abs(d[a]) > std::abs(d[axis])) axis = a;
    EXPECT_EQ(std::abs(d[axis]), 0.5f);
    EXPECT_FLOAT_EQ(n[axis], d[axis] > 0 ? 1.0f : -1.0f);
  }
  EXPECT_EQ(m.threshold, 2);
}

TEST_F(LabelMeshTest, OnlyTheChosenBitCounts)
{
  const LabelGrid l =
      MakeLabels(3, 3, 3, [](int x, int y, int z) { return x == 1 && y == 1 && z == 1 ? 254 : 0; });
  ASSERT_EQ(Build(0, l), 0);
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_EQ(m.threshold, 0);
  ASSERT_EQ(Build(7, l), 0);
  EXPECT_EQ(m.vertices.size(), 6u);
  EXPECT_EQ(m.threshold, 64);
}

TEST_F(LabelMeshTest, FaceDiagonalsJoinUnlessLabelVoxelsAreSplit)
{
  const LabelGrid l = MakeLabels(
      5, 5, 4, [](int x, int y, int z) { return z == 1 && x == y && (x == 1 || x == 2) ? 1 : 0; });
  MCSplitsHighVoxels = true;
  ASSERT_EQ(Build(0, l), 0);
  EXPECT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.TriangleCount(), 16);
  MCSplitsHighVoxels = false;
  ASSERT_EQ(Build(0, l), 0);
  EXPECT_EQ(m.vertices.size(), 12u);
  EXPECT_EQ(m.TriangleCount(), 20);  // the two cubes holding the diagonal join it
  EXPECT_TRUE(ClosedAndConsistent(m));
}

TEST_F(LabelMeshTest, AVolumeWithoutLabelsIsRefused)
{
  BuildCube(m);
  TMeshSurface before;
  BuildCube(before);
  const LabelGrid l = MakeLabels(3, 3, 3, [](int, int, int) { return 255; });
  EXPECT_EQ(Build(-1, l), -1);
  EXPECT_EQ(Build(8, l), -1);
  EXPECT_EQ(m.ConstructMesh_SegmentationVoxels(0, {}, l.grid.lut, nullptr), -1);
  EXPECT_EQ(m.ConstructMesh_SegmentationVoxels(0, l.bytes, MakeGrid(3, 3, 1).lut, nullptr), -1);
  EXPECT_TRUE(SameGeometry(m, before));
}

TEST_F(LabelMeshTest, ALabelledBallAgreesWithDiscreteMarchingCubes)
{
  const LabelGrid l = MakeLabels(40, 38, 36, [](int x, int y, int z) {
    uint8_t b = (x - 20) * (x - 20) + (y - 18) * (y - 18) + (z - 17) * (z - 17) <= 144 ? 4 : 0;
    if ((x + y + z) % 3 == 0) b |= 1;
    return b;
  });
  int64_t sum = 0;
  for (uint8_t b : l.bytes) sum += b;
  ASSERT_EQ(sum, IsoReference("label_ball", "sum"));
  for (bool high : {false, true}) {
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(2, l), 0);
    EXPECT_EQ(static_cast<double>(m.vertices.size()), IsoReference("label_ball", "points"));
    EXPECT_TRUE(ClosedAndConsistent(m));
    EXPECT_NEAR(SurfaceArea(m), IsoReference("label_ball", "area"),
                0.01 * IsoReference("label_ball", "area"));
    EXPECT_NEAR(SignedVolume(m), IsoReference("label_ball", "volume"),
                0.01 * IsoReference("label_ball", "volume"));
  }
}

// A label filling a 2 x 2 x 2 grid is closed on the grid's outer faces, half a voxel
// beyond its voxels: the cube [-0.5, 1.5]^3 with its twelve edges chamfered (a right
// prism of legs 0.5 along each, 0.125 each) and its eight corners cut down to the
// tetrahedron of legs 0.5 (0.125 - 1/48 each): 8 - 1.5 - 5/6 = 17/3. One vertex per voxel
// face on the border (24), and 8 + 12 x 2 + 6 x 2 = 44 triangles.
TEST_F(LabelMeshTest, ALabelFillingTheGridIsClosedOnItsOuterFaces)
{
  const LabelGrid l = MakeLabels(2, 2, 2, [](int, int, int) { return 1; });
  ASSERT_EQ(Build(0, l), 0);
  EXPECT_EQ(m.vertices.size(), 24u);
  EXPECT_EQ(m.TriangleCount(), 44);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_NEAR(SignedVolume(m), 17.0 / 3, 1e-6);
  EXPECT_FLOAT_EQ(float(m.boundingCoords[0][0]), -0.5f);
  EXPECT_FLOAT_EQ(float(m.boundingCoords[1][2]), 1.5f);
}

// The review's ball cut by the border, labelled where the value is at least 600: the
// plain label mesh had 92 open edges there; closed, it is one sphere (Euler 2, as
// scikit-image gives on the mask padded by one voxel).
TEST_F(LabelMeshTest, ABallCutByTheBorderIsClosed)
{
  const TestGrid g = NiftiGrid("sphere_cut_by_border_32");
  LabelGrid l{g, {}};
  for (uint16_t v : g.voxels) l.bytes.push_back(v >= 600 ? 1 : 0);
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    MCSplitsHighVoxels = high;
    ASSERT_EQ(Build(0, l), 0);
    ASSERT_GT(m.TriangleCount(), 0);
    EXPECT_TRUE(ClosedAndConsistent(m));
    int32_t edges = 0, vertices = 0;
    EXPECT_EQ(m.TestManifold(edges, vertices, true, false, nullptr, {}), 0);
    std::set<std::pair<int32_t, int32_t>> sides;
    for (int32_t h = 0; h < static_cast<int32_t>(m.edges.size()); ++h) {
      const int32_t a = m.edges[MeshPrev(h)].v, b = m.edges[h].v;
      sides.insert({std::min(a, b), std::max(a, b)});
    }
    EXPECT_EQ(int64_t(m.vertices.size()) - int64_t(sides.size()) + m.TriangleCount(), 2);
    EXPECT_GT(SignedVolume(m), 0);
    EXPECT_EQ(m.boundingCoords[1][0], 31.5);  // the cap lies on the volume's outer face x = 31.5
  }
}

}  // namespace
