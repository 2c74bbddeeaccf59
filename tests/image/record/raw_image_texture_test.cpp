// Texture streams, thumbnails and the bitmap reshaping of the image record, and the two
// exports of pixel rectangles for volume slices.

#include <cstring>

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"

namespace {

// Restores the texture size limit a test lowers.
class Texture : public ::testing::Test {
protected:
  void TearDown() override { MaxTextureSize = 4096; }
};

uint32_t Texel(const TRawImage& im, int32_t n, int32_t x, int32_t y)
{
  uint32_t t;
  std::memcpy(&t, im.aMS.Memory() + (size_t(y) * n + x) * 4, 4);
  return t;
}

TEST_F(Texture, LongerSideFillsTheSquareAndTheRestIsClear)
{
  TRawImage im;
  MaxTextureSize = 2;
  // 4 x 2 pixels into a square of 2: 2 x round(2 / 4 x 2) = 2 x 1, each texel the mean
  // of a 2 x 2 block.
  SetGrey(im, {{10, 20, 100, 100}, {30, 40, 100, 200}});
  ASSERT_EQ(im.aMS.Size(), 2 * 2 * 4);
  EXPECT_EQ(Texel(im, 2, 0, 0), BGRA(25, 25, 25));
  EXPECT_EQ(Texel(im, 2, 1, 0), BGRA(125, 125, 125));
  EXPECT_EQ(Texel(im, 2, 0, 1), 0u);
  im.ignoreAlpha = true;
  im.PrepareTexture();
  EXPECT_EQ(Texel(im, 2, 1, 1), BGRA(0, 0, 0));
}

TEST_F(Texture, RowsOfTheImageRoundHalvesToEven)
{
  TRawImage im;
  MaxTextureSize = 4;
  // 8 x 5 into 4: 4 / 8 x 5 = 2.5 rows, which rounds to 2.
  SetSamples(im, 1, 8, 8, 5, std::vector<uint8_t>(40, 90));
  EXPECT_EQ(Texel(im, 4, 3, 1), BGRA(90, 90, 90));
  EXPECT_EQ(Texel(im, 4, 3, 2), 0u);
  // Tall images fill the height: 3 x 8 into 4 gives round(1.5) = 2 columns.
  SetSamples(im, 1, 8, 3, 8, std::vector<uint8_t>(24, 90));
  EXPECT_EQ(Texel(im, 4, 1, 3), BGRA(90, 90, 90));
  EXPECT_EQ(Texel(im, 4, 2, 3), 0u);
}

TEST_F(Texture, LargeBitmapsShrinkToTheTextureLimit)
{
  // 5000 x 3000: a 4096 square with the image in round(4096 / 5000 x 3000) = 2458 rows.
  TRawImage im;
  im.RI_bitmap = Bitmap(5000, 3000, BGRA(60, 70, 80));
  im.PrepareTexture();
  ASSERT_EQ(im.aMS.Size(), int64_t(4096) * 4096 * 4);
  EXPECT_EQ(Texel(im, 4096, 4095, 2457), BGRA(60, 70, 80));
  EXPECT_EQ(Texel(im, 4096, 0, 2458), 0u);
}

TEST_F(Texture, SmallImagesAreCopiedTexelForTexel)
{
  TRawImage im;
  SetSamples<uint8_t>(im, 4, 8, 3, 1, {1, 2, 3, 255, 4, 5, 6, 128, 7, 8, 9, 0});
  ASSERT_EQ(im.aMS.Size(), 3 * 3 * 4);
  EXPECT_EQ(Texel(im, 3, 0, 0), BGRA(1, 2, 3, 255));
  EXPECT_EQ(Texel(im, 3, 1, 0), BGRA(4, 5, 6, 128));
  EXPECT_EQ(Texel(im, 3, 2, 0), 0u);  // fully transparent over clear black
}

TEST_F(Texture, SelectionTextureScalesTheMask)
{
  TRawImage im;
  MaxTextureSize = 2;
  SetGrey(im, {{1, 1, 1, 1}, {1, 1, 1, 1}});
  im.SelectionSelect(0, 0, 0, true, 1);
  im.SelectionSelect(1, 1, 0, true, 1);
  im.SelectionSelect(3, 0, 0, true, 1);
  ASSERT_EQ(im.selMS.Size(), 4);
  // Left block has two of four selected (127.5 -> 128), right block one of four.
  EXPECT_EQ(im.selMS.Bytes(), std::string("\x80\x40\0\0", 4));
  im.ClearSelection();
  EXPECT_EQ(im.selMS.Size(), 0);
  EXPECT_FALSE(im.HasSelection());
}

TEST_F(Texture, DownsampleChangesOnlyTheDisplayBitmap)
{
  TRawImage im;
  SetGrey(im, {{10, 20, 30, 40}, {50, 60, 70, 80}});
  im.Downsample(0.5, 0.5);
  ASSERT_EQ(im.RI_bitmap.Width(), 2);
  ASSERT_EQ(im.RI_bitmap.Height(), 1);
  EXPECT_EQ(im.RI_bitmap.Pixel(0, 0), BGRA(35, 35, 35));
  EXPECT_EQ(im.RI_bitmap.Pixel(1, 0), BGRA(55, 55, 55));
  EXPECT_EQ(im.width, 4);
  EXPECT_EQ(im.clip[1][0], 2);
  im.ImageFromUndo();
  EXPECT_EQ(im.RI_bitmap.Width(), 4);
  im.Downsample(0.1, 0.1);  // would leave no pixel: nothing
  EXPECT_EQ(im.RI_bitmap.Width(), 4);
}

}  // namespace
