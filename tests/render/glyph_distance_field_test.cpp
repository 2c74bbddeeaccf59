#include "render/glyph_distance_field.h"

#include <gtest/gtest.h>

namespace {

constexpr float kAxis = 0.9619f;

// A solid 100 x 100 pixel square whose top lies on the cell top, so it fills
// work rows and columns 41..140 (41 = the margin).
TGlyphBitmap SolidSquare()
{
  TGlyphBitmap b;
  b.width = b.height = 100;
  b.originY = 300;
  b.levels.assign(100 * 100, 4);
  return b;
}

TEST(GlyphDistanceField, SquareDistancesInTexels)
{
  int32_t tw = 0;
  const std::vector<float> f = GlyphDistanceField(SolidSquare(), 300, tw);
  EXPECT_EQ(tw, 23);  // ceil((82 + 100) * 64 / 512)
  ASSERT_EQ(f.size(), size_t(64 * tw));
  auto at = [&](int r, int c) { return f[size_t(r) * tw + c]; };
  // Texel (8, 8) samples work pixel (68, 68): 27 axis steps from the edge rows and columns.
  EXPECT_NEAR(at(8, 8), 27 * kAxis / 8, 1e-4);
  // Texel (1, 8) samples (12, 68): 29 rows above the top edge.
  EXPECT_NEAR(at(1, 8), -29 * kAxis / 8, 1e-4);
  // Texel (8, 5) samples column 44, three columns inside the left edge at 41.
  EXPECT_NEAR(at(8, 5), 3 * kAxis / 8, 1e-4);
  // Column 0 lies outside both passes and keeps the far value.
  EXPECT_FLOAT_EQ(at(8, 0), -125.0f);
  // Diagonal neighbours count 1.3604: work (36, 36) is 5 rows and columns
  // off the corner pixel (41, 41), giving 5 diagonal steps.
  EXPECT_NEAR(at(4, 4), -5 * 1.3604f / 8, 1e-4);
}

// A glyph as tall as the cell (bar or bracket) leaves exactly the margin above and below
// it: the first and last texel rows sample the outermost work rows 0 and 511, which lie
// 41 axis steps from its top and bottom edges.
TEST(GlyphDistanceField, FullHeightGlyphReachesTheOuterMarginRows)
{
  TGlyphBitmap b;
  b.width = 100;
  b.height = 430;
  b.originY = 430;
  b.levels.assign(size_t(b.width) * b.height, 4);
  int32_t tw = 0;
  const std::vector<float> f = GlyphDistanceField(b, 430, tw);
  ASSERT_EQ(tw, 23);
  for (int c : {8, 12, 16}) {
    EXPECT_NEAR(f[size_t(c)], -41 * kAxis / 8, 1e-4) << c;
    EXPECT_NEAR(f[size_t(63) * tw + c], -41 * kAxis / 8, 1e-4) << c;
  }
}

TEST(GlyphDistanceField, CoverageAboveHalfCountsAsInside)
{
  TGlyphBitmap b = SolidSquare();
  for (size_t i = 0; i < b.levels.size(); ++i) b.levels[i] = 2;  // half coverage: outside
  int32_t tw = 0;
  const std::vector<float> f = GlyphDistanceField(b, 300, tw);
  for (float v : f) EXPECT_LT(v, 0.0f);
}

TEST(GlyphDistanceField, EmptyGlyphIsFarOutsideEverywhere)
{
  int32_t tw = 0;
  const std::vector<float> f = GlyphDistanceField(TGlyphBitmap{}, 300, tw);
  EXPECT_EQ(tw, 11);  // the two margins alone: ceil(82 * 64 / 512)
  for (float v : f) EXPECT_EQ(v, -1000.0f);
}

}  // namespace
