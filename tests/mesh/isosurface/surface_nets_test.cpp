// Surface nets: vertex placement inside the cells, faces only across crossed grid edges
// wound away from the inside, one vertex per patch of surface in a cell so that the mesh
// is 2-manifold, physical sizes, and the record's bounds and marks.

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/program/services.h"
#include "mesh/isosurface/mc_patches.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

struct Topology {
  int32_t nonManifoldEdges = -1, nonManifoldVertices = -1;
  int64_t euler = 0;
  int32_t openHalfEdges = 0;
};

Topology TopologyOf(TMeshSurface& m)
{
  Topology t;
  m.TestManifold(t.nonManifoldEdges, t.nonManifoldVertices, true, false, nullptr, {});
  std::set<std::pair<int32_t, int32_t>> sides;
  for (int32_t h = 0; h < static_cast<int32_t>(m.edges.size()); ++h) {
    const int32_t a = m.edges[MeshPrev(h)].v, b = m.edges[h].v;
    sides.insert({std::min(a, b), std::max(a, b)});
    t.openHalfEdges += m.edges[h].e < 0;
  }
  t.euler = int64_t(m.vertices.size()) - int64_t(sides.size()) + m.TriangleCount();
  return t;
}

class SplitSetting : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override { MCSplitsHighVoxels = GetParam(); }
  void TearDown() override { MCSplitsHighVoxels = false; }
};

int32_t Nets(TMeshSurface& m, float threshold, const TestGrid& g, vector3 sizes = {1, 1, 1})
{
  return m.ConstructMesh_SurfaceNets(threshold, g.voxels, g.lut, sizes, nullptr);
}

TEST(SurfaceNetsTest, OneVoxelGivesAClosedBoxFacingOutward)
{
  const TestGrid g =
      MakeGrid(5, 5, 5, [](int x, int y, int z) { return x == 2 && y == 2 && z == 2 ? 1000 : 0; });
  TMeshSurface m;
  m.Dirty = false;
  ASSERT_EQ(Nets(m, 0, g), 0);
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.TriangleCount(), 12);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_GT(SignedVolume(m), 0);
  const TMeshVertex first = m.vertices[0], last = m.vertices[7];
  EXPECT_EQ(first.nx, -1000);
  EXPECT_EQ(first.nz, -1000);
  EXPECT_NEAR(first.x, 1.21583541, 1e-6);
  EXPECT_NEAR(first.z, 1.21583541, 1e-6);
  EXPECT_NEAR(last.y, 2.78416459, 1e-6);
  EXPECT_TRUE(m.Dirty);
  EXPECT_NEAR(m.boundingCoords[0][0], 1.21583541, 1e-6);
  EXPECT_NEAR(m.boundingCoords[1][2], 2.78416459, 1e-6);
}

TEST(SurfaceNetsTest, VerticesMoveAlongTheCellGradientToTheLevel)
{
  const TestGrid step = MakeGrid(2, 2, 2, [](int x, int, int) { return x == 0 ? 0 : 200; });
  TMeshSurface m;
  ASSERT_EQ(Nets(m, 99, step), 0);
  ASSERT_EQ(m.vertices.size(), 1u);
  EXPECT_FLOAT_EQ(m.vertices[0].x, 0.4921875f);
  EXPECT_FLOAT_EQ(m.vertices[0].y, 0.5f);
  EXPECT_EQ(m.vertices[0].nx, -800);
  EXPECT_TRUE(m.edges.empty());

  // Voxels (3,4,5) and (4,5,6) meet at a corner inside cell (3,4,5), whose gradient they
  // cancel: the cell gets one vertex per voxel, each at the mean of the three points where
  // the level 0.5 crosses that voxel's edges, t = 0.9995 from it: t / 3 along each axis
  // from the cell's low corner, and 1 - t / 3 from its high one.
  const TestGrid pair = MakeGrid(9, 9, 9, [](int x, int y, int z) {
    return (x == 3 && y == 4 && z == 5) || (x == 4 && y == 5 && z == 6) ? 1000 : 0;
  });
  ASSERT_EQ(Nets(m, 0, pair, {0.5f, 0.5f, 2.0f}), 0);
  const double third = 0.9995 / 3;
  const double expected[2][3] = {{(3 + third) * 0.5, (4 + third) * 0.5, (5 + third) * 2},
                                 {(4 - third) * 0.5, (5 - third) * 0.5, (6 - third) * 2}};
  for (const auto& e : expected) {
    int found = 0;
    for (const TMeshVertex& v : m.vertices)
      if (v.nx == 0 && v.ny == 0 && v.nz == 0 && std::abs(v.x - e[0]) < 1e-5 && std::abs(v.y - e[1]) < 1e-5 &&
          std::abs(v.z - e[2]) < 1e-5)
        ++found;
    EXPECT_EQ(found, 1) << e[0];
  }
}

TEST(SurfaceNetsTest, TheLevelIsHalfAboveTheThreshold)
{
  const TestGrid g =
      MakeGrid(3, 3, 3, [](int x, int y, int z) { return x == 1 && y == 1 && z == 1 ? 100 : 0; });
  TMeshSurface m;
  ASSERT_EQ(Nets(m, 99.5f, g), 0);
  EXPECT_EQ(m.vertices.size(), 8u);
  ASSERT_EQ(Nets(m, 99.6f, g), 0);
  EXPECT_TRUE(m.vertices.empty());
  ASSERT_EQ(Nets(m, 100, g), 0);
  EXPECT_TRUE(m.vertices.empty());
}

TEST(SurfaceNetsTest, ABallIsClosedAndNearTheMarchingCubesArea)
{
  const TestGrid g = SphereGrid(48, 46, 44, 24, 23, 22, 2000, 3);
  TMeshSurface m;
  ASSERT_EQ(Nets(m, 1000, g), 0);
  EXPECT_TRUE(ClosedAndConsistent(m));
  EXPECT_GT(SignedVolume(m), 0);
  EXPECT_NEAR(SignedVolume(m), IsoReference("sphere", "volume"),
              0.02 * IsoReference("sphere", "volume"));
  EXPECT_NEAR(SurfaceArea(m), IsoReference("sphere", "area"), 0.1 * IsoReference("sphere", "area"));
}

// Records the wait cursor's changes while installed.
class CursorServices : public TMainServices {
public:
  CursorServices() { InstallMainServices(this); }
  ~CursorServices() override { InstallMainServices(nullptr); }
  void SetWaitCursor(bool on) override { shown.push_back(on); }
  std::vector<bool> shown;
};

// The wait cursor shows for the build and goes again, also when the input is refused.
TEST(SurfaceNetsTest, BadInputLeavesTheMeshAlone)
{
  const CursorServices cursor;
  TMeshSurface m, before;
  BuildCube(m);
  BuildCube(before);
  TestGrid g = MakeGrid(3, 3, 3);
  g.lut[0][2] = 1000;
  EXPECT_EQ(Nets(m, 0, g), -1);
  EXPECT_EQ(m.ConstructMesh_SurfaceNets(0, {}, MakeGrid(3, 3, 3).lut, {1, 1, 1}, nullptr), -1);
  EXPECT_TRUE(SameGeometry(m, before));
  ASSERT_EQ(Nets(m, 0, MakeGrid(1, 3, 3)), 0);
  EXPECT_TRUE(m.vertices.empty());
  EXPECT_EQ(cursor.shown, (std::vector<bool>{true, false, true, false, true, false}));
}

// Every row of the case table makes disk patches whose rims pass exactly the edges the row
// crosses: one corner set (row 1) is one patch of three edges; two set corners on a face
// diagonal (row 5) are two.
TEST(SurfaceNetsTest, CaseTablePatchesAreDisksOverTheCrossedEdges)
{
  const auto& table = MCCasePatches();
  for (int32_t t = 0; t < 256; ++t) {
    SCOPED_TRACE(t);
    const TCasePatches& p = table[static_cast<size_t>(t)];
    int32_t crossed = 0;
    for (int32_t e = 0; e < 12; ++e) {
      const bool cut = ((t >> MCEdgeCorners[e][0]) & 1) != ((t >> MCEdgeCorners[e][1]) & 1);
      crossed += cut;
      EXPECT_EQ(p.patchOf[e] >= 0, cut) << e;
    }
    EXPECT_EQ(p.first[p.count], crossed);
    for (int32_t q = 0; q < p.count; ++q)
      for (int32_t i = p.first[q]; i < p.first[q + 1]; ++i) EXPECT_EQ(p.patchOf[p.rim[i]], q);
  }
  EXPECT_EQ(table[1].count, 1);
  EXPECT_EQ(table[1].first[1], 3);
  EXPECT_EQ(table[5].count, 2);
}

// Voxels (2,2,2) and (3,3,2) meet along one grid edge: each gets its own closed box of 8
// vertices and 12 triangles, the two cells holding both voxels giving one vertex to each,
// whichever way the table splits the face they share.
TEST_P(SplitSetting, VoxelsMeetingAtAnEdgeGiveTwoClosedBoxes)
{
  const TestGrid g = MakeGrid(6, 6, 5, [](int x, int y, int z) {
    return (x == 2 && y == 2 && z == 2) || (x == 3 && y == 3 && z == 2) ? 1000 : 0;
  });
  TMeshSurface m;
  ASSERT_EQ(Nets(m, 0, g), 0);
  EXPECT_EQ(m.vertices.size(), 16u);
  EXPECT_EQ(m.TriangleCount(), 24);
  EXPECT_TRUE(ClosedAndConsistent(m));
  const Topology t = TopologyOf(m);
  EXPECT_EQ(t.nonManifoldEdges, 0);
  EXPECT_EQ(t.nonManifoldVertices, 0);
  EXPECT_EQ(t.euler, 4);
  EXPECT_GT(SignedVolume(m), 0);
}

// The review's volumes: two voxels sharing an edge at 500 (the plain nets gave one edge of
// four triangles and two non-manifold vertices) and a skull shell at 1500 (1,872
// non-manifold edges and 2,188 vertices). Marching cubes on the same files is closed.
TEST_P(SplitSetting, CaseVolumesGiveClosedManifoldMeshes)
{
  const struct {
    const char* name;
    float threshold;
  } cases[] = {{"two_voxels_sharing_an_edge", 500}, {"skull_shell_64x56x48", 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TestGrid g = NiftiGrid(c.name);
    TMeshSurface m;
    ASSERT_EQ(Nets(m, c.threshold, g), 0);
    ASSERT_GT(m.TriangleCount(), 0);
    const Topology t = TopologyOf(m);
    EXPECT_EQ(t.nonManifoldEdges, 0);
    EXPECT_EQ(t.nonManifoldVertices, 0);
    EXPECT_EQ(t.openHalfEdges, 0);
    EXPECT_TRUE(ClosedAndConsistent(m));
    EXPECT_GT(SignedVolume(m), 0);
  }
}

// Seeded noise, the worst case for ambiguous cells: whatever the threshold, every edge has
// at most two triangles, every vertex one fan, and twins run opposite ways.
TEST_P(SplitSetting, NoiseGivesManifoldConsistentMeshes)
{
  std::mt19937 rng(53);
  for (int n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    const TestGrid g = MakeGrid(9 + n % 3, 8, 7, [&rng](int, int, int) { return uint16_t(rng() % 1000); });
    TMeshSurface m;
    ASSERT_EQ(Nets(m, 300 + 20 * n, g), 0);
    const Topology t = TopologyOf(m);
    EXPECT_EQ(t.nonManifoldEdges, 0);
    EXPECT_EQ(t.nonManifoldVertices, 0);
    EXPECT_TRUE(m.IsConsistentlyOriented());
  }
}

INSTANTIATE_TEST_SUITE_P(BothTables, SplitSetting, ::testing::Bool());

}  // namespace
