// Wire boxes, arrows and styled polylines read back at known pixels; dash
// patterns against hand-worked bit tables.

#include "render/primitives/line_primitives.h"

#include "math/geometry/matrix_ops.h"
#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

namespace {

using LinePrimitives = PrimitiveTest;

TGraphicInfo Pen(float width, DashStyle style, float factor = 1, uint16_t pattern = 0)
{
  TGraphicInfo pen;
  pen.penWidth = width;
  pen.penDashStyle = style;
  pen.penDashFactor = factor;
  pen.penDashPattern = pattern;
  return pen;
}

TEST(StipplePattern, BitsFromTheHighestSetBitDown)
{
  struct Case {
    uint16_t pattern;
    int32_t length;
    std::vector<float> head;
  };
  const std::vector<Case> cases = {{0x0003, 2, {1, 1}},
                                   {0x000E, 4, {1, 1, 1, 0}},
                                   {0x0002, 2, {1, 0}},
                                   {0x003A, 6, {1, 1, 1, 0, 1, 0}},
                                   {0x00EA, 8, {1, 1, 1, 0, 1, 0, 1, 0}},
                                   {0x0000, 2, {0, 0}},
                                   {0x8001, 16, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}}};
  for (const Case& c : cases) {
    std::array<float, 16> bits{};
    int32_t length = 0;
    StipplePattern(c.pattern, bits, length);
    EXPECT_EQ(length, c.length) << c.pattern;
    for (size_t j = 0; j < 16; ++j)
      EXPECT_EQ(bits[j], j < c.head.size() ? c.head[j] : 0.0f) << c.pattern << " " << j;
  }
  EXPECT_EQ(DashStylePatterns[DashStyleDashDot], 0x003A);
}

TEST_F(LinePrimitives, WireBoxEdgesAndRecording)
{
  VDrawCanvas canvas;
  canvas.AddObject("box", MatrixIdentity4x4D());
  {
    TDrawPassScope pass;
    pass->vdCanvas = &canvas;
    pass->vdRecording = true;
    SetCurrentColor4f(1, 1, 1, 1);
    GLDrawWireBox(100.5f, 64.5f, 0, 30, 20, 10);
    GLDrawWireBox(0, 0, 0, 0, 0, 0);
  }
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  Read();
  EXPECT_EQ(Pixel(70, 64), 0xFFFFFFu);  // left edge
  EXPECT_EQ(Pixel(100, 84), 0xFFFFFFu);  // top edge
  EXPECT_EQ(Pixel(100, 64), 0u);  // inside
  const TDrawObject& o = *canvas.Current();
  EXPECT_EQ(o.lnNPos, 2 * 16);
  EXPECT_EQ(o.lnN, 2 * 12);
  EXPECT_EQ(o.linesArray[0].pt, (vector3{70.5f, 44.5f, -10}));
  EXPECT_EQ(o.linesArray[15].pt, (vector3{130.5f, 84.5f, 10}));
}

TEST_F(LinePrimitives, ArrowHeadPointsAtTheEnd)
{
  SetCurrentColor4f(1, 1, 0, 1);
  GLDrawArrowLine3D(20.5f, 30.5f, 0, 120.5f, 30.5f, 0, 20, {0, 0, 1}, false);
  GLDrawArrowLine3D(20.5f, 90.5f, 0, 120.5f, 90.5f, 0, 20, {0, 0, 1}, true);
  GLDrawArrowLine3D(200, 50, 0, 200, 50, 0, 20, {0, 0, 1}, false);
  Read();
  EXPECT_EQ(Pixel(60, 30), 0xFFFF00u);  // the shaft
  EXPECT_EQ(Pixel(104, 36), 0xFFFF00u);  // a barb, 0.8 wide at 1.0 back
  EXPECT_EQ(Pixel(126, 30), 0u);  // nothing beyond the tip
  EXPECT_EQ(Pixel(131, 90), 0xFFFF00u);  // centred: tip 0.7 beyond the end
  EXPECT_EQ(Pixel(200, 50), 0u);
}

TEST_F(LinePrimitives, StyledPolylineWidthDashesAndCaps)
{
  SetCurrentColor4f(0, 1, 1, 1);
  GLDrawStyledPolyline({{10, 20, 0}, {110, 20, 0}}, Pen(2, DashStyleDot), {0, 0, 1}, false);
  GLDrawStyledPolyline({{10, 50, 0}, {110, 50, 0}}, Pen(6, DashStyleSolid), {0, 0, 1}, false);
  GLDrawStyledPolyline({{10, 80, 0}, {110, 80, 0}}, Pen(2, DashStyleCustom, 1, 0x8001), {0, 0, 1},
                       false);
  GLDrawStyledPolyline({{10, 110, 0}, {110, 110, 0}}, Pen(4, DashStyleCustom, 1, 0), {0, 0, 1},
                       false);
  GLDrawStyledPolyline({{150, 20, 0}}, Pen(4, DashStyleSolid), {0, 0, 1}, false);
  Read();
  // Dots and gaps of 2 units along the line.
  EXPECT_EQ(Pixel(11, 20), 0x00FFFFu);
  EXPECT_EQ(Pixel(13, 20), 0u);
  EXPECT_EQ(Pixel(15, 20), 0x00FFFFu);
  // A solid pen 6 wide, with a round cap of radius 3 beyond the end.
  EXPECT_EQ(Count(60, 40, 60, 60, 0x00FFFF), 6);
  EXPECT_EQ(Pixel(111, 50), 0x00FFFFu);
  EXPECT_EQ(Pixel(112, 53), 0u);  // outside the round cap's corner
  // 0x8001 with width 2: 2 on, 28 off, 2 on.
  EXPECT_EQ(Pixel(11, 80), 0x00FFFFu);
  EXPECT_EQ(Pixel(25, 80), 0u);
  EXPECT_EQ(Pixel(41, 80), 0x00FFFFu);
  EXPECT_EQ(Count(0, 100, 255, 120, 0x00FFFF), 0);  // pattern 0 draws nothing
  EXPECT_EQ(Count(140, 10, 160, 30, 0x00FFFF), 0);  // one point draws nothing
}

TEST_F(LinePrimitives, IdentifiersInThePickingPass)
{
  TDrawPassScope pass;
  pass->PickingPass = true;
  for (int32_t id : {0x010203, 0x7F80FE}) {
    Clear();
    SetPickColor(id);
    GLDrawStyledPolyline({{10, 20, 0}, {110, 20, 0}}, Pen(4, DashStyleSolid), {0, 0, 1}, false);
    GLDrawArrowLine3D(20.5f, 60.5f, 0, 120.5f, 60.5f, 0, 20, {0, 0, 1}, false);
    Read();
    EXPECT_EQ(Id(60, 20), id);
    EXPECT_EQ(Id(104, 64), id);
  }
}

TEST_F(LinePrimitives, ClosedPolylineAndPixelPen)
{
  SetCurrentColor4f(1, 0, 1, 1);
  GLDrawStyledPolyline({{20, 20, 0}, {100, 20, 0}, {20, 100, 0}}, Pen(2, DashStyleSolid), {0, 0, 1},
                       true);
  // A pixel pen of stored width 20 is 2 pixels wide also when the view zooms.
  ModelViewStack->Scale(4, 4, 4);
  TGraphicInfo pixels = Pen(20, DashStyleSolid);
  pixels.penUnits = 1;
  GLDrawStyledPolyline({{40, 5, 0}, {60, 5, 0}}, pixels, {0, 0, 1}, false);
  ModelViewStack->LoadIdentity();
  Read();
  EXPECT_EQ(Pixel(20, 60), 0xFF00FFu);  // the closing segment
  EXPECT_EQ(Pixel(60, 60), 0xFF00FFu);  // the diagonal
  EXPECT_EQ(Count(200, 10, 200, 30, 0xFF00FF), 2);
}

TEST_F(LinePrimitives, DashesRunOnAcrossCornersAndTheClosingSegment)
{
  // A closed 28 x 60 rectangle, dashes 1110 with one bit 4 units wide: on for 12 units,
  // off for 4, counted along the whole outline. The sides start at 0, 28, 88 and 116
  // units, so each gap below lies where a pattern restarted at the side would be on.
  SetCurrentColor4f(1, 1, 0, 1);
  GLDrawStyledPolyline({{10, 20, 0}, {38, 20, 0}, {38, 80, 0}, {10, 80, 0}}, Pen(4, DashStyleDash),
                       {0, 0, 1}, true);
  Read();
  const struct {
    int x, y;
    bool on;
  } cases[] = {
      {20, 20, true},  {24, 20, false},  // first side: gap at 12..16
      {38, 30, true},  {38, 38, false},  // second side: gap at 44..48
      {32, 80, false},  // third side: gap at 92..96
      {10, 62, true},  {10, 70, false},  // closing side: gap at 124..128
  };
  for (const auto& c : cases)
    EXPECT_EQ(Pixel(c.x, c.y), c.on ? 0xFFFF00u : 0u) << c.x << ", " << c.y;
}

}  // namespace
