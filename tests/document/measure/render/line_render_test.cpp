// Pen choice of template drawings and the line, polygon and spline kinds on a canvas and
// in the presentation export. Scale 1: logical units are pixels, centres on whole numbers.

#include "document/elements/xray_element.h"
#include "document/measure/render/drawing_fixture.h"
#include "document/measure/render/position_styles.h"
#include "document/measure/variable.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_snake.h"
#include "framework/graphics/drawing_defaults.h"
#include "platform/drawing_matrix.h"
#include "render/spline/poly_spline.h"

namespace {

class FakeRecord : public TElementHost {
public:
  void TransferTo() override {}
};

using DrawingPen = DrawingCanvasTest;
using DrawingLines = DrawingCanvasTest;

// A filled polygon exported at canvas scale 10: the pen weight is penWidth x 10 (points
// per unit 1 here), the presentation colour red | green << 8 | blue << 16.
TEST_F(DrawingPen, RecordAndPositionChooseThePen)
{
  CanvasUnitScale = 10;
  PositionStyles[4] = {0x00FFFF, DashStyleDashDot, 2};
  graphic.SetGraphicKind(gk_Polygon);
  graphic.color = 0x00FF00;
  graphic.style = DashStyleDash;
  graphic.fillColor = 0x0000FF;
  graphic.fillStyle = bsSolid;
  Point(1, 1);
  Point(5, 1);
  Point(5, 5);
  FakeRecord record;
  struct Case {
    TElementHost* record;
    int aPos;
    bool drawn;
    uint32_t line, fill;
    float weight;
    int32_t dash;
  };
  const Case cases[] = {
      {nullptr, 7, true, 0xFF00FF00u, 0xFF0000FFu, 30, msoLineDash},
      {nullptr, -9, true, 0xFF00FF00u, 0xFF0000FFu, 30, msoLineDash},
      {&record, -1, true, 0xFF00FF00u, 0xFF0000FFu, 30, msoLineDash},
      {&record, -3, true, 0xFF0000FFu, 0xFF0000FFu, 50, msoLineSolid},
      {&record, -2, true, 0xFF000000u, 0xFF0000FFu, 0, msoLineSquareDot},
      {&record, 4, true, 0xFF00FFFFu, 0xFF00FFFFu, 20, msoLineDashDot},
      {&record, 10, false, 0, 0, 0, 0},
      {&record, -4, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << (c.record != nullptr) << " aPos " << c.aPos);
    slide.Shapes.clear();
    DrawForPresentation(1, c.record, c.aPos);
    ASSERT_EQ(slide.Shapes.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    const TSlideShape& s = slide.Shapes[0].shape;
    EXPECT_EQ(s.Line.ForeColorRGB, c.line);
    EXPECT_FLOAT_EQ(s.Line.Weight, c.weight);
    EXPECT_EQ(s.Line.DashStyle, c.dash);
    EXPECT_EQ(s.Fill->ForeColorRGB, c.fill);
  }
}

// A linked variable without a value falls in the deviation class "no norm" (black in the
// default scheme): with a record and aPos -1 it colours the pen, not the fill; a
// position style and a drawing without a record ignore it.
TEST_F(DrawingPen, LinkedVariableColoursThePen)
{
  ResetDisplayDefaults();
  graphic.SetGraphicKind(gk_Polygon);
  graphic.color = 0x00FF00;
  graphic.fillColor = 0x0000FF;
  graphic.fillStyle = bsSolid;
  Point(1, 1);
  Point(5, 1);
  Point(5, 5);
  TXRVariable variable;
  graphic.linkVar = &variable;
  FakeRecord record;
  struct Case {
    TElementHost* record;
    int aPos;
    uint32_t line;
  };
  for (const Case& c : {Case{&record, -1, 0xFF000000u}, Case{nullptr, -1, 0xFF00FF00u},
                        Case{&record, 4, 0xFF00FFFFu}}) {
    SCOPED_TRACE(c.aPos);
    slide.Shapes.clear();
    DrawForPresentation(1, c.record, c.aPos);
    ASSERT_EQ(slide.Shapes.size(), 1u);
    EXPECT_EQ(slide.Shapes[0].shape.Line.ForeColorRGB, c.line);
    if (c.aPos == -1) {
      EXPECT_EQ(slide.Shapes[0].shape.Fill->ForeColorRGB, 0xFF0000FFu);
    }
  }
}

TEST_F(DrawingPen, OnRequestAndDashPatternOverflowDrawNothing)
{
  graphic.SetGraphicKind(gk_Line);
  Point(10, 20);
  Point(60, 20);
  graphic.drawOption = 1;
  DrawOnCanvas();
  EXPECT_EQ(InkInRow(20, 0, 99), 0);
  TGraphicInfo ghost;
  EXPECT_FALSE(graphic.DrawGhost(&canvas, ghost));
  graphic.drawOption = 0;
  ASSERT_TRUE(graphic.DrawGhost(&canvas, ghost));
  EXPECT_EQ(ghost.penColor, kBlack);
  EXPECT_EQ(ghost.penDashStyle, DashStyleDot);
  EXPECT_FALSE(ghost.isFilled);
  graphic.penDashPattern = 0x10000;
  EXPECT_THROW(DrawOnCanvas(), std::out_of_range);
  EXPECT_EQ(InkInRow(20, 0, 99), 0);
}

// A pen in pixels keeps its screen width when the view zooms to 200 %; one in
// millimetres doubles. A 4 pixel line centred on a pixel centre inks 5 columns
// (half-covered edges), an 8 pixel one 9.
TEST_F(DrawingPen, PixelPensKeepTheirWidthAtEveryZoom)
{
  MonitorPixelsPerMM = 1;
  graphic.SetGraphicKind(gk_Line);
  graphic.penWidth = 4;
  Point(25, 5);
  Point(25, 45);
  struct Case {
    int32_t units, zoom;
    int ink;
  };
  for (const Case& c : {Case{1, 1000, 5}, Case{1, 2000, 5}, Case{0, 1000, 5}, Case{0, 2000, 9}}) {
    SCOPED_TRACE(testing::Message() << "units " << c.units << " zoom " << c.zoom);
    NewPicture(100, 100);
    DisplayZoomPermille = c.zoom;
    const float s = c.zoom / 1000.0f;
    graphics->SetTransform(TGPMatrix(s, 0, 0, s, 0, 0));
    graphic.penUnits = c.units;
    DrawOnCanvas();
    EXPECT_EQ(InkInRow(int(40 * s), 0, 99), c.ink);
  }
}

// Points (10, 20), (60, 20), gap, (10, 70), (60, 70): two strokes, or with no breaks also
// the diagonal from (60, 20) to (10, 70) through (35, 45).
TEST_F(DrawingLines, MissingPointsBreakLinesUnlessJoined)
{
  for (TGraphicKind kind : {gk_Line, gk_LineNoBreaks, gk_Spline}) {
    SCOPED_TRACE(kind);
    NewPicture(100, 100);
    graphic.points.clear();
    graphic.SetGraphicKind(kind);
    Point(10, 20);
    Point(60, 20);
    Empty();
    Point(10, 70);
    Point(60, 70);
    DrawOnCanvas();
    EXPECT_EQ(Px(35, 20), kBlack);
    EXPECT_EQ(Px(35, 70), kBlack);
    EXPECT_EQ(Px(35, 45) != kWhite, kind == gk_LineNoBreaks);
  }
}

TEST_F(DrawingLines, IsolatedPointsAndExcludedDisplayDrawNothing)
{
  graphic.SetGraphicKind(gk_Line);
  Point(10, 20);
  Empty();
  Point(60, 20);
  Point(80, 80, 0, false);
  TDrawPassScope pass;
  pass->PresentationSlide = &slide;
  DrawOnCanvas();
  graphic.points = {owned[0].get(), owned[1].get()};
  graphic.displayOption = 1;
  DrawOnCanvas();
  EXPECT_EQ(DrawPass.ShapeCount, 0);
  for (int y = 0; y < 100; ++y) ASSERT_EQ(InkInRow(y, 0, 99), 0) << y;
}

// Line (30, 50)-(60, 50) extended by 10 at the ends option1 names: ink at x 23 before
// the start and x 67 after the end.
TEST_F(DrawingLines, ExtensionLengthensTheOuterEnds)
{
  struct Case {
    double aux1;
    int option;
    bool start, end;
  };
  const Case cases[] = {{10, 0, true, true},   {10, 1, true, false}, {10, 2, false, true},
                        {10, 3, false, false}, {0, 0, false, false}, {-5, 0, false, false}};
  graphic.SetGraphicKind(gk_Line);
  Point(30, 50);
  Point(60, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aux1 " << c.aux1 << " option " << c.option);
    NewPicture(100, 100);
    graphic.aux1 = c.aux1;
    graphic.option1 = c.option;
    DrawOnCanvas();
    EXPECT_EQ(Px(23, 50) != kWhite, c.start);
    EXPECT_EQ(Px(67, 50) != kWhite, c.end);
    EXPECT_EQ(Px(45, 50), kBlack);
    EXPECT_EQ(Px(18, 50), kWhite);
    EXPECT_EQ(Px(72, 50), kWhite);
  }
}

// Five references: pairs (0, 1) and (2, 3); the pair holding an invalid point is skipped,
// the fifth reference ignored. Each used segment grows by aux1 at both ends.
TEST_F(DrawingLines, LinePairsUseCompleteValidPairs)
{
  graphic.SetGraphicKind(gk_LinePairs);
  Point(0, 0);
  Point(10, 0);
  Point(20, 0);
  Point(30, 0, 0, false);
  Point(40, 0);
  Point(40, 10);
  Point(50, 50);
  DrawForPresentation(0);
  EXPECT_EQ(DrawPass.ShapeCount, 2);
  graphic.aux1 = 5;
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 2u);
  const double u = PresentationPointsPerUnit;
  const std::vector<std::vector<double>> expected = {{-5, 0, 15, 0}, {40, -5, 40, 15}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& pts = slide.Shapes[i].shape.Points;
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_NEAR(pts[0].x, expected[i][0] * u, 1e-6);
    EXPECT_NEAR(pts[0].y, expected[i][1] * u, 1e-6);
    EXPECT_NEAR(pts[1].x, expected[i][2] * u, 1e-6);
    EXPECT_NEAR(pts[1].y, expected[i][3] * u, 1e-6);
    EXPECT_EQ(slide.Shapes[i].shape.Kind, TSlideShape::skLine);
  }
}

// Square (20, 20)-(80, 80) skipping an invalid reference: filled red inside, black edge.
// The presentation polyline closes on its first point.
TEST_F(DrawingLines, PolygonFillsThenOutlines)
{
  graphic.SetGraphicKind(gk_Polygon);
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0x0000FF;
  Point(20, 20);
  Point(80, 20);
  Point(50, 95, 0, false);
  Point(80, 80);
  Point(20, 80);
  DrawOnCanvas();
  EXPECT_EQ(Px(50, 50), 0xFFFF0000u);
  EXPECT_EQ(Px(20, 50), kBlack);
  EXPECT_EQ(Px(50, 80), kBlack);
  EXPECT_EQ(Px(10, 50), kWhite);
  EXPECT_EQ(Px(50, 90), kWhite);
  DrawForPresentation(1);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  const auto& pts = slide.Shapes[0].shape.Points;
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts.front().x, pts.back().x);
  EXPECT_EQ(pts.front().y, pts.back().y);
  EXPECT_TRUE(slide.Shapes[0].shape.Fill->Visible);
}

// A spline with a missing point is exported as two straight polylines; without breaks
// it is one curve through the valid points, counted once.
TEST_F(DrawingLines, SplinesExportAsOneCurve)
{
  for (TGraphicKind kind : {gk_Spline, gk_SplineNoBreaks, gk_SplineClosed}) {
    SCOPED_TRACE(kind);
    graphic.points.clear();
    graphic.SetGraphicKind(kind);
    Point(10, 10);
    Point(30, 40);
    Empty();
    Point(60, 20);
    Point(80, 50);
    DrawPass.ShapeCount = 0;
    DrawForPresentation(0);
    EXPECT_EQ(DrawPass.ShapeCount, kind == gk_Spline ? 2 : 1);
    slide.Shapes.clear();
    DrawForPresentation(1);
    if (kind == gk_Spline) {
      ASSERT_EQ(slide.Shapes.size(), 2u);
      EXPECT_EQ(slide.Shapes[0].shape.Points.size(), 2u);
      continue;
    }
    ASSERT_EQ(slide.Shapes.size(), 1u);
    const auto& pts = slide.Shapes[0].shape.Points;
    EXPECT_GT(pts.size(), 10u);
    const double u = PresentationPointsPerUnit;
    EXPECT_NEAR(pts.front().x, 10 * u, 1e-6);
    EXPECT_NEAR(pts.front().y, 10 * u, 1e-6);
    EXPECT_NEAR(pts.back().x, (kind == gk_SplineClosed ? 10 : 80) * u, 1e-6);
  }
}

// A curve drawing hands its pen to every referenced curve; a curve without digitized
// data draws nothing.
TEST_F(DrawingLines, CurveKindDrawsItsDigitizedCurves)
{
  graphic.SetGraphicKind(gk_SnakeCurve);
  TDigSnake traced, empty;
  for (double x : {10.0, 50.0, 90.0}) traced.AddPoint(x, 30, 0, -1);
  traced.isDirty = true;
  for (double x : {10.0, 50.0, 90.0}) empty.AddPoint(x, 70, 0, -1);
  empty.isDirty = false;
  graphic.points = {&traced, nullptr, &empty};
  DrawOnCanvas();
  EXPECT_EQ(Px(30, 30), kBlack);
  EXPECT_EQ(Px(70, 30), kBlack);
  EXPECT_EQ(InkInRow(70, 0, 99), 0);
}

}  // namespace
