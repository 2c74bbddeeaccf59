// Area-averaging resampling on hand-worked cases: fractional coverage, alpha weighting
// and rectangles inside a larger picture.

#include "image/record/bitmap_resample.h"

#include <gtest/gtest.h>

namespace {

using ByteRow = std::vector<uint8_t>;

TEST(ResampleArea, FractionalCoverageInBothDirections)
{
  // 3 x 3 to 2 x 2: each target cell covers 1.5 source cells. Rows reduce to
  // (0 + 30 / 2) / 1.5 = 10 and (30 / 2 + 90) / 1.5 = 70; the last row stays 60.
  const ByteRow src = {0, 30, 90, 0, 30, 90, 60, 60, 60};
  // Second target row: (10 / 2 + 60) / 1.5 = 43.3 and (70 / 2 + 60) / 1.5 = 63.3.
  EXPECT_EQ(ResampleArea(src.data(), 3, 1, {0, 0, 3, 3}, 2, 2, false), (ByteRow{10, 70, 43, 63}));
  // Enlarging repeats pixels.
  EXPECT_EQ(ResampleArea(src.data(), 3, 1, {1, 0, 2, 1}, 4, 1, false), (ByteRow{30, 30, 90, 90}));
}

TEST(ResampleArea, RectangleOfALargerPicture)
{
  const ByteRow src = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 4 x 3, stride 4
  EXPECT_EQ(ResampleArea(src.data(), 4, 1, {1, 1, 2, 2}, 2, 2, false), (ByteRow{6, 7, 10, 11}));
  EXPECT_EQ(ResampleArea(src.data(), 4, 1, {1, 1, 2, 2}, 1, 1, false), (ByteRow{8}));  // 8.5 -> 8
  EXPECT_TRUE(ResampleArea(src.data(), 4, 1, {0, 0, 0, 2}, 1, 1, false).empty());
}

TEST(ResampleArea, ColoursWeightedByAlpha)
{
  // A clear pixel does not darken its neighbour; alpha itself is averaged plainly.
  const ByteRow halfClear = {0, 0, 100, 255, 0, 0, 0, 0};
  EXPECT_EQ(ResampleArea(halfClear.data(), 8, 4, {0, 0, 2, 1}, 1, 1, true),
            (ByteRow{0, 0, 100, 128}));
  EXPECT_EQ(ResampleArea(halfClear.data(), 8, 4, {0, 0, 2, 1}, 1, 1, false),
            (ByteRow{0, 0, 50, 128}));
  // (100 x 255 + 200 x 85) / 340 = 125.
  const ByteRow mixed = {0, 0, 100, 255, 0, 0, 200, 85};
  EXPECT_EQ(ResampleArea(mixed.data(), 8, 4, {0, 0, 2, 1}, 1, 1, true), (ByteRow{0, 0, 125, 170}));
  const ByteRow clear = {9, 9, 9, 0};
  EXPECT_EQ(ResampleArea(clear.data(), 4, 4, {0, 0, 1, 1}, 2, 1, true), (ByteRow(8, 0)));
}

}  // namespace
