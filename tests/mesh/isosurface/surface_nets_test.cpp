// Surface nets: vertex placement inside the cells, faces only across crossed grid edges
// wound away from the inside, physical sizes, and the record's bounds and marks.

#include <cmath>

#include <gtest/gtest.h>

#include "mesh/support/mesh_fixtures.h"
#include "mesh/support/volume_grids.h"

namespace {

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

  // Voxels (3,4,5) and (4,5,6) cancel the gradient of cell (3,4,5): it keeps its centre.
  const TestGrid pair = MakeGrid(9, 9, 9, [](int x, int y, int z) {
    return (x == 3 && y == 4 && z == 5) || (x == 4 && y == 5 && z == 6) ? 1000 : 0;
  });
  ASSERT_EQ(Nets(m, 0, pair, {0.5f, 0.5f, 2.0f}), 0);
  int found = 0;
  for (const TMeshVertex& v : m.vertices)
    if (v.nx == 0 && v.ny == 0 && v.nz == 0 && v.x == 1.75f && v.y == 2.25f && v.z == 11.0f)
      ++found;
  EXPECT_EQ(found, 1);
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

TEST(SurfaceNetsTest, BadInputLeavesTheMeshAlone)
{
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
}

}  // namespace
