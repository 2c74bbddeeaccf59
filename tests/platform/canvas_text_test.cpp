// Text written on a bitmap, checked by its ink against the metrics of the installed
// face that stands for Arial (Liberation Sans: em 2048 units, ascent 1854, descent 434,
// cap height 1409, advances H 1479 and g 1139, read from its font tables).

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/canvas_font.h"
#include "platform/drawing_graphics.h"
#include "support/opaque_colours.h"

namespace {

// Rows and columns holding pixels more than half black (green counts as blank).
struct InkBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

InkBox FindInk(const Bitmap& b)
{
  InkBox box;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (ARGBGetGreen(b.Pixel(x, y)) < 128) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

TCanvasFont Font(double size)
{
  TCanvasFont font;
  font.size = size;
  return font;
}

// 48 points are 64 pixels to the em: the cap height is 44.0 pixels and the baseline
// 57.9 pixels below the top of the cell, so an H written at (10, 5) inks rows 19..62.
TEST(CanvasText, CapitalSitsBelowTheCellTopByAscentLessCapHeight)
{
  Bitmap b(120, 90, kWhite);
  {
    TGPGraphics g(b);
    ASSERT_EQ(g.TextOut(Font(48), 10, 5, "H"), Ok);
  }
  const InkBox ink = FindInk(b);
  ASSERT_FALSE(ink.Empty());
  EXPECT_NEAR(ink.top, 5 + 14, 1);
  EXPECT_NEAR(ink.bottom, 5 + 57, 1);
  // The H's side bearing is small but positive; its stems stay inside the advance (46 px).
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 16);
  EXPECT_LE(ink.right, 10 + 46);
}

// The world transform scales glyphs and position alike: 480 points at a tenth of a pixel
// per unit ink as 48 points do unscaled.
TEST(CanvasText, WorldTransformScalesSizeAndPlace)
{
  Bitmap plain(120, 90, kWhite), scaled(120, 90, kWhite);
  {
    TGPGraphics g(plain);
    g.TextOut(Font(48), 10, 5, "Hg");
  }
  {
    TGPGraphics g(scaled);
    g.SetTransform(TGPMatrix(0.1f, 0, 0, 0.1f, 0, 0));
    g.TextOut(Font(480), 100, 50, "Hg");
  }
  const InkBox a = FindInk(plain), b = FindInk(scaled);
  ASSERT_FALSE(a.Empty());
  EXPECT_NEAR(b.left, a.left, 1);
  EXPECT_NEAR(b.top, a.top, 1);
  EXPECT_NEAR(b.right, a.right, 1);
  EXPECT_NEAR(b.bottom, a.bottom, 1);
}

// 12 points, 16 pixels to the em: the cell of "Hg" is 16 x 2618 / 2048 = 20.5 pixels wide
// and 16 x 2288 / 2048 = 17.9 high.
TEST(CanvasText, BackgroundFillsExactlyTheCellOrNothing)
{
  for (bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "filled" : "transparent");
    Bitmap b(60, 40, kWhite);
    {
      TGPGraphics g(b);
      TCanvasFont font = Font(12);
      font.color = kBlack;
      g.TextOut(font, 20, 10, "Hg", filled ? std::optional<uint32_t>(kGreen) : std::nullopt);
    }
    // Inside the cell but clear of the glyphs: above the H, right of the g's tail.
    for (auto [x, y] : {std::pair{20, 10}, {39, 10}, {20, 26}})
      EXPECT_EQ(b.Pixel(x, y), filled ? kGreen : kWhite) << x << "," << y;
    for (auto [x, y] : {std::pair{19, 10}, {20, 9}, {41, 15}, {25, 28}})
      EXPECT_EQ(b.Pixel(x, y), kWhite) << x << "," << y;
    const InkBox ink = FindInk(b);
    ASSERT_FALSE(ink.Empty());
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 40);
    EXPECT_LE(ink.bottom, 27);
  }
}

// The measured cell is the one TextOut fills: 16 x 2618 / 2048 by 16 x 2288 / 2048
// pixels for "Hg" at 12 points; nothing for empty text or a size that is not positive.
TEST(CanvasText, MeasureTextGivesTheCell)
{
  const TTextCell cell = TGPGraphics::MeasureText(Font(12), "Hg");
  EXPECT_NEAR(cell.width, 16.0 * 2618 / 2048, 0.1);
  EXPECT_NEAR(cell.height, 16.0 * 2288 / 2048, 0.1);
  EXPECT_EQ(TGPGraphics::MeasureText(Font(12), "").width, 0);
  EXPECT_EQ(TGPGraphics::MeasureText(Font(0), "Hg").height, 0);
}

TEST(CanvasText, EmptyTextDrawsNothingAndBadSizeIsRefused)
{
  Bitmap b(30, 20, kWhite);
  TGPGraphics g(b);
  EXPECT_EQ(g.TextOut(Font(12), 2, 2, ""), Ok);
  EXPECT_EQ(g.TextOut(Font(0), 2, 2, "A"), InvalidParameter);
  EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
  EXPECT_TRUE(FindInk(b).Empty());
  Bitmap none;
  TGPGraphics empty(none);
  empty.GetLastStatus();
  EXPECT_EQ(empty.TextOut(Font(12), 0, 0, "A"), InvalidParameter);
}

}  // namespace
