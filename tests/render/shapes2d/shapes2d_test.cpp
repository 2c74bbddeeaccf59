#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/plain_drawing.h"
#include "render/shapes2d/ruler_double_arrow.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A white picture drawn one logical unit per pixel, with one drawing unit per logical unit.
class Shapes2D : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedScale = CanvasUnitScale;
    savedExtra = RulerMagnifyExtra;
    CanvasUnitScale = 1;
    canvas.graphics = &graphics;
    canvas.bitmap = &bitmap;
  }
  void TearDown() override
  {
    CanvasUnitScale = savedScale;
    RulerMagnifyExtra = savedExtra;
  }
  bool Painted(int x, int y) const { return bitmap.Pixel(x, y) != kWhite; }

  Bitmap bitmap{120, 120, kWhite};
  TGPGraphics graphics{bitmap};
  TShapeCanvas canvas;
  int32_t savedScale = 10;
  int32_t savedExtra = 0;
};

TEST_F(Shapes2D, SquareMarkerFillsWithBrushAndOutlinesWithPen)
{
  TMarker m;
  m.origin = {20, 20};
  m.size = 4;
  m.brush = {0x0000FF, false};  // red in 0x00BBGGRR
  m.pen.color = 0x008000;
  m.Draw(canvas);
  EXPECT_EQ(bitmap.Pixel(20, 20), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixel(20, 24), 0xFF008000u);
  EXPECT_EQ(bitmap.Pixel(24, 20), 0xFF008000u);
  EXPECT_FALSE(Painted(20, 27));
  EXPECT_FALSE(Painted(27, 20));
}

// 24 points, 32 pixels to the em: the cell above the capital's top (7 pixels down) takes
// the brush colour, the glyph the canvas font's colour.
TEST_F(Shapes2D, TextTakesTheCanvasFontAndFillsItsCellWithAnOpaqueBrush)
{
  canvas.font.size = 24;
  canvas.font.color = 0xFF0000FFu;
  PlainTextOut(canvas, TShapeBrush{0x0000FF, false}, {10, 10}, "W");
  EXPECT_EQ(bitmap.Pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(bitmap.Pixel(30, 14), 0xFFFF0000u);
  EXPECT_FALSE(Painted(9, 10));
  EXPECT_FALSE(Painted(10, 9));
  int glyphPixels = 0;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 50; ++x) glyphPixels += bitmap.Pixel(x, y) == 0xFF0000FFu;
  EXPECT_GT(glyphPixels, 20);
}

TEST_F(Shapes2D, SmallMarkerKeepsAtLeastOneUnitAndNoneDrawsNothing)
{
  TMarker cross;
  cross.SetShapeType(oglmCross);
  cross.origin = {30, 30};
  cross.size = 0.3;
  cross.Draw(canvas);
  EXPECT_TRUE(Painted(30, 31));
  EXPECT_TRUE(Painted(31, 30));
  EXPECT_FALSE(Painted(30, 33));

  const Bitmap before = bitmap;
  TMarker none;
  none.SetShapeType(oglmNone);
  none.origin = {60, 60};
  none.brush.clear = false;
  none.Draw(canvas);
  EXPECT_EQ(bitmap, before);
}

TEST_F(Shapes2D, TriangleApexPointsUpAndInvertedDown)
{
  TMarker up;
  up.SetShapeType(oglmTriangle);
  up.origin = {30, 30};
  up.size = 10;
  up.brush = {0x0000FF, false};
  up.Draw(canvas);
  EXPECT_TRUE(Painted(30, 22));  // near the apex at y - 10
  EXPECT_FALSE(Painted(30, 38));  // below the base at y + 5
  TMarker down = up;
  down.SetShapeType(oglmInvTriangle);
  down.origin = {80, 30};
  down.Draw(canvas);
  EXPECT_TRUE(Painted(80, 38));
  EXPECT_FALSE(Painted(80, 22));
}

TEST_F(Shapes2D, MarkerHitTestIsRoundForCirclesAndNoneSquareOtherwise)
{
  struct Case {
    TOGLMarkerType shape;
    double x, y;
    bool inside;
  } cases[] = {
      {oglmSquare, 13, 13, true},  // corner of the square, boundary included
      {oglmSquare, 13.01, 10, false},  {oglmCircle, 12.9, 10, true},
      {oglmCircle, 12.2, 12.2, false},  // inside the square, outside the circle
      {oglmNone, 10, 13, true},        {oglmNone, 12.2, 12.2, false},
      {oglmDiamond, 12.9, 12.9, true},
  };
  for (const Case& c : cases) {
    TMarker m;
    m.SetShapeType(c.shape);
    m.origin = {10, 10};
    m.size = 3;
    EXPECT_EQ(m.Contains(c.x, c.y, canvas), c.inside) << int(c.shape) << " " << c.x << "," << c.y;
  }
  TMarker m;
  double w = 0, h = 0;
  m.MarkerSize(w, h, canvas);
  EXPECT_EQ(w, 2 * m.size);
  EXPECT_EQ(h, 2 * m.size);
}

TEST_F(Shapes2D, ImageMarkerBlendsPictureByAlpha)
{
  ImageListMarkers.assign(1, Bitmap(4, 4, 0x800000FFu));  // half-transparent blue
  TMarker m;
  m.SetShapeType(oglmImage);
  m.origin = {50, 50};
  m.Draw(canvas);
  const uint32_t p = bitmap.Pixel(49, 49);
  EXPECT_EQ((p >> 16) & 0xFF, 0x7Fu);  // red halved by the blend
  EXPECT_EQ(p & 0xFF, 0xFFu);
  EXPECT_FALSE(Painted(53, 53));
  ImageListMarkers.clear();
}

TEST_F(Shapes2D, ArrowHeadIsOneFifthLongAndNotched)
{
  TArrow a;
  a.origin = {10, 30};
  a.corner = {60, 30};
  a.grInfo.penColor = 0xFF0000FFu;
  a.grInfo.penWidth = 1;
  a.Draw(canvas);
  EXPECT_TRUE(Painted(57, 29));  // inside the head
  EXPECT_TRUE(Painted(57, 31));
  EXPECT_FALSE(Painted(52, 29));  // in the notch behind the head
  EXPECT_FALSE(Painted(45, 28));  // before the head, beside the shaft
  EXPECT_TRUE(Painted(30, 30));  // shaft
}

TEST_F(Shapes2D, RulerTicksEveryMillimetreLongerAtFiveAndTen)
{
  TRulerDoubleArrow r;
  r.origin = {5, 60};
  r.corner = {105, 60};
  r.ticks = true;
  r.grInfo.penColor = 0xFF000000u;
  r.grInfo.penWidth = 1;
  r.Draw(canvas);
  // Spacing 10 units (one millimetre); half-lengths 10, 20 at 5 mm, 30 at 0 and 10 mm.
  EXPECT_TRUE(Painted(15, 52));
  EXPECT_FALSE(Painted(15, 45));
  EXPECT_TRUE(Painted(55, 45));
  EXPECT_FALSE(Painted(55, 35));
  EXPECT_TRUE(Painted(105, 35));
  EXPECT_FALSE(Painted(20, 52));
}

TEST_F(Shapes2D, MagnifiedRulerSpreadsTicksOverLengthPlusExtra)
{
  RulerMagnifyExtra = 2;  // 10 mm + 2 shown over 100 units: spacing 100 / 12
  TRulerDoubleArrow r;
  r.origin = {5, 60};
  r.corner = {105, 60};
  r.ticks = true;
  r.magnify = true;
  r.grInfo.penColor = 0xFF000000u;
  r.grInfo.penWidth = 1;
  r.Draw(canvas);
  EXPECT_TRUE(Painted(47, 45));  // fifth tick at 5 + 41.67, half-length 20
  EXPECT_FALSE(Painted(55, 45));  // no long tick where the plain ruler has it
}

TEST_F(Shapes2D, CoincidentRulerPointsCollapseOntoThePoint)
{
  TRulerDoubleArrow r;
  r.origin = r.corner = {40, 40};
  r.ticks = true;
  r.grInfo.penColor = 0xFF000000u;
  r.grInfo.penWidth = 1;
  r.Draw(canvas);
  for (int y = 30; y <= 50; y += 5)
    for (int x = 30; x <= 50; x += 5)
      if (x != 40 || y != 40) {
        EXPECT_FALSE(Painted(x, y)) << x << "," << y;
      }
}

}  // namespace
