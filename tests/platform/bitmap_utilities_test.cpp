#include "platform/bitmap_utilities.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

// Pixel (x, y) holds red x, green y and blue 7.
Bitmap Gradient(int width, int height)
{
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y, 0x80000007u | (uint32_t(x) << 16) | (uint32_t(y) << 8));
  return bitmap;
}

TEST(BitmapToPolar, SizeIsHalfTheDiagonalByOneRowPerDegree)
{
  Bitmap bitmap(100, 100, 0xFF000000u);
  BitmapToPolar(&bitmap, 50, 50);
  EXPECT_EQ(bitmap.Width(), 71);  // √20000 / 2 = 70.7
  EXPECT_EQ(bitmap.Height(), 360);
  BitmapToPolar(nullptr, 0, 0);
}

TEST(BitmapToPolar, RowsFollowTheRaysFromTheCentre)
{
  Bitmap bitmap = Gradient(20, 20);
  BitmapToPolar(&bitmap, 10, 10);
  ASSERT_EQ(bitmap.Width(), 14);  // √800 / 2 = 14.1
  // 0°: down the column (y grows); 90°: along the row (x grows); 180°: up.
  EXPECT_EQ(bitmap.Pixel(3, 0), 0xFF0A0D07u);
  EXPECT_EQ(bitmap.Pixel(3, 90), 0xFF0D0A07u);
  EXPECT_EQ(bitmap.Pixel(3, 180), 0xFF0A0707u);
  // Past the edge (x = 10, y = 20 > 19): transparent white.
  EXPECT_EQ(bitmap.Pixel(10, 0), 0x00FFFFFFu);
  EXPECT_EQ(bitmap.Pixel(9, 0), 0xFF0A1307u);
}

TEST(BitmapToPolar, SamplesBetweenPixelsRoundHalvesToEven)
{
  Bitmap bitmap(2, 3, 0);
  bitmap.SetPixel(0, 0, 0x100A0A0Au);
  bitmap.SetPixel(0, 1, 0x200B1515u);
  bitmap.SetPixel(0, 2, 0x300C2020u);
  BitmapToPolar(&bitmap, 0, 0.5);  // the 0° row starts half-way between rows 0 and 1
  // red (10 + 11) / 2 = 10.5 -> 10; green and blue (10 + 21) / 2 = 15.5 -> 16; alpha 255.
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF0A1010u);
  // One further, between rows 1 and 2: red (11 + 12) / 2 = 11.5 -> 12; green and blue
  // (21 + 32) / 2 = 26.5 -> 26.
  EXPECT_EQ(bitmap.Pixel(1, 0), 0xFF0C1A1Au);
}

TEST(BitmapSwapRedBlue, ExchangesTheOuterColourBytes)
{
  Bitmap bitmap(2, 1, 0x80112233u);
  bitmap.SetPixel(1, 0, 0x00FF0000u);
  BitmapSwapRedBlue(&bitmap);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0x80332211u);
  EXPECT_EQ(bitmap.Pixel(1, 0), 0x000000FFu);
  BitmapSwapRedBlue(nullptr);
}

}  // namespace

namespace {

TEST(BitmapSampling, BilinearColourAtAndBetweenPixels)
{
  Bitmap bitmap(3, 2, 0);
  bitmap.SetPixel(0, 0, 0x10203040u);
  bitmap.SetPixel(1, 0, 0x30405060u);
  bitmap.SetPixel(2, 0, 0xFF0000FFu);
  bitmap.SetPixel(0, 1, 0x00000000u);
  bitmap.SetPixel(1, 1, 0x50607080u);
  struct Case {
    double x, y;
    uint32_t colour;
  };
  for (const Case& c : {
           Case{1, 0, 0x30405060u},  // exactly on a pixel
           Case{0.5, 0, 0x20304050u},  // halfway along the row
           Case{0, 0.5, 0x08101820u},  // halfway down to a black pixel
           Case{0.25, 0, 0x18283848u},  // 0x10 * 0.75 + 0x30 * 0.25 = 0x18, ...
           Case{-4, -1, 0x10203040u},  // below 0 counts as 0
           Case{9, 0, 0xFF0000FFu},  // past the last column repeats it
           Case{1e300, NAN, 0xFF0000FFu},
           Case{2, 0.5, 0x80000080u},  // 255 / 2 = 127.5 rounds to the even 128
       })
    EXPECT_EQ(BitmapPixelBilinear(bitmap, c.x, c.y), c.colour) << c.x << " " << c.y;
  EXPECT_EQ(BitmapPixelBilinear(Bitmap(), 0, 0), 0u);
}

TEST(BitmapSampling, MeanLuminanceInsideTheBitmapOnly)
{
  // Red 100, green 50, blue 200: 30 + 29.5 + 22 = 81.5.
  const Bitmap even(5, 5, 0xFF6432C8u);
  struct Case {
    double x, y;
    int r;
    double luminance;
  };
  for (const Case& c : {
           Case{1, 1, 1, 81.5},
           Case{3, 3, 1, 81.5},
           Case{2, 2, 2, 81.5},
           Case{0.5, 1, 1, 0},  // rounds to 0: the window starts at -1
           Case{1.5, 1, 1, 81.5},  // rounds to 2
           Case{3.6, 3, 1, 0},  // rounds to 4: one column past the edge
           Case{2, 2, 3, 0},
           Case{0, 0, 0, 81.5},
       })
    EXPECT_DOUBLE_EQ(BitmapMeanLuminance(even, c.x, c.y, c.r), c.luminance)
        << c.x << " " << c.y << " " << c.r;
  // One white pixel among eight black ones: 255 / 9 on every channel.
  Bitmap spot(3, 3, 0xFF000000u);
  spot.SetPixel(1, 1, 0xFFFFFFFFu);
  EXPECT_NEAR(BitmapMeanLuminance(spot, 1, 1, 1), 255.0 / 9, 1e-12);
}

}  // namespace
