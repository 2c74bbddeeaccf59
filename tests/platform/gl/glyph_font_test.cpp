#include "platform/gl/glyph_font.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Arial's published metrics (units per em 2048, ascender 1854, descender 434,
// advance of 'H' 1479), which its metric-compatible substitutes share: a cell
// of 64 pixels is an em of 64 * 2048 / 2288 = 57.29 pixels.
TEST(GlyphFont, CellHeightAndAdvancesFollowTheFaceMetrics)
{
  TGlyphFont font("Arial", 64, false, false, false);
  ASSERT_TRUE(font.Valid());
  EXPECT_NEAR(font.Ascent(), 51.86, 1.0);
  TGlyphABC abc;
  ASSERT_TRUE(font.CharABCWidths(U'H', abc));
  EXPECT_NEAR(abc.abcA + int32_t(abc.abcB) + abc.abcC, 41.37, 1.0);
  EXPECT_GT(abc.abcA, 0);
  EXPECT_GT(abc.abcB, 25u);
}

TEST(GlyphFont, BitmapBlackBoxSitsOnTheBaseline)
{
  TGlyphFont font("Arial", 430, false, false, false);
  TGlyphBitmap h;
  ASSERT_TRUE(font.GlyphBitmap(U'H', h));
  // The installed substitute (Liberation Sans) draws 'H' 1409 units of 2048
  // high (Arial itself: 1466), on an em of 430 * 2048 / 2288 pixels.
  EXPECT_GE(h.height, 1409.0 / 2288 * 430 - 3);
  EXPECT_LE(h.height, 1466.0 / 2288 * 430 + 3);
  EXPECT_NEAR(h.originY, h.height, 1);
  EXPECT_EQ(h.levels.size(), size_t(h.width) * h.height);
  // The stems are solid: the middle of the left stem is fully covered.
  EXPECT_EQ(h.levels[size_t(h.height / 2) * h.width + 5], 4);
  EXPECT_EQ(*std::max_element(h.levels.begin(), h.levels.end()), 4);
  TGlyphBitmap space;
  ASSERT_TRUE(font.GlyphBitmap(U' ', space));
  EXPECT_EQ(space.width, 0);
  EXPECT_TRUE(space.levels.empty());
  EXPECT_FALSE(font.GlyphBitmap(U'\uE000', space));
}

}  // namespace
