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

TEST_F(Texture, ThumbnailOverWhiteOrClear)
{
  TRawImage im;
  SetSamples<uint8_t>(im, 4, 8, 2, 1, {0, 0, 200, 255, 0, 0, 0, 0});
  Bitmap thumb;
  im.DrawTextureOnCanvas(1, 1, &thumb);
  // Half red, half clear: red 200 at alpha 128 (127.5 to even) over white gives
  // 200 x 128/255 + 255 x 127/255 = 227.4 red and 127 green and blue.
  ASSERT_EQ(thumb.Width(), 1);
  EXPECT_EQ(thumb.Pixel(0, 0), BGRA(127, 127, 227));
  im.ignoreAlpha = true;
  im.DrawTextureOnCanvas(1, 1, &thumb);
  EXPECT_EQ(thumb.Pixel(0, 0), BGRA(0, 0, 200, 128));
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

TEST_F(Texture, TextureToStreamOfACropRectangle)
{
  TRawImage im;
  // First row 0, last column 3, last row 1, first column 1: the rectangle counts
  // 3 - 1 = 2 columns and 1 - 0 = 1 row.
  SetGrey(im, {{0, 100, 50, 9}, {7, 7, 7, 7}});
  MemoryStream out;
  const int32_t crop[] = {0, 3, 1, 1};
  im.TextureToStream(out, crop, 2);
  // cw = 2, ch = 1: the rectangle fills 2 x 1 of the 2 x 2 square, the rest black.
  ASSERT_EQ(out.Size(), 2 * 2 * 3);
  EXPECT_EQ(out.Bytes(), std::string("\x64\x64\x64\x32\x32\x32\0\0\0\0\0\0", 12));
  const int32_t shortRect[] = {0, 1, 1};
  EXPECT_THROW(im.TextureToStream(out, shortRect, 2), std::out_of_range);
}

TEST_F(Texture, VolumeStreamWritesTheCropRectangle)
{
  TRawImage im;
  std::vector<uint16_t> samples(60 * 30);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(i);
  SetSamples(im, 1, 16, 60, 30, samples);
  MemoryStream out;
  const int32_t crop[] = {10, 59, 29, 20};
  im.DrawToVolStream(out, crop);
  ASSERT_EQ(out.Size(), 40 * 20 * 2);
  uint16_t first, last;
  std::memcpy(&first, out.Memory(), 2);
  std::memcpy(&last, out.Memory() + out.Size() - 2, 2);
  EXPECT_EQ(first, 10 * 60 + 20);
  EXPECT_EQ(last, 29 * 60 + 59);
}

TEST_F(Texture, VolumeStreamKeepsWideSamplesAndTakesGreenOfColour)
{
  TRawImage im;
  SetSamples<int32_t>(im, 1, 32, 2, 1, {-5, 1 << 20});
  MemoryStream out;
  const int32_t all[] = {0, 1, 0, 0};
  im.DrawToVolStream(out, all);
  int32_t v[2];
  ASSERT_EQ(out.Size(), 8);
  std::memcpy(v, out.Memory(), 8);
  EXPECT_EQ(v[0], -5);
  EXPECT_EQ(v[1], 1 << 20);

  SetSamples<uint8_t>(im, 3, 8, 2, 1, {1, 2, 3, 4, 5, 6});
  out.Clear();
  im.DrawToVolStream(out, all);
  EXPECT_EQ(out.Bytes(), std::string("\x02\x05", 2));
}

}  // namespace
