// Curves drawn on a 2D canvas, their handles and the handle under the mouse.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/elements/element_view_settings.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/tracing_units.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_snake.h"
#include "render/shapes2d/marker.h"
#include "support/opaque_colours.h"

namespace {

// A white picture in which one drawing unit is one pixel; settings restored afterwards.
class CurveCanvas : public CanvasTest {
protected:
  // Tests also call this in mid-body, since gtest runs it once per test: a second drawing then
  // starts on an unmarked white picture.
  void SetUp() override
  {
    CanvasUnitScale = 1;
    MarkerCurveSize = 2;
    MarkerCurveShape = oglmSquare;
    NewPicture(120, 120);
  }
  void TearDown() override
  {
    MarkerCurveSize = 3;
    MarkerCurveShape = oglmCircle;
    // SetUp leaves this switch alone, but the handle test turns it off and on, so it is put back
    // here with the two marker settings. The values are fixed ones, not saved from before the
    // test.
    CurveIconsIn2D = true;
  }
  // A curve along y = 60 from x = 20 to 100 through four vertices.
  void Trace(TDigSnake& c, int vertices = 4)
  {
    c.name = "Ramus";
    // The step is a third of 80 whatever the count: four vertices lie at x = 20, 46.667, 73.333
    // and 100, while a single one lies at (20, 60). Index -1 appends.
    for (int i = 0; i < vertices; ++i) c.AddPoint(20 + 80.0 * i / 3, 60, 0, -1);
    c.isDirty = true;
  }

  const vector3 eye_{0, 0, 1};
};

TEST_F(CurveCanvas, PlainLineIsRedWhenDigitizedAndYellowOtherwise)
{
  for (bool dirty : {true, false}) {
    // Without a new picture the yellow line of the second pass would be drawn over the red one of
    // the first.
    SetUp();
    TDigSnake c;
    Trace(c);
    c.isDirty = dirty;
    c.DrawPlain(&canvas_, eye_);
    // Two length units in screen pixels: 2 x 10 / MonitorPixelsPerMM, about 7 pixels.
    const uint32_t colour = dirty ? kRed : kYellow;
    EXPECT_EQ(Px(60, 60), colour);
    EXPECT_EQ(Px(60, 57), colour);
    EXPECT_EQ(Px(60, 63), colour);
    EXPECT_EQ(Px(60, 66), kWhite);
    EXPECT_EQ(Px(60, 54), kWhite);
    EXPECT_EQ(Px(110, 60), kWhite);
  }
}

TEST_F(CurveCanvas, DrawTakesTheStyleAndSkipsUndigitizedCurves)
{
  TGraphicInfo style;
  style.penColor = 0xFF0000FFu;
  style.penWidth = 3;
  TDigSnake c;
  Trace(c);
  c.Draw(&canvas_, style, eye_);
  EXPECT_EQ(Px(60, 60), 0xFF0000FFu);
  // Width 3 reaches about 1.5 pixels either side of y = 60.
  EXPECT_EQ(Px(60, 64), kWhite);

  SetUp();
  // DrawPlain shows an undigitized curve in yellow; Draw leaves it out altogether.
  c.isDirty = false;
  c.Draw(&canvas_, style, eye_);
  EXPECT_EQ(Px(60, 60), kWhite);
}

TEST_F(CurveCanvas, PresentationExportCountsThenCreatesTheCurve)
{
  TGraphicInfo style;
  style.penColor = 0xFF0000FFu;
  style.penWidth = 3;
  TDigSnake c;
  Trace(c);
  TPresentationSlide slide;
  TDrawPassScope pass;
  pass->PresentationSlide = &slide;
  pass->ShapeCount = 0;
  // Draw gets no pass argument and reads the global DrawPass, which the scope object writes to.
  // Mode 0 just raises ShapeCount and mode 1 creates the shape, so the slide must still be empty
  // after the first call.
  pass->PassMode = 0;
  c.Draw(&canvas_, style, eye_);
  EXPECT_EQ(DrawPass.ShapeCount, 1);
  EXPECT_TRUE(slide.Shapes.empty());
  pass->PassMode = 1;
  c.Draw(&canvas_, style, eye_);
  ASSERT_EQ(slide.Shapes.size(), 1u);
  const TSlideShape& shape = slide.Shapes[0].shape;
  ASSERT_GE(shape.Points.size(), 2u);
  // The ends of the curve, x = 20 and 100, reach the slide scaled from drawing units to
  // presentation points.
  EXPECT_NEAR(shape.Points.front().x, 20 * PresentationPointsPerUnit, 1e-4);
  EXPECT_NEAR(shape.Points.back().x, 100 * PresentationPointsPerUnit, 1e-4);
  EXPECT_EQ(shape.Line.ForeColorRGB & 0xFFFFFF, 0xFF0000u);  // blue as red + 256 green + 65536 blue
  // In the creating mode an undigitized curve adds nothing, so the shape from the call before
  // stays the single one.
  c.isDirty = false;
  c.Draw(&canvas_, style, eye_);
  EXPECT_EQ(slide.Shapes.size(), 1u);
}

TEST_F(CurveCanvas, HighlightMarksTheStartOfCurvesOfTwoOrMoreVertices)
{
  TDigSnake c;
  Trace(c);
  c.DrawHighlight(&canvas_, nullptr, false, eye_);
  // A grey square outline 6 x 2 units either side of the first vertex (20, 60).
  EXPECT_EQ(Px(8, 50), kGrey);
  EXPECT_EQ(Px(32, 70), kGrey);
  // The outline runs from 8 to 32 in x and from 48 to 72 in y. This pixel is inside it and left of
  // the curve's start at x = 20, so neither pen nor line may touch it.
  EXPECT_EQ(Px(14, 65), kWhite);  // clear brush
  EXPECT_EQ(Px(60, 60), kRed);
  // The same outline about (100, 60) would have its top edge here.
  EXPECT_EQ(Px(100, 48), kWhite);  // nothing at the last vertex

  SetUp();
  TDigSnake one;
  // The single vertex is again at (20, 60), so an outline would colour the same two pixels as
  // above.
  Trace(one, 1);
  one.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(8, 50), kWhite);
  EXPECT_EQ(Px(32, 70), kWhite);
}

TEST_F(CurveCanvas, VertexHandlesComeFirstAndTheStartIsColouredApart)
{
  TDigSnake c;
  Trace(c);
  const TMarkerList handles = c.CreateMarkers(&canvas_, 0);
  ASSERT_EQ(handles.size(), 4u);
  for (size_t i = 0; i < handles.size(); ++i) {
    const TMarkerExtended& m = *handles[i];
    EXPECT_EQ(m.FAction, "TranslatePoint " + std::to_string(i));
    EXPECT_EQ(m.FOwner, c.activePoints[i]);
    EXPECT_EQ(m.FCursor, 4);
    EXPECT_EQ(m.FShapeType, oglmSquare);
    // This is the half width: the handle of a vertex at x = 20 covers x = 10 to 30, as the
    // AboveMarker test shows.
    EXPECT_EQ(m.size, 10);
    EXPECT_EQ(m.origin.x, c.activePoints[i]->GetX());
    EXPECT_EQ(m.origin.y, 60);
    EXPECT_FALSE(m.brush.clear);
    EXPECT_EQ(m.brush.color, i == 0 ? MarkerNormalFill : MarkerCurveFill) << i;
    EXPECT_EQ(m.pen.color, i == 0 ? MarkerNormalLine : MarkerCurveLine) << i;
  }
  c.DrawMarkers(&canvas_, 0, nullptr);
  // Marker colours keep red in the lowest byte and canvas pixels keep blue there, so the outer two
  // bytes change places and the alpha is set to opaque. Both pixels lie five above a handle's
  // centre.
  EXPECT_EQ(Px(20, 55), 0xFF000000u | ((MarkerNormalFill & 0xFF) << 16) |
                            (MarkerNormalFill & 0xFF00) | ((MarkerNormalFill >> 16) & 0xFF));
  EXPECT_EQ(Px(47, 55), 0xFF000000u | ((MarkerCurveFill & 0xFF) << 16) |
                            (MarkerCurveFill & 0xFF00) | ((MarkerCurveFill >> 16) & 0xFF));
}

TEST_F(CurveCanvas, CurveHandlesSitAboutTheBoxOfTheValidVertices)
{
  ImageListMarkers = {Bitmap(8, 8, 0xFF0000FFu)};  // handles 8 units square
  TDigSnake c;
  Trace(c);
  c.activePoints[3]->SetValid(false);  // the box runs from x = 20 to 73.3
  c.activePoints[1]->SetY(40);  // and from y = 40 to 60
  const struct {
    const char* action;
    int32_t image, cursor;
    double x, y;
  } expected[] = {{"Translate", 0, 7, 46.667, 68},
                  {"Rotate", 1, 2, 30.667, 68},
                  {"Scale", 12, 26, 62.667, 68},
                  {"NextPoint", 7, 0, 85.333, 50},
                  {"PreviousPoint", 6, 0, 8, 50}};
  // Four bits ask for five handles, so one of them brings two. The request for 2 + 32 further down
  // gives three and so includes that bit.
  TMarkerList handles = c.CreateMarkers(&canvas_, 1 + 2 + 64 + 32);
  ASSERT_EQ(handles.size(), 4u + 5u);
  for (size_t i = 0; i < 5; ++i) {
    const TMarkerExtended& m = *handles[4 + i];
    EXPECT_EQ(m.FAction, expected[i].action);
    EXPECT_EQ(m.FShapeType, oglmImage);
    EXPECT_EQ(m.imageIdx, expected[i].image) << i;
    EXPECT_EQ(m.FCursor, expected[i].cursor) << i;
    EXPECT_EQ(m.FOwner, &c);
    // The box has its centre at (46.667, 50). Translate sits 8 beyond y = 60, Rotate and Scale 16
    // to either side of it, and the next and previous handles 12 outside the box: 73.333 + 12 =
    // 85.333 and 20 - 12 = 8.
    EXPECT_NEAR(m.origin.x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(m.origin.y, expected[i].y, 1e-3) << i;
  }
  EXPECT_EQ(c.CreateMarkers(&canvas_, 2 + 32).size(), 4u + 3u);
  // Without a canvas the curve handles are dropped although their bits are set; the vertex handles
  // do not depend on it.
  EXPECT_EQ(c.CreateMarkers(nullptr, 127).size(), 4u);
  CurveIconsIn2D = false;
  EXPECT_EQ(c.CreateMarkers(&canvas_, 127).size(), 4u);
  CurveIconsIn2D = true;
  for (TXROwnedPoint* p : c.activePoints) p->SetValid(false);
  // With no valid vertex there is no box to place curve handles about, yet invalid vertices keep
  // their own handles.
  EXPECT_EQ(c.CreateMarkers(&canvas_, 127).size(), 4u);
  // A vertex handle wins over a curve handle it overlaps.
  c.activePoints[0]->SetXYZ(46, 66, 0);
  auto above = [&](double x, double y) {
    const auto m = c.AboveMarker(x, y, &canvas_, 1);
    return m ? m->FAction : std::string("none");
  };
  // Vertex 0 is now the one valid vertex, so the box shrinks to (46, 66) and Translate sits at y =
  // 66 + 8 = 74. The vertex handle covers y = 56 to 76: the point at 72 is in both handles, that
  // at 77 just in Translate.
  EXPECT_EQ(above(46.5, 72), "TranslatePoint 0");
  EXPECT_EQ(above(46.5, 77), "Translate");
  // The image list is global and TearDown does not reset it.
  ImageListMarkers.clear();
}

TEST_F(CurveCanvas, SelfAxisArrowPointsToTheStart)
{
  TDigSnake c;
  // The vertices run from right to left, so the start is at x = 100 and the arrow from the middle
  // vertex points to +x.
  for (double x : {100.0, 80.0, 60.0, 40.0, 20.0}) c.AddPoint(x, 60, 0, -1);
  c.DrawSelfAxis(&canvas_);  // not digitized
  EXPECT_EQ(Px(80, 60), kWhite);
  c.isDirty = true;
  c.DrawSelfAxis(&canvas_);
  EXPECT_EQ(Px(70, 60), kRed);  // shaft from (60, 60)
  EXPECT_EQ(Px(97, 60), kRed);  // head at (100, 60)
  // This point is on the curve but behind the arrow's tail, which shows that the curve itself is
  // not drawn.
  EXPECT_EQ(Px(50, 60), kWhite);
}

TEST_F(CurveCanvas, AboveMarkerPrefersTheEarlierHandle)
{
  TDigSnake c;
  c.AddPoint(20, 60, 0, -1);
  c.AddPoint(30, 60, 0, -1);  // its handle overlaps that of vertex 0 from x = 20 to 30
  c.AddPoint(80, 60, 0, -1);
  const struct {
    double x, y;
    const char* action;
  } cases[] = {{25, 62, "TranslatePoint 0"},
               {31, 60, "TranslatePoint 1"},
               {88, 69, "TranslatePoint 2"},
               {91, 60, nullptr},
               {55, 60, nullptr}};
  // The point (88, 69) is about 12 units from vertex 2 but within 10 in x and in y, so it counts
  // as inside the square handle. The point (91, 60) is 11 away in x and misses.
  for (const auto& k : cases) {
    const auto m = c.AboveMarker(k.x, k.y, &canvas_, 0);
    if (!k.action) {
      EXPECT_EQ(m, nullptr) << k.x;
      continue;
    }
    ASSERT_NE(m, nullptr) << k.x;
    EXPECT_EQ(m->FAction, k.action);
  }
}

}  // namespace
