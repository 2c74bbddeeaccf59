#include "print/page_setup.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSetup, WithoutAPrinterTheSheetIsA4At300DotsPerInch)
{
  const TPageMetrics landscape = DefaultPageMetrics(false);
  EXPECT_EQ(landscape.pageWidth, 3508);
  EXPECT_EQ(landscape.pageHeight, 2480);
  EXPECT_EQ(DefaultPageMetrics(true).pageWidth, 2480);
}

// Margins below the unprintable border (118 pixels at 300 per inch) are raised to it;
// a tracing box taller than the page less its margins is cut to fit.
TEST(PageSetup, MarginsRiseToTheUnprintableBorderAndTheBoxFitsThePage)
{
  const TPageMetrics page = DefaultPageMetrics(true);
  TPageMargins m;
  m.top = 0;
  m.bottom = 1;
  m.left = -2;
  m.right = 0.5;
  m.header = 0.1;
  m.footer = 0;
  m.boxWidth = 3;
  m.boxHeight = 12;
  const TPageMargins r = ClampMargins(m, page, true);
  EXPECT_DOUBLE_EQ(r.top, 118.0 / 300);
  EXPECT_DOUBLE_EQ(r.bottom, 1);
  EXPECT_DOUBLE_EQ(r.left, 118.0 / 300);
  EXPECT_DOUBLE_EQ(r.right, 0.5);
  EXPECT_DOUBLE_EQ(r.header, 118.0 / 300);
  EXPECT_DOUBLE_EQ(r.footer, 118.0 / 300);
  EXPECT_DOUBLE_EQ(r.boxWidth, 3);
  EXPECT_DOUBLE_EQ(r.boxHeight, 3508.0 / 300 - (118.0 / 300 + 1));
  EXPECT_DOUBLE_EQ(ClampMargins(m, page, false).boxHeight, 12);
}

// The A4 sheet framed by half an inch (2780 x 3808) in a square box is limited by its
// height and centred across; in a tall narrow box by its width and centred down.
TEST(PageSetup, ThePreviewCentresTheFramedSheet)
{
  const TPageMetrics page = DefaultPageMetrics(true);
  const TPreviewMapping square = PreviewMapping(page, 400, 400);
  EXPECT_DOUBLE_EQ(square.scale, 400.0 / 3808);
  EXPECT_DOUBLE_EQ(square.originX, 664);
  EXPECT_DOUBLE_EQ(square.originY, 150);
  const TPreviewMapping narrow = PreviewMapping(page, 200, 400);
  EXPECT_DOUBLE_EQ(narrow.scale, 200.0 / 2780);
  EXPECT_DOUBLE_EQ(narrow.originX, 150);
  EXPECT_DOUBLE_EQ(narrow.originY, 1026);
}

// One-inch side margins on the A4 sheet: 1880 pixels between them, bars of 627.
TEST(PageSetup, HeaderAndFooterBarsFollowTheirPosition)
{
  const TPageMetrics page = DefaultPageMetrics(true);
  TPageMargins m;
  m.left = m.right = 1;
  const struct {
    int32_t position;
    double from;
  } cases[] = {{0, 300}, {1, 926}, {2, 1553}};
  for (const auto& c : cases) {
    const TBarSpan bar = HeadFootBar(c.position, page, m);
    EXPECT_DOUBLE_EQ(bar.from, c.from) << c.position;
    EXPECT_DOUBLE_EQ(bar.to - bar.from, 627) << c.position;
  }
}

TEST(PageSetup, TracingBoxCornerByPosition)
{
  TPageMargins m;
  m.left = m.right = 0.5;
  m.top = m.bottom = 1;
  m.boxWidth = m.boxHeight = 4;
  const struct {
    int32_t position;
    double left, top;
  } cases[] = {{0, 0.5, 1}, {4, 0.5 + 1.75, 1 + 2.5}, {8, 4.0, 6.0}, {5, 4.0, 3.5}};
  for (const auto& c : cases) {
    const TBoxCorner corner = TracingBoxCorner(c.position, 8.5, 11, m);
    EXPECT_DOUBLE_EQ(corner.left, c.left) << c.position;
    EXPECT_DOUBLE_EQ(corner.top, c.top) << c.position;
  }
}

}  // namespace
