// Region growing over an isosurface: on a sphere and a plane the grown voxels are exactly
// those with a face neighbour across the level, and the voxel limit is honoured.
#include <gtest/gtest.h>

#include "volume/volume_samples.h"

namespace {

struct MaxVoxels {
  explicit MaxVoxels(int32_t n) { RGThresArea = n; }
  ~MaxVoxels() { RGThresArea = 10000; }
};

// Voxels with a face neighbour on the other side of the level (values > iso vs not).
int64_t CrossingVoxels(const TRawVolume& v, int iso, bool checkSelected)
{
  int64_t n = 0;
  for (int z = 0; z < v.znum; ++z)
    for (int y = 0; y < v.ynum; ++y)
      for (int x = 0; x < v.xnum; ++x) {
        const bool above = VoxelAt(v, x, y, z) > iso;
        bool crossing = false;
        const int d[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (const auto& s : d) {
          const int i = x + s[0], j = y + s[1], k = z + s[2];
          if (i < 0 || j < 0 || k < 0 || i >= v.xnum || j >= v.ynum || k >= v.znum) continue;
          crossing |= (VoxelAt(v, i, j, k) > iso) != above;
        }
        n += crossing;
        if (checkSelected) {
          const bool selected = v.theLabelVoxels[v.VoxelAddress(x, y, z)] & 1;
          EXPECT_EQ(selected, crossing) << x << "," << y << "," << z;
        }
      }
  return n;
}

}  // namespace

TEST(SurfaceGrow, SphereSelectsBothSidesOfTheSheet)
{
  MaxVoxels limit(1000000);
  auto v = MakeVolume(24, 24, 24, [](int x, int y, int z) {
    const int d2 = (x - 11) * (x - 11) + (y - 12) * (y - 12) + (z - 12) * (z - 12);
    return d2 <= 49 ? 3000 : 200;
  });
  ASSERT_TRUE(v->AddLabels());
  v->RegionGrow3DSurface(11.5f, 12.5f, 19.5f, 1000);  // (11, 12, 19): on the sphere
  const int64_t expected = CrossingVoxels(*v, 1000, true);
  EXPECT_GT(expected, 500);
  EXPECT_EQ(v->CountLabels(), expected);
}

TEST(SurfaceGrow, PlaneToTheSidesAndTheLevel)
{
  MaxVoxels limit(1000000);
  // 101 is above the level 100, 100 is not: the sheet lies between x = 4 and x = 5.
  auto v = MakeVolume(12, 9, 7, [](int x, int, int) { return x <= 4 ? 101 : 100; });
  ASSERT_TRUE(v->AddLabels());
  v->RegionGrow3DSurface(2.5f, 4.5f, 3.5f, 100);  // no crossing next to the seed
  EXPECT_EQ(v->CountLabels(), 0);
  v->RegionGrow3DSurface(5.5f, 0.5f, 6.5f, 100);  // in a corner of the sheet
  EXPECT_EQ(v->CountLabels(), 2 * 9 * 7);
  EXPECT_EQ(CrossingVoxels(*v, 100, true), 2 * 9 * 7);
  v->ClearLabels();
  v->RegionGrow3DSurface(5.5f, 4.5f, 3.5f, 101);  // nothing lies above 101
  EXPECT_EQ(v->CountLabels(), 0);
}

TEST(SurfaceGrow, LimitAndRefusals)
{
  auto v = MakeVolume(40, 40, 6, [](int, int, int z) { return z < 3 ? 500 : 0; });
  ASSERT_TRUE(v->AddLabels());
  {
    MaxVoxels limit(1000);
    v->RegionGrow3DSurface(20.5f, 20.5f, 3.5f, 250);
    EXPECT_EQ(v->CountLabels(), 1001);
  }
  v->ClearLabels();
  v->RegionGrow3DSurface(-3.f, 20.5f, 3.5f, 250);  // outside the volume
  v->currentLabel = -1;
  v->RegionGrow3DSurface(20.5f, 20.5f, 3.5f, 250);
  v->currentLabel = 0;
  EXPECT_EQ(v->CountLabels(), 0);
  // An already selected seed is not expanded.
  v->theLabelVoxels[v->VoxelAddress(20, 20, 3)] = 1;
  v->RegionGrow3DSurface(20.5f, 20.5f, 3.5f, 250);
  EXPECT_EQ(v->CountLabels(), 1);
}

// The seed (5, 5, 5) crosses the level towards -x and towards +z: the last direction
// found, +z, starts the growth, so with a limit of one voxel its +z neighbour is the one
// selected after the seed.
TEST(SurfaceGrow, TheLastCrossingFoundStartsTheGrowth)
{
  MaxVoxels limit(1);
  auto v = MakeVolume(11, 11, 11, [](int x, int y, int z) {
    return (x == 4 && y == 5 && z == 5) || (x == 5 && y == 5 && z == 6) ? 500 : 0;
  });
  ASSERT_TRUE(v->AddLabels());
  v->RegionGrow3DSurface(5.5f, 5.5f, 5.5f, 250);
  EXPECT_EQ(v->CountLabels(), 2);
  EXPECT_TRUE(v->theLabelVoxels[v->VoxelAddress(5, 5, 5)] & 1);
  EXPECT_TRUE(v->theLabelVoxels[v->VoxelAddress(5, 5, 6)] & 1);
}
