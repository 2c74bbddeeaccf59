/*
 * Checks that the TRawImage filters give the same bitmap as the free functions they are compared
 * with, and that aMS is refilled only when a filter has run.
 */
#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "image/processing/edge_preserving.h"
#include "image/record/raw_image.h"

namespace {

TEST(RawImageFilters, SmoothTheDisplayBitmapAndRebuildTheTexture)
{
  TRawImage image;
  image.RI_bitmap = ColourBitmap(20, 12);
  image.aMS.Clear();
  Bitmap expected = image.RI_bitmap;
  SmartBlurBitmap(&expected);
  image.SmartBlur();
  EXPECT_EQ(image.RI_bitmap, expected);
  EXPECT_GT(image.aMS.Size(), 0);

  // Emptied again, or the data left by SmartBlur would satisfy the size check below.
  image.aMS.Clear();
  expected = image.RI_bitmap;
  EdgePreservingSmoothBitmap(&expected);
  image.EdgePreservingSmoothingRotatingMask();
  EXPECT_EQ(image.RI_bitmap, expected);
  EXPECT_GT(image.aMS.Size(), 0);
  EXPECT_DOUBLE_EQ(image.EstimateNoise(), EstimateBitmapNoise(expected));
}

TEST(RawImageFilters, TooSmallForTheMasksLeavesBitmapAndTexture)
{
  TRawImage image;
  // A width of 5 is too narrow for the masks, however tall the picture.
  image.RI_bitmap = ColourBitmap(5, 100);
  const Bitmap before = image.RI_bitmap;
  image.aMS.Clear();
  image.EdgePreservingSmoothingRotatingMask();
  EXPECT_EQ(image.RI_bitmap, before);
  EXPECT_EQ(image.aMS.Size(), 0);
}

}  // namespace
