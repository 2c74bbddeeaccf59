// Template drawings in an off-screen OpenGL view (object x, y are window pixels, y up)
// and in the scene recorder.

#include <memory>
#include <vector>

#include "../../../render/primitives/primitive_test_fixture.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "render/draw_color.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

class DrawingGL : public PrimitiveTest {
protected:
  void Point(double x, double y, bool valid = true, double z = 0)
  {
    auto p = std::make_unique<TXRPoint>();
    if (valid) p->SetXYZ(x, y, z);
    graphic.points.push_back(p.get());
    owned.push_back(std::move(p));
  }
  void Draw() { graphic.Draw(nullptr, nullptr, -1, eye); }
  // A circle sector filled solid with 0xFF0000, of radius 40 about (100, 64), starting at
  // (130, 64), of the given sweep.
  void FilledSector(double sweep)
  {
    graphic.SetGraphicKind(gk_CircleSeg);
    graphic.aux1 = 40;
    graphic.aux2 = sweep;
    graphic.option1 = 1;
    graphic.fillStyle = bsSolid;
    graphic.fillColor = 0xFF0000;
    Point(100, 64);
    Point(130, 64);
  }

  TXRGraphic graphic;
  std::vector<std::unique_ptr<TXRPoint>> owned;
  const vector3 eye{0, 0, 1000};
};

// Square (40, 20)-(120, 100): filled blue, outlined red 4 units wide; the drawing colour
// is the pen's again after the fill.
TEST_F(DrawingGL, PolygonFillsUnderItsOutline)
{
  graphic.SetGraphicKind(gk_Polygon);
  graphic.color = 0x0000FF;
  graphic.fillColor = 0xFF0000;
  graphic.fillStyle = bsSolid;
  graphic.penUnits = 0;
  graphic.penWidth = 4;
  Point(40, 20);
  Point(120, 20);
  Point(120, 100);
  Point(40, 100);
  Draw();
  Read();
  EXPECT_EQ(Pixel(80, 60), 0x0000FFu);
  EXPECT_EQ(Pixel(40, 60), 0xFF0000u);
  EXPECT_EQ(Pixel(80, 100), 0xFF0000u);
  EXPECT_EQ(Pixel(30, 60), 0u);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[0], 1.0f);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[2], 0.0f);
}

// Lines in 3D break at missing points and honour the display option.
TEST_F(DrawingGL, LinesBreakAndDisplayOptionHides)
{
  graphic.SetGraphicKind(gk_Line);
  graphic.color = 0x00FF00;
  graphic.penUnits = 0;
  graphic.penWidth = 3;
  Point(20, 30);
  Point(100, 30);
  Point(60, 60, false);
  Point(20, 90);
  Point(100, 90);
  Draw();
  Read();
  EXPECT_EQ(Pixel(60, 30), 0x00FF00u);
  EXPECT_EQ(Pixel(60, 90), 0x00FF00u);
  EXPECT_EQ(Pixel(60, 60), 0u);  // no stroke across the gap
  Clear();
  graphic.displayOption = 0;
  Draw();
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
}

// While recording, a drawing is one object named after it, in its pen colour, holding
// both ends of every segment.
TEST_F(DrawingGL, RecorderTakesOneObjectPerDrawing)
{
  VDrawCanvas recorder;
  {
    TDrawPassScope pass;
    pass->vdCanvas = &recorder;
    pass->vdRecording = true;
    graphic.name = "Occlusal plane";
    graphic.SetGraphicKind(gk_LinePairs);
    graphic.color = 0x0000FF;
    Point(10, 10);
    Point(50, 10);
    Point(10, 40);
    Point(50, 40);
    Draw();
  }
  ASSERT_EQ(recorder.DrawObjects.size(), 1u);
  const TDrawObject& obj = *recorder.DrawObjects[0];
  EXPECT_EQ(obj.name, "Occlusal plane");
  ASSERT_EQ(obj.linesArray.size(), 4u);
  EXPECT_EQ(obj.linesArray[3].pt, (vector3{50, 40, 0}));
  const vector4 c = obj.LastColor();
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.0f);
  EXPECT_FLOAT_EQ(c[3], 1.0f);
  EXPECT_EQ(recorder.Current(), nullptr);
}

// A circle sector with only centre and start: the sweep aux2 turns counterclockwise
// about the default normal (0, 0, 1), seen from the viewer: from +x towards +y (up).
TEST_F(DrawingGL, SectorWithoutNormalPointsTurnsAboutZ)
{
  FilledSector(90);
  Draw();
  Read();
  EXPECT_EQ(Pixel(115, 80), 0x0000FFu);
  EXPECT_EQ(Pixel(115, 48), 0u);
  EXPECT_EQ(Pixel(85, 80), 0u);
}

// A circle sector from S right of the centre to an end point E: the sweep is the angle
// S-C-E signed about the normal (0, 0, 1 without normal points, else N2 - N1) and made
// positive, so E below sweeps 270 degrees counterclockwise; the normal -z turns the sweep
// clockwise; coincident normal points skip the group. An end point opposite the start
// spans no plane of its own: the half circle turns about the normal.
TEST_F(DrawingGL, SectorEndPointSweepsAboutTheNormal)
{
  struct Case {
    const char* name;
    double endX, endY;
    std::vector<double> normalZ;  // z of N1 and N2 at the centre
    bool upperRight, lowerRight, lowerLeft, upperLeft;
  } cases[] = {
      {"end above", 100, 94, {}, true, false, false, false},
      {"end below", 100, 34, {}, true, false, true, true},
      {"end above, normal -z", 100, 94, {1, 0}, false, true, true, true},
      {"coincident normal points", 100, 94, {1, 1}, false, false, false, false},
      {"end opposite", 70, 64, {}, true, false, false, true},
      {"end opposite, normal -z", 70, 64, {1, 0}, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graphic.points.clear();
    owned.clear();
    FilledSector(10);  // the sweep is replaced by the end point's angle
    Point(c.endX, c.endY);
    for (double z : c.normalZ) Point(100, 64, true, z);
    Clear();
    Draw();
    Read();
    EXPECT_EQ(Pixel(115, 80) == 0x0000FFu, c.upperRight);
    EXPECT_EQ(Pixel(115, 48) == 0x0000FFu, c.lowerRight);
    EXPECT_EQ(Pixel(85, 48) == 0x0000FFu, c.lowerLeft);
    EXPECT_EQ(Pixel(85, 80) == 0x0000FFu, c.upperLeft);
  }
}

// A pie about V (100.2, 64.5) from P0 to its right and P2 above: in 3D the radius 10.5 is
// not rounded (the arc crosses the row y = 64 at x = 89.7, in pixel 89, where radius 10
// would cross in pixel 90). Without a 3D reference the sector turns about -z, taking the
// three quarters other than the upper right; a reference above the plane turns it about +z,
// taking the upper right quarter alone; an invalid reference draws nothing. The variable
// arc takes its radius from its radius point and is never filled.
TEST_F(DrawingGL, ArcsAndPiesKeepTheirRadiusAndTurnToTheirReference)
{
  graphic.SetGraphicKind(gk_Pie);
  graphic.aux1 = 10.5;
  graphic.color = 0x00FF00;
  graphic.penUnits = 0;
  graphic.penWidth = 1;
  graphic.fillStyle = bsSolid;
  graphic.fillColor = 0xFF0000;
  Point(120.2, 64.5);
  Point(100.2, 64.5);
  Point(100.2, 84.5);
  Draw();
  Read();
  EXPECT_EQ(Pixel(88, 64), 0u);
  EXPECT_EQ(Pixel(89, 64), 0x00FF00u);
  EXPECT_EQ(Pixel(90, 64), 0x0000FFu);
  EXPECT_EQ(Pixel(95, 59), 0x0000FFu);
  EXPECT_EQ(Pixel(105, 59), 0x0000FFu);
  EXPECT_EQ(Pixel(105, 69), 0u);

  Point(100.2, 64.5, true, 1);
  Clear();
  Draw();
  Read();
  EXPECT_EQ(Pixel(105, 69), 0x0000FFu);
  EXPECT_EQ(Pixel(95, 59), 0u);
  EXPECT_EQ(Pixel(105, 59), 0u);

  owned.back()->SetValid(false);
  Clear();
  Draw();
  Read();
  EXPECT_EQ(Count(80, 44, 120, 84, 0u), 41 * 41);

  graphic.SetGraphicKind(gk_ArcVar);
  graphic.points.pop_back();
  Point(100.2, 49.5);  // radius point 15 below V
  Clear();
  Draw();
  Read();
  EXPECT_EQ(Pixel(85, 64), 0x00FF00u);
  EXPECT_EQ(Pixel(89, 64), 0u);
  EXPECT_EQ(Pixel(95, 59), 0u);
}

// A marker shape beyond the six figures is a dot in 3D (and nothing on a canvas); the
// ghost outline of 3D moves is mid grey.
TEST_F(DrawingGL, UnknownMarkerIsADotAndGhostIsGrey)
{
  graphic.SetGraphicKind(gk_Markers);
  graphic.color = 0x0000FF;
  graphic.markerType = 9;
  graphic.aux1 = 6;
  Point(100, 64);
  Draw();
  Read();
  EXPECT_EQ(Pixel(100, 64), 0xFF0000u);
  EXPECT_EQ(Pixel(120, 64), 0u);
  TGraphicInfo unused;
  ASSERT_TRUE(graphic.DrawGhost(nullptr, unused));
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0.5f, 0.5f, 0.5f, 1}));
}

// A path in the X-Z plane: its +y runs along tracing z, so M 0 0 L 100 50 between
// anchors (20, 64, 0) and (120, 64, 0) ends at (120, 64, 50) and looks flat from the
// viewer; in the X-Y plane the same text climbs to (120, 114).
TEST_F(DrawingGL, PathsLieInTheirPlane)
{
  graphic.SetGraphicKind(gk_svgPath);
  graphic.auxTxt = "M 0 0 L 100 50";
  graphic.color = 0x00FF00;
  graphic.penUnits = 0;
  graphic.penWidth = 3;
  Point(20, 64);
  Point(120, 64);
  for (int plane : {1, 0}) {
    SCOPED_TRACE(plane);
    Clear();
    graphic.option1 = plane;
    Draw();
    Read();
    EXPECT_EQ(Pixel(110, 64) == 0x00FF00u, plane == 1);
    EXPECT_EQ(Pixel(110, 109) == 0x00FF00u, plane == 0);
  }
}

// Landmarks at z = 5000, beyond the projection's depth range: the tooth is still drawn,
// because its outline lies in the plane z = 0 (incisal edge (20, 64), apex (167, 64),
// scale 0.2; the crown's inner point (160, 0) lands at (52, 64) and is filled). The
// recorder keeps the landmarks' depth.
TEST_F(DrawingGL, ToothLiesInThePlaneZeroAndRecordsTheLandmarkDepth)
{
  graphic.SetGraphicKind(gk_UpperIncisor);
  graphic.color = 0x00FF00;
  graphic.fillColor = 0xFF0000;
  graphic.fillStyle = bsSolid;
  graphic.penUnits = 0;
  graphic.penWidth = 3;
  Point(20, 64, true, 5000);
  Point(167, 64, true, 5000);
  VDrawCanvas recorder;
  {
    TDrawPassScope pass;
    pass->vdCanvas = &recorder;
    pass->vdRecording = true;
    Draw();
  }
  Read();
  EXPECT_EQ(Pixel(52, 64), 0x0000FFu);
  EXPECT_EQ(Pixel(20, 64), 0x00FF00u);
  EXPECT_EQ(Pixel(167, 64), 0x00FF00u);
  EXPECT_EQ(Pixel(100, 100), 0u);
  ASSERT_EQ(recorder.DrawObjects.size(), 1u);
  const std::vector<vdLine>& lines = recorder.DrawObjects[0]->linesArray;
  ASSERT_FALSE(lines.empty());
  for (const vdLine& l : lines) EXPECT_FLOAT_EQ(l.pt[2], 5000.0f);
}

}  // namespace
