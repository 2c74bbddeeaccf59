#include "image/widgets/level_tables.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

TEST(LevelTables, LevelsTableHandWorkedCases)
{
  const TLevelTable identity = LevelsTable(0, 255, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);

  const TLevelTable step = LevelsTable(100, 101, 1);
  EXPECT_EQ(step[100], 0);
  EXPECT_EQ(step[101], 255);
  EXPECT_EQ(step[0], 0);
  EXPECT_EQ(step[255], 255);

  // (128 / 255)^2 * 255 = 64.25.
  EXPECT_EQ(LevelsTable(0, 255, 2)[128], 64);
  // Black 50, white 150: level 100 lies half way, 127.5 rounds to even 128.
  EXPECT_EQ(LevelsTable(50, 150, 1)[100], 128);
}

TEST(LevelTables, BrightnessContrastTableHandWorkedCases)
{
  const TLevelTable identity = BrightnessContrastTable(127, 0, 1, 1);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[i], i);

  // Contrast 40: slope tan(85 deg) = 11.430; about median 100, level 101 gives 111.43.
  const double slope = std::tan(85 * M_PI / 180);
  const TLevelTable contrast = BrightnessContrastTable(100, 0, slope, 1);
  EXPECT_EQ(contrast[101], 111);
  EXPECT_EQ(contrast[100], 100);
  EXPECT_EQ(contrast[80], 0);
  EXPECT_EQ(contrast[120], 255);

  const TLevelTable bright = BrightnessContrastTable(127, 128, 1, 1);
  EXPECT_EQ(bright[126], 254);
  EXPECT_EQ(bright[127], 255);
  EXPECT_EQ(bright[0], 128);

  // Gamma 2 on the identity: 128 -> 64.25.
  EXPECT_EQ(BrightnessContrastTable(127, 0, 1, 2)[128], 64);
}

TEST(LevelTables, GammaArrowAndTrackBarMapping)
{
  EXPECT_DOUBLE_EQ(GammaFromArrow(255, 0, 255, 1), 10);
  EXPECT_DOUBLE_EQ(GammaFromArrow(0, 0, 255, 1), 0.1);
  EXPECT_DOUBLE_EQ(GammaFromArrow(75, 50, 100, 1), 1);
  EXPECT_DOUBLE_EQ(GammaFromArrow(300, 0, 255, 1), 10);  // clamped to the white arrow
  EXPECT_DOUBLE_EQ(GammaFromArrow(5, 5, 5, 3), 3);  // no span: gamma kept
  // 127.5 + 1 / 18 * 255 = 141.67; 127.5 - 0.5 * 10 / 18 * 255 = 56.67.
  EXPECT_EQ(GammaArrowPosition(2, 0, 255), 142);
  EXPECT_EQ(GammaArrowPosition(0.5, 0, 255), 57);
  EXPECT_EQ(GammaArrowPosition(1, 0, 255), 128);  // 127.5 to even

  EXPECT_DOUBLE_EQ(GammaFromTrackBar(-90), 0.1);
  EXPECT_DOUBLE_EQ(GammaFromTrackBar(0), 1);
  EXPECT_DOUBLE_EQ(GammaFromTrackBar(90), 10);
}

TEST(LevelTables, MedianGreyAndApplyingKeepAlpha)
{
  Bitmap bitmap(4, 1);
  const uint8_t greys[4] = {10, 20, 30, 40};
  for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, 0, 0x80000000u | greys[x] * 0x010101u);
  EXPECT_EQ(MedianGrey(bitmap), 20);

  // (30 * 200 + 59 * 100 + 11 * 50) div 100 = 124.
  Bitmap colour(1, 1, 0xFFC86432u);
  EXPECT_EQ(MedianGrey(colour), 124);
  EXPECT_EQ(MedianGrey(Bitmap()), 0);

  TLevelTable invert{};
  for (int i = 0; i < 256; ++i) invert[i] = uint8_t(255 - i);
  ApplyLevelTable(&bitmap, invert);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0x80F5F5F5u);
  ApplyLevelTable(nullptr, invert);
}

}  // namespace
