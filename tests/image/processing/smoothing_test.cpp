#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "image/processing/edge_preserving.h"
#include "image/processing/grey_arrays.h"

namespace {

TEST(GreyArrays, IndexOrderAndWeights)
{
  Bitmap b(3, 2);
  b.SetPixel(2, 1, Argb(0, 200, 100, 50));  // (6000 + 5900 + 550) div 100 = 124; float 124.5
  T2DByteArray g;
  BitmapToGrayArray(b, g);
  ASSERT_EQ(g.size(), 3u);
  ASSERT_EQ(g[0].size(), 2u);
  EXPECT_EQ(g[2][1], 124);
  T2DSingleArray f;
  BitmapToGrayFloatArray(b, f, 2.0);
  ASSERT_EQ(f.size(), 2u);
  ASSERT_EQ(f[0].size(), 3u);
  EXPECT_FLOAT_EQ(f[1][2], 249.0f);
}

TEST(GreyArrays, PaddedMarginsMirrorTheEdgeRows)
{
  // Image rows 0 and 1; margins of 2 repeat the edge pixel itself.
  const Bitmap b = GreyBitmap({{1, 2, 3}, {4, 5, 6}});
  T2DByteArray p;
  BitmapToGrayArrayPadded(b, p, 2, 2);
  const T2DByteArray expected = {{5, 4, 4, 5, 6, 6, 5}, {2, 1, 1, 2, 3, 3, 2},
                                 {2, 1, 1, 2, 3, 3, 2}, {5, 4, 4, 5, 6, 6, 5},
                                 {5, 4, 4, 5, 6, 6, 5}, {2, 1, 1, 2, 3, 3, 2}};
  EXPECT_EQ(p, expected);
  EXPECT_THROW(BitmapToGrayArrayPadded(b, p, 4, 1), std::invalid_argument);
}

// Noise around one mask of the nine held at 100: only that mask is uniform, so the centre
// takes exactly 100 when the mask's offset and pattern are right.
TEST(RotatingMask, EachMaskIsChosenWhenItAloneIsUniform)
{
  struct Mask {
    int ox, oy;
    const char* pattern;
  };
  const Mask masks[9] = {{-1, -2, "111111010"}, {0, -2, "011111110"},  {0, -1, "011111011"},
                         {0, 0, "110111011"},   {-1, 0, "010111111"},  {-2, 0, "011111110"},
                         {-2, -1, "110111110"}, {-2, -2, "110111011"}, {-1, -1, "111111111"}};
  std::mt19937 random(7);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    std::vector<std::vector<int>> rows(9, std::vector<int>(9));
    for (auto& row : rows)
      for (int& v : row)
        v = random() % 2 ? static_cast<int>(random() % 60) : 140 + static_cast<int>(random() % 110);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (masks[k].pattern[3 * j + i] == '1')
          rows[4 + masks[k].oy + j][4 + masks[k].ox + i] = 100;
    Bitmap b = GreyBitmap(rows);
    ASSERT_TRUE(EdgePreservingSmoothBitmap(&b));
    EXPECT_EQ(b.Pixel(4, 4), Grey(100));
  }
}

TEST(RotatingMask, KeepsAStepEdgeAndBlackensTheFrame)
{
  std::vector<std::vector<int>> rows(10, std::vector<int>(10, 50));
  for (auto& row : rows)
    for (int x = 5; x < 10; ++x) row[x] = 200;
  Bitmap b = GreyBitmap(rows, 0x40);
  ASSERT_TRUE(EdgePreservingSmoothBitmap(&b));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool frame = x < 2 || y < 2 || x > 7 || y > 7;
      EXPECT_EQ(b.Pixel(x, y), Grey(frame ? 0 : (x < 5 ? 50 : 200), 0x40)) << x << "," << y;
    }
}

TEST(RotatingMask, SmallImagesAndColour)
{
  Bitmap narrow = ColourBitmap(5, 100);
  const Bitmap before = narrow;
  EXPECT_FALSE(EdgePreservingSmoothBitmap(&narrow));
  EXPECT_EQ(narrow, before);
  EXPECT_FALSE(EdgePreservingSmoothBitmap(nullptr));

  Bitmap colour = ColourBitmap(6, 6);
  const Bitmap original = colour;
  ASSERT_TRUE(EdgePreservingSmoothBitmap(&colour));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_TRUE(IsGrey(colour.Pixel(x, y)));
      EXPECT_EQ(Alpha(colour.Pixel(x, y)), Alpha(original.Pixel(x, y)));
      if (x < 2 || x > 3 || y < 2 || y > 3) {
        EXPECT_EQ(Level(colour.Pixel(x, y)), 0u);
      }
    }
}

TEST(Bilateral, CornerUsesOnlyItsNeighboursInside)
{
  // The corner pixel 100 among 110s: skipping itself and everything outside, all weight
  // falls on 110. Replicated or mirrored borders, or the centre itself, would pull it lower.
  T2DByteArray g(11, std::vector<uint8_t>(11, 110));
  g[0][0] = 100;
  BilateralFilterGrayArray(g, 5);
  EXPECT_EQ(g[0][0], 110);
  // A 100-level step survives: the range weight across it is exp(-(100/25.5)^2/2) ~ 5e-4.
  T2DByteArray step(12, std::vector<uint8_t>(12, 50));
  for (int x = 6; x < 12; ++x) step[x].assign(12, 150);
  BilateralFilterGrayArray(step, 5);
  EXPECT_EQ(step[5][6], 50);
  EXPECT_EQ(step[6][6], 150);
}

TEST(Bilateral, SmartBlurTurnsSmallImagesGreyOnly)
{
  Bitmap b = ColourBitmap(10, 30);
  const Bitmap original = b;
  SmartBlurBitmap(&b);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint32_t p = original.Pixel(x, y);
      const uint32_t level =
          (30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF)) / 100;
      EXPECT_EQ(b.Pixel(x, y), (p & 0xFF000000u) | (level * 0x010101u));
    }
}

TEST(NoiseEstimate, HandWorkedAndGaussianNoise)
{
  // One bright pixel in a 3 x 3 image: |r| = 4, so sqrt(pi/2) * 4 / 6.
  EXPECT_NEAR(EstimateBitmapNoise(GreyBitmap({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}})),
              std::sqrt(std::numbers::pi / 2) * 4.0 / 6.0, 1e-12);
  EXPECT_EQ(EstimateBitmapNoise(Bitmap(50, 40, Grey(90))), 0.0);
  EXPECT_EQ(EstimateBitmapNoise(Bitmap(2, 40, Grey(90))), 0.0);
  // Additive Gaussian noise of sigma 8 on a flat grey is estimated within a few percent.
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0.0, 8.0);
  Bitmap b(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      b.SetPixel(x, y, Grey(static_cast<uint32_t>(std::lround(128 + noise(random)))));
  EXPECT_NEAR(EstimateBitmapNoise(b), 8.0, 0.4);
}

}  // namespace
