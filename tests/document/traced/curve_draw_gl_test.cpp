// Curves and their vertex markers drawn in an off-screen OpenGL view whose object x, y
// are window pixels (flat shading: exact colours and picking identifiers).

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray_type.h"
#include "render/gl_projection.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"

namespace {

class CurveGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerCurveShape = oglmSquare;
    MarkerCurveSize = 2;  // markers 10 pixels either side of a vertex, the start square 12
    Marker3DFlat = true;
    Marker3DTransparent = false;
  }
  void TearDown() override
  {
    MarkerCurveShape = oglmCircle;
    MarkerCurveSize = 3;
    Marker3DFlat = false;
    Marker3DTransparent = true;
    PrimitiveTest::TearDown();
  }
  // A template whose first curve has seven vertices and whose second has three, at x =
  // 40, 100, 160 on the line y = 64.
  TDigSnake& TwoCurves()
  {
    template_.AddElement("First", xrDigSnake);
    template_.AddElement("Second", xrDigSnake);
    auto& first = static_cast<TDigSnake&>(*template_.DigSnakes[0]);
    for (int i = 0; i < 7; ++i) first.AddPoint(10 + i, 10, 0, -1);
    auto& second = static_cast<TDigSnake&>(*template_.DigSnakes[1]);
    for (double x : {40.0, 100.0, 160.0}) second.AddPoint(x, 64, 0, -1);
    second.isDirty = true;
    return second;
  }
  const vector3 eye_{0, 0, 1000};
  TXRayType template_;
};

TEST_F(CurveGL, VertexMarkersCarryTheirCurvePointIndex)
{
  TDigSnake& c = TwoCurves();
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    c.DrawMarkers(nullptr, 0, &template_);
  }
  Read();
  EXPECT_EQ(Id(40, 64), 20007);
  EXPECT_EQ(Id(100, 64), 20008);
  EXPECT_EQ(Id(160, 64), 20009);
  EXPECT_EQ(Id(168, 72), 20009);
  EXPECT_EQ(Id(160, 76), 0);
  EXPECT_EQ(Id(130, 64), 0);
  EXPECT_EQ(Id(28, 64), 0);  // no start square in the picking pass
}

TEST_F(CurveGL, VertexMarkersTakeTheCurveColoursAndTheStartSquare)
{
  MarkerCurveFill = 0xFF8040;  // 0x00BBGGRR
  TDigSnake& c = TwoCurves();
  c.DrawMarkers(nullptr, 0, &template_);
  Read();
  EXPECT_EQ(Pixel(100, 64), 0x4080FFu);
  EXPECT_EQ(Pixel(40, 64), 0x4080FFu);
  EXPECT_EQ(Pixel(30, 64), 0x008000u);  // outline "Marker Curve Line"
  // The grey start square about the first vertex, outlined only.
  EXPECT_EQ(Pixel(28, 64), 0x808080u);
  EXPECT_EQ(Pixel(88, 64), 0u);
  MarkerCurveFill = 0xFF0000;
}

TEST_F(CurveGL, HighlightMarksBothEnds)
{
  TDigSnake& c = TwoCurves();
  c.DrawHighlight(nullptr, nullptr, false, eye_);
  Read();
  EXPECT_EQ(Pixel(100, 64), 0xFF0000u);  // the red line
  EXPECT_EQ(Pixel(28, 64), 0x808080u);  // square at the start
  EXPECT_EQ(Pixel(40, 52), 0x808080u);
  EXPECT_GT(Count(145, 49, 175, 79, 0x808080u), 0);  // triangle at the end
  EXPECT_EQ(Count(90, 54, 110, 62, 0x808080u), 0);
}

TEST_F(CurveGL, PlainLineCannotBePicked)
{
  TDigSnake& c = TwoCurves();
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    c.DrawPlain(nullptr, eye_);
  }
  Read();
  EXPECT_EQ(Id(100, 64), 0);
  EXPECT_EQ(Alpha(100, 64), 255u);  // drawn, with identifier 0
}

}  // namespace
