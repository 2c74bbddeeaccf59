// Clipping to the window, conversion to 8 bits and inversion of the voxel values.
#include <gtest/gtest.h>

#include "volume/volume_samples.h"

namespace {

std::unique_ptr<TRawVolume> FourValues(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
  const uint16_t values[4] = {a, b, c, d};
  return MakeVolume(4, 1, 1, [&](int x, int, int) { return values[x]; });
}

uint64_t PaddingSum(const TRawVolume& v)
{
  uint64_t all = 0, inside = 0;
  for (uint16_t w : v.theVoxels16) all += w;
  for (int x = 0; x < v.xnum; ++x) inside += VoxelAt(v, x, 0, 0);
  return all - inside;
}

TEST(VoxelValueMappings, ClipVoxelsToTheWindow)
{
  // A signed volume's values start at 0 afterwards: the value offset goes.
  auto v = FourValues(500, 1000, 2500, 4000);
  v->valueOffset = -32768;
  v->winMin = 1000;
  v->winMax = 3000;
  v->volThresholds = {1200, 800};
  v->localThresholds = {{0, 0, 0, 1500}};
  v->Dirty = false;
  v->DirtyLink = false;
  EXPECT_EQ(v->ClipVoxels(), 0);
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 0);
  EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 0);
  EXPECT_EQ(VoxelAt(*v, 2, 0, 0), 1500);
  EXPECT_EQ(VoxelAt(*v, 3, 0, 0), 2000);
  EXPECT_EQ(v->globalMax, 2000);
  EXPECT_EQ(v->winMax, 2000);
  EXPECT_EQ(v->winMin, 0);
  EXPECT_EQ(v->the1DHisto.size(), 2001u);
  // Thresholds stay values of the new range (never negative).
  EXPECT_EQ(v->volThresholds, (std::array<int32_t, 2>{200, 0}));
  EXPECT_EQ(v->localThresholds[0].value, 500);
  EXPECT_EQ(v->valueOffset, 0);
  EXPECT_TRUE(v->DirtyLink);  // the volume is marked changed, so closing asks to save
  // The following histogram pass finds every value inside the range.
  v->CalculateHistogramForTransferFunct(nullptr);
  EXPECT_FLOAT_EQ(v->the1DHisto[0], 100 * std::log(2.0f) / std::log(2.0f));
}

TEST(VoxelValueMappings, Convert8Bit)
{
  auto v = FourValues(0, 500, 1000, 3000);
  v->valueOffset = -1024;  // grey levels have none
  v->winMin = 0;
  v->winMax = 1000;
  v->CalcWin16LookUp();
  v->volThresholds = {500, 1200};
  v->DirtyLink = false;
  v->Convert8Bit();
  EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 127);  // 500 * (255 / 1000 as a Single) = 127.4999..
  EXPECT_EQ(VoxelAt(*v, 2, 0, 0), 255);
  EXPECT_EQ(VoxelAt(*v, 3, 0, 0), 255);
  EXPECT_EQ(v->volThresholds, (std::array<int32_t, 2>{128, 255}));  // 127.5 halves to even
  EXPECT_EQ(v->valueOffset, 0);
  EXPECT_EQ(v->globalMax, 255);
  EXPECT_EQ(v->winMax, 255);
  EXPECT_TRUE(v->DirtyLink);
  EXPECT_EQ(PaddingSum(*v), 0u);
}

TEST(VoxelValueMappings, InvertMirrorsWithinTheRangeAndKeepsPadding)
{
  auto v = FourValues(0, 100, 4095, 2000);
  ASSERT_EQ(v->globalMax, 4095);
  v->DirtyLink = false;
  v->InvertFilter(nullptr);
  EXPECT_EQ(VoxelAt(*v, 0, 0, 0), 4095);
  EXPECT_EQ(VoxelAt(*v, 1, 0, 0), 3995);
  EXPECT_EQ(VoxelAt(*v, 2, 0, 0), 0);
  EXPECT_EQ(v->globalMax, 4095);
  EXPECT_TRUE(v->DirtyLink);
  EXPECT_EQ(PaddingSum(*v), 0u);
  // A range whose mirror of the padding would overflow: padding stays 0.
  auto high = FourValues(60000, 65535, 61000, 62000);
  high->InvertFilter(nullptr);
  EXPECT_EQ(VoxelAt(*high, 0, 0, 0), 65535);
  EXPECT_EQ(VoxelAt(*high, 1, 0, 0), 60000);
  EXPECT_EQ(PaddingSum(*high), 0u);
}

}  // namespace
