// Slice-wise filters: slice arrays, stopping, and a valid range after adaptive levels.
#include <gtest/gtest.h>

#include "framework/program/long_process.h"
#include "volume/volume_samples.h"

namespace {

// Checks the slice copies in both directions, then runs slice-wise filters on whole volumes, both
// stopped and to the end. The stop flag is a global that the tests must reset, and filters that
// change the value range must leave maxima and thresholds matching it.
TEST(SliceFilters, SliceArraysCarryMarginsAndGoBack)
{
  auto v = MakeVolume(4, 3, 2, [](int x, int y, int z) { return x + 10 * y + 100 * z; });
  T2DWordArray a;
  v->ArrayFromSlice(a, 4, 2, 1, 2);  // z = 1, [x][y], margins 2 and 1
  // Margins add on both sides: 4 + 2 * 2 = 8 by 3 + 2 * 1 = 5. Voxel (x, y) therefore sits at [x +
  // 2][y + 1], and the margin reads 0.
  ASSERT_EQ(a.size(), 8u);
  ASSERT_EQ(a[0].size(), 5u);
  EXPECT_EQ(a[2 + 3][1 + 2], 123);
  EXPECT_EQ(a[0][0], 0);
  v->ArrayFromSlice(a, 0, 0, 2, 0);  // x = 2, [y][z]
  EXPECT_EQ(a[1][1], 112);
  a[1][1] = 7;
  v->ArrayToSlice(a, 0, 0, 2, 0);
  EXPECT_EQ(VoxelAt(*v, 2, 1, 1), 7);
}

TEST(SliceFilters, StoppedFiltersLeaveTheRestAsItWas)
{
  auto v = MakeVolume(12, 12, 3, [](int x, int y, int z) { return 1000 + 37 * x + 11 * y + z; });
  // A copy of the whole array, so the comparison covers the padding too.
  const T3D16bitArray before = v->theVoxels16;
  TLongProcessStruct job;
  job.int1 = 2;
  LongProcessStop = true;
  v->NonLocalMeansBySlice(job);
  EXPECT_EQ(v->theVoxels16, before);
  v->SusanBySlice(job);  // converts to 8 bits first, even when stopped at once
  LongProcessStop = false;
  EXPECT_EQ(v->globalMax, 255);
  EXPECT_EQ(v->winMax, 255);
}

TEST(SliceFilters, AdaptiveLevelsKeepTheRangeValid)
{
  auto v = MakeVolume(20, 20, 3, [](int x, int y, int) { return 500 + 150 * x + 7 * y; });
  // The values end at 500 + 150 * 19 + 7 * 19 = 3483, so 9000 starts above the range and has to
  // come down to 255.
  v->volThresholds = {2000, 9000};
  v->DirtyLink = false;
  v->ClaheBySlice(2, 25, 2, nullptr);
  EXPECT_EQ(v->globalMin, 0);
  EXPECT_EQ(v->globalMax, 255);
  EXPECT_LE(v->volThresholds[0], 255);
  EXPECT_EQ(v->volThresholds[1], 255);
  EXPECT_TRUE(v->DirtyLink);
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_LE(VoxelAt(*v, x, y, z), 255);
  v->CalculateHistogramForTransferFunct(nullptr);
  EXPECT_EQ(v->the1DHisto.size(), 256u);
}

}  // namespace
