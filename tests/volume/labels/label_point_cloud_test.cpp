// A point cloud of the voxels that carry the active label.

#include <gtest/gtest.h>

#include "mesh/pointcloud/point_cloud.h"
#include "volume/labels/label_point_cloud.h"
#include "volume/volume_samples.h"

namespace {

// Labels voxels by threshold and checks that the point cloud built from them has one visible point
// per voxel, x running fastest, while a volume without labels gives an empty cloud.
TEST(LabelPointCloud, OnePointPerLabelledVoxelInZYXOrder)
{
  auto v = MakeVolume(4, 3, 2, [](int x, int y, int z) { return x + 10 * y + 100 * z; });
  TPointCloud unlabelled;
  EXPECT_EQ(CreateFromVolumeLabels(unlabelled, *v), 0);
  EXPECT_TRUE(unlabelled.vertices.empty());

  ASSERT_TRUE(v->AddLabels());
  v->LabelVoxelsByThreshold(21, 103);  // (1, 2, 0), (2, 2, 0), (3, 2, 0), (0, 0, 1) ... (3, 0, 1)
  TPointCloud c;
  ASSERT_EQ(CreateFromVolumeLabels(c, *v), 0);
  // Row y = 2 of slice 0 gives 21, 22, 23 and row y = 0 of slice 1 gives 100 to 103: 3 + 4 points.
  ASSERT_EQ(c.vertices.size(), 7u);
  EXPECT_EQ(c.vertices[0].x, 1);
  EXPECT_EQ(c.vertices[0].y, 2);
  EXPECT_EQ(c.vertices[0].z, 0);
  EXPECT_EQ(c.vertices[6].x, 3);
  EXPECT_EQ(c.vertices[6].z, 1);
  EXPECT_TRUE(c.vertices[6].visible);
  EXPECT_TRUE(c.Dirty);
  EXPECT_EQ(c.boundingCoords[1][2], 1);
}

}  // namespace
