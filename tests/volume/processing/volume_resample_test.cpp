// Halving and cropping: sizes, values, labels in step, matrix and failures.
#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "volume/volume_samples.h"

namespace {

// Checks that halving and cropping keep voxels, labels, matrix, clip box and slice positions in
// step, and that a refused or cancelled call leaves the voxels and size alone. Values are formulas
// of the position, so a result voxel can be traced back to its source.
TEST(DownsampleHalf, KeepsConstantsAndLinearRampsAndLabelsInStep)
{
  auto v = MakeVolume(21, 10, 5, [](int x, int y, int) { return 1000 + 20 * x + 4 * y; });
  ASSERT_TRUE(v->AddLabels());
  // The whole label byte must move, not just the active bit. The even place (8, 4, 2) lands on (4,
  // 2, 1).
  v->theLabelVoxels[v->VoxelAddress(8, 4, 2)] = 0x81;
  v->theLabelVoxels[v->VoxelAddress(9, 4, 2)] = 0x02;  // not at an even place: dropped
  v->sliceTrackPositions = {400, 3, 1};
  v->theMatrix[0] = 3;
  v->theMatrix[12] = 7;
  v->DirtyLink = false;
  // Sizes are halved rounding down: 21, 10, 5 become 10, 5, 2.
  ASSERT_EQ(v->DownsampleHalf(nullptr), EC_NoError);
  EXPECT_EQ(v->xnum, 10);
  EXPECT_EQ(v->ynum, 5);
  EXPECT_EQ(v->znum, 2);
  // The symmetric kernel keeps a linear ramp where it lies wholly inside the grid.
  EXPECT_EQ(VoxelAt(*v, 3, 2, 1), 1000 + 20 * 6 + 4 * 4);
  EXPECT_EQ(VoxelAt(*v, 5, 1, 0), 1000 + 20 * 10 + 4 * 2);
  ASSERT_EQ(v->theLabelVoxels.size(), v->theVoxels16.size());
  EXPECT_EQ(v->theLabelVoxels[v->VoxelAddress(4, 2, 1)], 0x81);
  size_t labelled = 0;
  for (uint8_t b : v->theLabelVoxels) labelled += b != 0;
  EXPECT_EQ(labelled, 1u);
  // One voxel inside the border; the z axis of 2 is too thin for that and keeps its whole range.
  EXPECT_EQ(v->clip, (TClipAr{{{1, 1, 1}, {8, 3, 2}}}));
  // Positions are limited to the new sizes, not halved: 400 drops to 10 while 3 and 1 still fit.
  EXPECT_EQ(v->sliceTrackPositions, (std::array<int32_t, 3>{10, 3, 1}));
  // The voxel size doubles while the translation stays, because voxel 0 keeps its place.
  EXPECT_EQ(v->theMatrix[0], 6);
  EXPECT_EQ(v->theMatrix[5], 2);
  EXPECT_EQ(v->theMatrix[12], 7);
  EXPECT_TRUE(v->DirtyLink);

  // In a result this small the border matters: zeros from the padding mixed into the average would
  // pull values below 1000.
  auto flat = MakeVolume(5, 5, 5, [](int, int, int) { return 1000; });
  ASSERT_EQ(flat->DownsampleHalf(nullptr), EC_NoError);
  EXPECT_EQ(flat->xnum, 2);
  for (int z = 0; z < 2; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(VoxelAt(*flat, x, y, z), 1000);
}

TEST(DownsampleHalf, FailureOrCancelLeavesTheVolumeAsItWas)
{
  auto thin = MakeVolume(4, 4, 1, [](int x, int, int) { return x; });
  const T3D16bitArray before = thin->theVoxels16;
  EXPECT_EQ(thin->DownsampleHalf(nullptr), EC_Unknown);  // a side of 1 cannot be halved
  EXPECT_EQ(thin->theVoxels16, before);
  EXPECT_EQ(thin->xnum, 4);

  auto v = MakeVolume(6, 6, 6, [](int x, int, int) { return x; });
  const T3D16bitArray voxels = v->theVoxels16;
  LongProcessStop = true;
  EXPECT_EQ(v->DownsampleHalf(nullptr), EC_UserCancelled);
  // The flag is global; left set, it would stop later long processes as well.
  LongProcessStop = false;
  EXPECT_EQ(v->theVoxels16, voxels);
  EXPECT_EQ(v->xnum, 6);
}

TEST(CropToClipped, KeepsTheBoxInPlace)
{
  // With x below 30 and y below 25 the value is unique to its position, so two corner voxels are
  // enough to prove the box was copied from the right place.
  auto v = MakeVolume(30, 25, 12, [](int x, int y, int z) { return x + 100 * y + 3000 * z; });
  ASSERT_TRUE(v->AddLabels());
  v->theLabelVoxels[v->VoxelAddress(12, 7, 4)] = 0x10;
  v->theMatrix[0] = 2;
  v->theMatrix[5] = 3;
  v->theMatrix[10] = 4;
  v->theMatrix[12] = 100;
  // The upper corner is exclusive: 30 - 10 = 20 columns, and 30 is still valid because it equals
  // the grid size.
  v->clip = {{{10, 5, 3}, {30, 20, 9}}};
  v->sliceTrackPositions = {25, 1, 12};
  ASSERT_TRUE(v->CropToClipped(nullptr));
  EXPECT_EQ(v->xnum, 20);
  EXPECT_EQ(v->ynum, 15);
  EXPECT_EQ(v->znum, 6);
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 10 + 500 + 9000);
  EXPECT_EQ(VoxelAt(*v, 19, 14, 5), 29 + 1900 + 24000);
  EXPECT_EQ(v->clip, (TClipAr{{{0, 0, 0}, {20, 15, 6}}}));
  // The origin moves by the cut-off voxels times the voxel size, so the remaining voxels keep
  // their place in space: 100 + 10 * 2 = 120 along x.
  EXPECT_DOUBLE_EQ(v->theMatrix[12], 100 + 10 * 2);
  EXPECT_DOUBLE_EQ(v->theMatrix[13], 5 * 3);
  EXPECT_DOUBLE_EQ(v->theMatrix[14], 3 * 4);
  // Slice positions are limited to the new size and not shifted by the box: 25 becomes 20, not 15.
  EXPECT_EQ(v->sliceTrackPositions, (std::array<int32_t, 3>{20, 1, 6}));
  // The labels inside the box are kept in step with the voxels.
  ASSERT_TRUE(v->HasLabels);
  ASSERT_EQ(v->theLabelVoxels.size(), v->theVoxels16.size());
  // The labelled voxel (12, 7, 4) less the box corner (10, 5, 3) is (2, 2, 1).
  EXPECT_EQ(v->theLabelVoxels[v->VoxelAddress(2, 2, 1)], 0x10);
}

TEST(CropToClipped, ReportsABoxOutsideTheGrid)
{
  auto v = MakeVolume(10, 10, 10, [](int x, int, int) { return x; });
  const T3D16bitArray before = v->theVoxels16;
  // A corner below 0, an end past the size of 10, and a box of no width in x. Each must be refused
  // before any voxel or size changes.
  for (const TClipAr& box : {TClipAr{{{-1, 0, 0}, {5, 5, 5}}}, TClipAr{{{0, 0, 0}, {11, 5, 5}}},
                             TClipAr{{{4, 4, 4}, {4, 9, 9}}}}) {
    v->clip = box;
    EXPECT_FALSE(v->CropToClipped(nullptr));
    EXPECT_EQ(v->theVoxels16, before);
    EXPECT_EQ(v->xnum, 10);
  }
}

}  // namespace
