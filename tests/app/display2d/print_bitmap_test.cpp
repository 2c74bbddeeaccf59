// Pictures stretched onto paper: every source pixel covers its own block of the target,
// whatever the bitmap's width.

#include "app/display2d/print_bitmap.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

uint32_t ColourOf(int x, int y)
{
  return 0xFF000000u | uint32_t(40 * x) << 16 | uint32_t(90 * y) << 8 | 7u;
}

// A w x 2 bitmap stretched ten times onto a page with a white border of 5: the centre of
// each 10 x 10 block carries its pixel's colour, and the border stays white.
TEST(PrintBitmapAsDIB, StretchesEveryPixelOverItsBlockAtAnyWidth)
{
  for (int w : {1, 3, 5, 6}) {
    SCOPED_TRACE(w);
    Bitmap bitmap;
    bitmap.SetSize(w, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < w; ++x) bitmap.SetPixel(x, y, ColourOf(x, y));
    QImage page(10 * w + 10, 30, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
      QPainter dc(&page);
      PrintBitmapAsDIB(dc, QRectF(5, 5, 10 * w, 20), bitmap);
    }
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < w; ++x)
        EXPECT_EQ(page.pixel(10 + 10 * x, 10 + 10 * y), ColourOf(x, y)) << x << "," << y;
    EXPECT_EQ(page.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(page.width() - 2, 27), qRgb(255, 255, 255));
  }
}

TEST(PrintBitmapAsDIB, AnEmptyBitmapOrTargetPrintsNothing)
{
  QImage page(20, 20, QImage::Format_RGB32);
  page.fill(Qt::white);
  Bitmap dot;
  dot.SetSize(1, 1);
  dot.SetPixel(0, 0, 0xFF000000u);
  {
    QPainter dc(&page);
    PrintBitmapAsDIB(dc, QRectF(0, 0, 20, 20), Bitmap());
    PrintBitmapAsDIB(dc, QRectF(0, 0, 0, 20), dot);
  }
  EXPECT_EQ(page.pixel(10, 10), qRgb(255, 255, 255));
}

}  // namespace
