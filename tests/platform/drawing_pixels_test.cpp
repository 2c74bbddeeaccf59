#include <cmath>
#include <filesystem>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "platform/drawing_pen.h"
#include "support/opaque_colours.h"
#include "test_files.h"

namespace {

// Share of black in a grey pixel drawn black on white: 0 white, 1 black.
double Ink(uint32_t pixel)
{
  return (255 - ARGBGetGreen(pixel)) / 255.0;
}

double InkSum(const Bitmap& b)
{
  double sum = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) sum += Ink(b.Pixel(x, y));
  return sum;
}

// Compares with a reviewed picture in tests/data/platform, allowing small differences
// of anti-aliasing; on a difference the picture drawn is saved beside the temp folder.
void ExpectMatchesFixture(const Bitmap& drawn, const std::string& name)
{
  Bitmap expected;
  try {
    expected.LoadFromFile(FixturePath(name));
  } catch (const std::exception&) {}
  int worst = expected.Width() == drawn.Width() && expected.Height() == drawn.Height() ? 0 : 256;
  for (int y = 0; worst < 256 && y < drawn.Height(); ++y)
    for (int x = 0; x < drawn.Width(); ++x)
      for (int shift : {0, 8, 16, 24})
        worst = std::max(worst, std::abs(int((drawn.Pixel(x, y) >> shift) & 0xFF) -
                                         int((expected.Pixel(x, y) >> shift) & 0xFF)));
  if (worst > 3) {
    const std::string actual =
        (std::filesystem::temp_directory_path() / ("actual_" + name)).string();
    drawn.SaveToFile(actual, ImageFileFormat::PNG);
    ADD_FAILURE() << name << " differs by up to " << worst << "; drawn picture saved as " << actual;
  }
}

// Worked by hand: the closed cardinal spline (tension 0.5) through the corners of the
// square [10, 50]^2 has tangents 0.5 (next - previous) at the corners, so between (10, 10)
// and (50, 10) its midpoint is (30, 10) + ((20, -20) - (20, 20)) / 8 = (30, 5).
TEST(TGPGraphics, ClosedCurveBulgesOutOfItsSquareAndNeedsThreePoints)
{
  Bitmap b(60, 60, kWhite);
  {
    TGPGraphics g(b);
    TGPPen pen(kBlack, 1);
    const TGPPointF square[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    EXPECT_EQ(g.DrawClosedCurve(&pen, square, 4), Ok);
    EXPECT_EQ(g.DrawClosedCurve(&pen, square, 2), InvalidParameter);
  }
  EXPECT_GT(Ink(b.Pixel(30, 5)), 0.5);
  EXPECT_GT(Ink(b.Pixel(5, 30)), 0.5);  // and the closing side bulges as well
  EXPECT_GT(Ink(b.Pixel(10, 10)), 0.3);
  EXPECT_EQ(Ink(b.Pixel(30, 10)), 0);
  EXPECT_EQ(Ink(b.Pixel(30, 30)), 0);
}

TEST(TGPGraphics, OnePixelLineAtAWholeCoordinateCoversOneRow)
{
  Bitmap b(20, 5, kWhite);
  {
    TGPGraphics g(b);
    TGPPen pen(kBlack, 1);
    g.DrawLine(&pen, 2, 2, 17, 2);
  }
  for (int x = 3; x <= 16; ++x) {
    EXPECT_EQ(b.Pixel(x, 2), kBlack) << x;
    EXPECT_EQ(b.Pixel(x, 1), kWhite) << x;
    EXPECT_EQ(b.Pixel(x, 3), kWhite) << x;
  }
}

// A pen narrower than a device pixel still draws a whole pixel: a 0.25 wide line, and one
// 1 wide at a page scale of 0.1, cover their row as a 1 pixel line does.
TEST(TGPGraphics, PenNarrowerThanAPixelDrawsOnePixelWide)
{
  for (const auto& [width, scale] : {std::pair{0.25f, 1.0f}, std::pair{1.0f, 0.1f}}) {
    Bitmap b(20, 5, kWhite);
    {
      TGPGraphics g(b);
      g.SetPageScale(scale);
      TGPPen pen(kBlack, width);
      g.DrawLine(&pen, 2 / scale, 2 / scale, 17 / scale, 2 / scale);
    }
    for (int x = 3; x <= 16; ++x) {
      EXPECT_GT(Ink(b.Pixel(x, 2)), 0.95) << width << " " << x;
      EXPECT_EQ(b.Pixel(x, 1), kWhite) << width << " " << x;
    }
  }
}

TEST(TGPGraphics, StippleDashesHaveTheirLengthsInPixels)
{
  // 0xFF00 with factor 1: dashes 8 on, 8 off; with a pen 1 wide that is 8 pixels each.
  Bitmap b(66, 5, kWhite);
  {
    TGPGraphics g(b);
    TGPPen pen(kBlack, 1);
    pen.SetDashPattern(1.0f, 0xFF00);
    g.DrawLine(&pen, 0.5f, 2, 64.5f, 2);
  }
  double total = 0;
  for (int x = 0; x < 66; ++x) total += Ink(b.Pixel(x, 2));
  EXPECT_NEAR(total, 32.0, 0.05);  // four dashes of 8
  for (int dash = 0; dash < 4; ++dash) {
    EXPECT_EQ(b.Pixel(16 * dash + 4, 2), kBlack) << dash;
    EXPECT_EQ(b.Pixel(16 * dash + 12, 2), kWhite) << dash;
  }

  // A single run (0x00FF) is a cycle of dash and gap of the same length; the dash unit
  // is the pen width, so a pen 2 wide with factor 1.5 draws dashes of 24 pixels.
  Bitmap wide(100, 6, kWhite);
  {
    TGPGraphics g(wide);
    TGPPen pen(kBlack, 2);
    pen.SetDashPattern(1.5f, 0x00FF);
    g.DrawLine(&pen, 0.5f, 2.5f, 96.5f, 2.5f);
  }
  EXPECT_NEAR(InkSum(wide), 2 * 48.0, 0.1);
  EXPECT_EQ(wide.Pixel(12, 2), kBlack);
  EXPECT_EQ(wide.Pixel(36, 2), kWhite);
  EXPECT_EQ(wide.Pixel(60, 3), kBlack);
}

TEST(TGPGraphics, AntiAliasedDiscCoversItsArea)
{
  Bitmap b(40, 40, kWhite);
  {
    TGPGraphics g(b);
    TGPSolidBrush brush(kBlack);
    g.FillEllipse(&brush, 9.3f, 8.6f, 21, 21);
  }
  // Within 1 percent: curves are flattened into short chords before filling.
  EXPECT_NEAR(InkSum(b), std::numbers::pi * 10.5 * 10.5, 0.01 * 346.4);
  // Anti-aliased: the rim holds partly covered pixels.
  int partial = 0;
  for (int x = 0; x < 40; ++x) partial += Ink(b.Pixel(x, 19)) > 0.05 && Ink(b.Pixel(x, 19)) < 0.95;
  EXPECT_GE(partial, 1);
}

TEST(TGPGraphics, PageUnitsScaleToPixelsAt96PerInch)
{
  Bitmap b(50, 4, kWhite);
  {
    TGPGraphics g(b);
    g.SetPageUnit(UnitMillimeter);
    g.SetPageScale(0.5f);
    TGPSolidBrush brush(kBlack);
    const TGPPointF box[4] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};  // 10 mm
    g.FillPolygon(&brush, box, 4);
  }
  double row = 0;
  for (int x = 0; x < 50; ++x) row += Ink(b.Pixel(x, 1));
  EXPECT_NEAR(row, 10 * 96 / 25.4, 0.02);
}

TEST(TGPGraphics, PieAnglesRunClockwiseToTheRayFromTheCentre)
{
  // An ellipse 40 x 20 centred at (30, 20); the pie from 0 to 45 degrees ends on the
  // ray at 45 degrees, not at the parametric angle 45 (which would be the ray at 26.6).
  Bitmap b(60, 40, kWhite);
  {
    TGPGraphics g(b);
    TGPSolidBrush brush(kBlack);
    g.FillPie(&brush, 10, 10, 40, 20, 0, 45);
  }
  EXPECT_EQ(b.Pixel(30 + 6, 20 + 5), kBlack);  // ray at 40 degrees, below right
  EXPECT_EQ(b.Pixel(30 + 4, 20 + 6), kWhite);  // ray at 56 degrees
  EXPECT_EQ(b.Pixel(30 + 10, 20 - 2), kWhite);  // above the +x axis
}

TEST(TGPGraphics, HatchesStayOnTheDeviceGrid)
{
  // Whatever the transform, pixel (x, y) takes the pattern's bit (x mod 8, y mod 8).
  for (int style = 0; style < HatchStyleTotal; ++style) {
    Bitmap b(16, 16, kWhite);
    {
      TGPGraphics g(b);
      g.SetSmoothingMode(SmoothingModeNone);
      g.SetTransform(TGPMatrix(2, 0, 0, 2, 3.3f, -2.6f));
      TGPHatchBrush brush(HatchStyle(style), kBlack, 0xFFC0C0C0u);
      g.FillEllipse(&brush, -10, -10, 40, 40);
    }
    int mismatches = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        bool fore = HatchPatternRow(HatchStyle(style), y % 8) & (0x80 >> (x % 8));
        mismatches += b.Pixel(x, y) != (fore ? kBlack : 0xFFC0C0C0u);
      }
    EXPECT_EQ(mismatches, 0) << "style " << style;
  }
}

TEST(TGPGraphics, PercentHatchesHaveTheirShareOfForePixels)
{
  const int percents[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
  for (int i = 0; i < 12; ++i) {
    int on = 0;
    for (int y = 0; y < 8; ++y)
      on += std::popcount(unsigned(HatchPatternRow(HatchStyle(HatchStyle05Percent + i), y)));
    EXPECT_NEAR(on / 64.0, percents[i] / 100.0, 0.02) << percents[i];
  }
  // 50 percent is the one-pixel checkerboard.
  for (int y = 0; y < 8; ++y)
    EXPECT_EQ(HatchPatternRow(HatchStyle50Percent, y), y % 2 ? 0x55 : 0xAA);
}

// Reviewed pictures: dash styles and stipples at two widths; every hatch style;
// anti-aliased curves, arcs, pies and joins.
TEST(TGPGraphics, PicturesMatchTheReviewedFixtures)
{
  Bitmap dashes(120, 150, kWhite);
  {
    TGPGraphics g(dashes);
    float y = 5;
    for (float width : {1.0f, 3.0f}) {
      for (int style = DashStyleSolid; style < DashStyleCustom; ++style, y += 8) {
        TGPPen pen(kBlack, width);
        pen.SetDashStyle(DashStyle(style));
        g.DrawLine(&pen, 5, y, 115, y);
      }
      for (uint16_t stipple : {0xFF00, 0x0F0F, 0xAAAA, 0xF0F6}) {
        TGPPen pen(0xFF0000C0u, width);
        pen.SetDashPattern(2.0f, stipple);
        g.DrawLine(&pen, 5, y, 115, y);
        y += 8;
      }
    }
  }
  ExpectMatchesFixture(dashes, "drawing_dashes.png");

  Bitmap hatches(9 * 20, 6 * 20, kWhite);
  {
    TGPGraphics g(hatches);
    for (int style = 0; style < HatchStyleTotal; ++style) {
      TGPHatchBrush brush(HatchStyle(style), 0xFF202080u, 0xFFF0F0D0u);
      const float x = float(style % 9 * 20 + 2), y = float(style / 9 * 20 + 2);
      const TGPPointF box[4] = {{x, y}, {x + 16, y}, {x + 16, y + 16}, {x, y + 16}};
      g.FillPolygon(&brush, box, 4);
    }
  }
  ExpectMatchesFixture(hatches, "drawing_hatches.png");

  Bitmap shapes(120, 80, kWhite);
  {
    TGPGraphics g(shapes);
    TGPSolidBrush fill(0x8000A000u);
    TGPPen pen(kBlack, 2.5f);
    g.FillEllipse(&fill, 5, 5, 50, 30);
    g.DrawEllipse(&pen, 5, 5, 50, 30);
    g.DrawPie(&pen, 60, 5, 50, 30, -30, 240);
    const TGPPointF wave[5] = {{5, 60}, {20, 45}, {35, 70}, {50, 45}, {60, 60}};
    g.DrawCurve(&pen, wave, 5);
    TGPPen joins(0xFFC00000u, 5);
    joins.SetLineJoin(LineJoinRound);
    const TGPPointF zig[4] = {{70, 70}, {80, 45}, {95, 70}, {110, 45}};
    g.DrawPolygon(&joins, zig, 4);
    TGPGraphicsPath path(FillModeWinding);
    path.AddArc(65, 40, 20, 20, 180, 180);
    path.AddLine(85, 50, 85, 75);
    path.CloseFigure();
    TGPHatchBrush hatch(HatchStyleDiagonalCross, 0xFF0000FFu, 0x00000000u);
    g.FillPath(&hatch, &path);
  }
  ExpectMatchesFixture(shapes, "drawing_shapes.png");
}

}  // namespace
