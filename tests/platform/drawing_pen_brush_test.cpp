/*
 * Drives pens, brushes and a graphics object mostly through refused input, and checks the status
 * each call returns as well as the one it leaves behind. The objects share one protocol: a failure
 * is stored, later successes do not erase it, and GetLastStatus hands it over and resets it to Ok.
 * The order of calls therefore matters, since an extra read would change what the next one sees.
 * Dash patterns are compared as the run lengths the pen reports.
 */
#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "platform/drawing_pen.h"

namespace {

struct StippleCase {
  float factor;
  uint16_t pattern;
  std::vector<float> dashes;
};

TEST(TGPPen, StipplePatternsBecomeDashRuns)
{
  // Each run of equal bits becomes one length times the factor, but zeros above the highest set
  // bit give no entry. So 0x8001 has runs 1, 14 and 1, which times 3 are 3, 42, 3, while 0x00F0
  // loses its upper eight zeros and keeps two runs of 4. With no bit set, the single entry is the
  // factor itself.
  const StippleCase cases[] = {
      {2, 0x0000, {2}},
      {1, 0xF0F0, {4, 4, 4, 4}},
      {1, 0x00F0, {4, 4}},
      {1, 0xFF00, {8, 8}},
      {1, 0x0F0F, {4, 4, 4}},
      {1, 0x00FF, {8}},
      {0.5f, 0xAAAA, std::vector<float>(16, 0.5f)},
      {3, 0x8001, {3, 42, 3}},
  };
  for (const StippleCase& c : cases) {
    TGPPen pen(0xFF000000u, 1);
    EXPECT_EQ(pen.SetDashPattern(c.factor, c.pattern), Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    // Exact comparison of floats works because 0.5 and the small whole numbers are represented
    // exactly.
    EXPECT_EQ(pen.DashArray(), c.dashes) << std::hex << c.pattern;
  }
}

// The named dash styles agree with the 16-bit patterns the 3D styled lines use for
// them: 14 (1110), 2 (10), 58 (111010) and 234 (11101010).
TEST(TGPPen, NamedDashStylesMatchTheirStipplePatterns)
{
  const std::pair<DashStyle, uint16_t> styles[] = {
      {DashStyleDash, 14}, {DashStyleDot, 2}, {DashStyleDashDot, 58}, {DashStyleDashDotDot, 234}};
  for (auto [style, pattern] : styles) {
    TGPPen named(0xFF000000u, 1), stippled(0xFF000000u, 1);
    named.SetDashStyle(style);
    stippled.SetDashPattern(1.0f, pattern);
    EXPECT_EQ(named.DashArray(), stippled.DashArray()) << int(style);
  }
  TGPPen solid(0xFF000000u, 1);
  EXPECT_TRUE(solid.DashArray().empty());
}

TEST(TGPPen, FailuresAreReportedOnceThroughTheLastStatus)
{
  TGPPen pen(0xFF000000u, 2);
  // One zero length is enough to refuse the whole array.
  const float bad[] = {2, 0};
  EXPECT_EQ(pen.SetDashPattern(bad, 2), InvalidParameter);
  EXPECT_EQ(pen.SetDashPattern(nullptr, 3), InvalidParameter);
  EXPECT_EQ(pen.GetDashStyle(), DashStyleSolid);  // unchanged
  EXPECT_EQ(pen.SetColor(0xFF00FF00u), Ok);  // success keeps the failure
  EXPECT_EQ(pen.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(pen.GetLastStatus(), Ok);
  EXPECT_EQ(pen.SetDashStyle(DashStyle(6)), InvalidParameter);
  EXPECT_EQ(pen.SetLineJoin(LineJoin(9)), InvalidParameter);
  EXPECT_EQ(pen.SetStartCap(LineCapRound), Ok);
  EXPECT_EQ(pen.SetEndCap(0x14), NotImplemented);  // arrow anchors are not drawn
}

TEST(TGPBrush, KindsClonesAndStatuses)
{
  TGPBrush none;
  EXPECT_EQ(none.GetType(), 255);
  EXPECT_EQ(none.GetLastStatus(), NotImplemented);
  EXPECT_EQ(none.GetLastStatus(), Ok);

  TGPSolidBrush solid(0x80112233u);
  EXPECT_EQ(solid.GetType(), BrushTypeSolidColor);
  uint32_t color = 0;
  EXPECT_EQ(solid.GetColor(color), Ok);
  EXPECT_EQ(color, 0x80112233u);
  auto copy = solid.Clone();
  EXPECT_EQ(copy->GetType(), BrushTypeSolidColor);
  EXPECT_EQ(copy->ForeColor(), 0x80112233u);

  TGPSolidBrush empty;
  // A marker value, to show that a failed GetColor leaves its output argument alone.
  color = 7;
  EXPECT_EQ(empty.GetColor(color), InvalidParameter);
  EXPECT_EQ(color, 7u);
  // The failure from GetColor must still be unread here, or the clone would have only Ok to carry.
  auto emptyCopy = empty.Clone();
  EXPECT_EQ(emptyCopy->GetType(), 255);
  EXPECT_EQ(emptyCopy->GetLastStatus(), InvalidParameter);  // the copy carries the last result

  TGPHatchBrush hatch(HatchStyleCross, 0xFF000000u, 0xFFFFFFFFu);
  EXPECT_EQ(hatch.GetType(), BrushTypeHatchFill);
  // HatchStyleTotal counts the styles, so it lies one past the last valid one.
  TGPHatchBrush badHatch(HatchStyleTotal, 0xFF000000u, 0xFFFFFFFFu);
  EXPECT_EQ(badHatch.GetType(), 255);
  EXPECT_EQ(badHatch.GetLastStatus(), InvalidParameter);
}

TEST(TGPGraphics, MissingObjectsAndBadArgumentsGiveInvalidParameter)
{
  Bitmap bitmap(8, 8, 0xFFFFFFFFu);
  const Bitmap untouched = bitmap;
  {
    // The inner scope destroys g before the bitmap is compared, so its destruction must not alter
    // pixels either.
    TGPGraphics g(bitmap);
    EXPECT_EQ(g.GetSmoothingMode(), SmoothingModeAntiAlias);
    TGPPen pen(0xFF000000u, 1);
    TGPGraphicsPath path;
    path.AddLine(0, 0, 7, 7);
    const TGPPointF one[1] = {{1, 1}};
    // Not null, yet refused by FillPath because it has no kind.
    TGPBrush noFill;
    EXPECT_EQ(g.DrawPath(nullptr, &path), InvalidParameter);
    EXPECT_EQ(g.DrawPath(&pen, nullptr), InvalidParameter);
    EXPECT_EQ(g.FillPath(&noFill, &path), InvalidParameter);
    EXPECT_EQ(g.DrawPolygon(&pen, one, 1), InvalidParameter);
    EXPECT_EQ(g.FillPolygon(nullptr, one, 1), InvalidParameter);
    EXPECT_EQ(g.DrawCurve(&pen, nullptr, 4), InvalidParameter);
    EXPECT_EQ(g.DrawArc(&pen, 0, 0, 0, 5, 0, 90), InvalidParameter);
    EXPECT_EQ(g.SetPageUnit(UnitWorld), InvalidParameter);
    EXPECT_EQ(g.SetPageScale(0), InvalidParameter);
    EXPECT_EQ(g.SetSmoothingMode(6), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(g.GetLastStatus(), Ok);
  }
  EXPECT_EQ(bitmap, untouched);

  Bitmap empty;
  // Construction over an empty bitmap does not throw; the failure shows only in the status and in
  // later calls.
  TGPGraphics none(empty);
  TGPPen pen(0xFF000000u, 1);
  EXPECT_EQ(none.GetSmoothingMode(), -1);
  EXPECT_EQ(none.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(none.DrawLine(&pen, 0, 0, 1, 1), InvalidParameter);
}

}  // namespace
