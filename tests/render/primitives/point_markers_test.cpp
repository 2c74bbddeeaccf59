// Point markers: the default pen, solid and flat figures, crosses, dots and
// flags read back at known pixels, and the state each leaves.

#include "render/primitives/point_markers.h"

#include "framework/graphics/drawing_defaults.h"
#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/solid_shapes.h"

namespace {

using PointMarkers = PrimitiveTest;

TEST_F(PointMarkers, DefaultPenFromTheCurrentColour)
{
  SetCurrentColor4f(1, 0.5f, 0, 1);
  const TGraphicInfo pen = DefaultMarkerPen();
  EXPECT_EQ(pen.brushColor, 0xFFFF8000u);  // 127.5 rounds half to even: 128
  EXPECT_EQ(pen.penColor, 0xFF663300u);  // 0.4 of it: 102, 51, 0
  EXPECT_EQ(pen.penDashStyle, DashStyleCustom);
  EXPECT_EQ(pen.penDashPattern, 2);
  EXPECT_FALSE(pen.isFlat);
  TDrawPassScope pass;
  pass->PickingPass = true;
  EXPECT_EQ(DefaultMarkerPen().penColor, DefaultMarkerPen().brushColor);
}

TEST_F(PointMarkers, DefaultSquareIsAMatteCubeInADarkWireBox)
{
  SetCurrentColor4f(1, 0, 0, 1);
  GLDrawMarker(100.5f, 64.5f, 0, 20, oglmSquare, nullptr);
  const TVector4f after = DrawPass.CurrentColor;
  EXPECT_EQ(after, (TVector4f{1, 0, 0, 1}));
  EXPECT_TRUE(SpecularLight);
  Read();
  const uint32_t centre = Pixel(100, 64);
  EXPECT_GT(centre >> 16, 0x80u);
  EXPECT_EQ(centre & 0xFFFF, 0u);  // no highlight on cubes
  EXPECT_EQ(Pixel(80, 64), 0x660000u);  // the wire box at 0.4 red
  EXPECT_EQ(Pixel(125, 64), 0u);
}

TEST_F(PointMarkers, SolidCircleIsAShinySphere)
{
  SetCurrentColor4f(1, 0, 0, 1);
  GLDrawMarker(100, 64, 0, 30, oglmCircle, nullptr);
  Read();
  EXPECT_GT(Pixel(100, 64) & 0xFF, 0u);  // white highlight at the centre
  EXPECT_EQ(Pixel(100, 64 + 32), 0u);  // no outline
}

TEST_F(PointMarkers, IdentifiersOfEveryKindInThePickingPass)
{
  for (TOGLMarkerType type : {oglmSquare, oglmCircle, oglmDiamond, oglmTriangle, oglmInvTriangle}) {
    Clear();
    {
      TDrawPassScope pass;
      pass->PickingPass = true;
      SetPickColor(0x010203);
      GLDrawMarker(100, 64, 0, 20, type, nullptr);
    }
    Read();
    EXPECT_EQ(Id(100, 64), 0x010203) << int(type);
    EXPECT_EQ(Id(200, 64), 0) << int(type);
  }
}

TEST_F(PointMarkers, FlatFiguresFaceTheViewer)
{
  TGraphicInfo pen;
  pen.isFlat = true;
  pen.isFilled = true;
  pen.brushColor = 0xFF00FF00;
  pen.penColor = 0xFFFFFFFF;
  pen.penWidth = 2;
  pen.penDashFactor = 1;
  // A view turned about y: flat figures still face it, unrotated.
  ModelViewStack->Translate(64, 0, 0);
  ModelViewStack->Rotate(60, 0, 1, 0);
  ModelViewStack->Translate(-64, 0, 0);
  TGLViewport viewport{0, 0, kWidth, kHeight};
  double wx = 0, wy = 0, wz = 0;
  GLProject(64, 64, 0, ModelViewStack->GetMatrix(), ProjectionStack->GetMatrix(), viewport, wx, wy,
            wz);
  GLDrawMarker(64, 64, 0, 20, oglmSquare, &pen);
  ModelViewStack->LoadIdentity();
  GLDrawMarker(190.5f, 64.5f, 0, 20, oglmDiamond, &pen);
  Read();
  const int cx = int(wx), cy = int(wy);
  EXPECT_EQ(Pixel(cx, cy), 0x00FF00u);  // fill
  EXPECT_EQ(Pixel(cx + 15, cy + 15), 0x00FF00u);  // a full square on screen
  EXPECT_EQ(Pixel(cx - 20, cy), 0xFFFFFFu);  // the outline on its left edge
  // The diamond is the square turned by 45 degrees: corners on the axes.
  EXPECT_EQ(Pixel(190, 64 + 25), 0x00FF00u);
  EXPECT_EQ(Pixel(190 + 15, 64 + 15), 0u);
}

TEST_F(PointMarkers, FlatHatchUnderItsOutlineAndTheTurnedTriangle)
{
  TGraphicInfo pen;
  pen.isFlat = true;
  pen.isFilled = true;
  pen.brushType = BrushTypeHatchFill;
  pen.hatchStyle = HatchStyleHorizontal;
  pen.brushColor = 0xFF00FF00;
  pen.penColor = 0xFFFFFFFF;
  pen.penWidth = 2;
  pen.penDashFactor = 1;
  GLDrawMarker(64.5f, 64.5f, 0, 30, oglmSquare, &pen);
  pen.brushType = BrushTypeSolidColor;
  GLDrawMarker(190.5f, 64.5f, 0, 20, oglmInvTriangle, &pen);
  Read();
  // The hatch covers part of the square, not all of it; the outline lies over its edge.
  const int hatched = Count(40, 40, 88, 88, 0x00FF00);
  EXPECT_GT(hatched, 200);
  EXPECT_LT(hatched, 49 * 49 - 200);
  EXPECT_EQ(Pixel(34, 64), 0xFFFFFFu);
  EXPECT_EQ(Pixel(64, 94), 0xFFFFFFu);
  // Turned by 180 degrees: the apex points down, the base lies above the point.
  EXPECT_EQ(Pixel(190, 64 - 25), 0x00FF00u);
  EXPECT_EQ(Pixel(190, 64 + 25), 0u);
  EXPECT_EQ(Pixel(190 + 20, 64 + 10), 0x00FF00u);
}

TEST_F(PointMarkers, DefaultCrossIsDashedDarkLinesOneUnitWide)
{
  SetCurrentColor4f(1, 0, 0, 1);
  GLDrawMarker(100.5f, 64.5f, 0, 20, oglmCross, nullptr);
  Read();
  // One unit on, one off along each arm; one pixel wide across it.
  const int onX = Count(81, 64, 119, 64, 0x660000), onY = Count(100, 45, 100, 83, 0x660000);
  EXPECT_GE(onX, 15);
  EXPECT_LE(onX, 24);
  EXPECT_GE(onY, 15);
  EXPECT_LE(onY, 24);
  EXPECT_EQ(Count(81, 62, 98, 62, 0x660000) + Count(102, 66, 119, 66, 0x660000), 0);
  EXPECT_EQ(Count(98, 45, 98, 62, 0x660000) + Count(102, 66, 102, 83, 0x660000), 0);
}

TEST_F(PointMarkers, CrossesDotsAndFlags)
{
  SetCurrentColor4f(0, 0, 1, 1);
  TGraphicInfo none = DefaultMarkerPen();
  none.penWidth = 0;
  GLDrawMarker(30, 30, 0, 20, oglmCross, &none);
  TGraphicInfo flat = DefaultMarkerPen();
  flat.isFlat = true;
  flat.penDashStyle = DashStyleSolid;
  flat.penWidth = 2;
  GLDrawMarker(60.5f, 100.5f, 0, 20, oglmCross, &flat);
  GLDrawMarker(150.5f, 30.5f, 0, 20, oglmDot, nullptr);
  EXPECT_FLOAT_EQ(CurrentPointSize, 10.0f);  // 128 * (2 / 256) * 0.5 * 20
  GLDrawBox(200, 40, 100, 30, 30, 1);  // in front of the flag
  GLDrawMarker(200, 30, 0, 5, oglFlag, nullptr);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0, 0, 0, 1}));
  Read();
  EXPECT_EQ(Count(10, 10, 50, 50, 0), 41 * 41);  // no pen: no cross
  EXPECT_EQ(Pixel(75, 100), 0x000066u);  // flat cross arm, 0.4 blue
  EXPECT_EQ(Pixel(60, 85), 0x000066u);
  EXPECT_EQ(Pixel(150, 30), 0x000066u);  // the dot in the pen colour
  EXPECT_EQ(Pixel(150, 37), 0u);
  // The cloth 2 * 5 wide from y + 15 to y + 25, drawn over the nearer box.
  EXPECT_EQ(Pixel(205, 50), 0x808000u);
  EXPECT_NE(Pixel(212, 50), 0x808000u);
}

TEST_F(PointMarkers, FlagSizeRoundsHalfToEven)
{
  GLDrawMarker(200, 30, 0, 4.5f, oglFlag, nullptr);
  Read();
  // 4.5 pixels round to 4 (5 would put the cloth at y 45..55): it spans y 42..50.
  EXPECT_EQ(Pixel(204, 44), 0x808000u);
  EXPECT_NE(Pixel(204, 52), 0x808000u);
}

TEST_F(PointMarkers, FailureRestoresStackAndSpecular)
{
  const std::vector<TMiscObjectData> table = PrimitiveMeshTable;
  PrimitiveMeshTable.clear();
  const int32_t top = ModelViewStack->StackPointer();
  EXPECT_THROW(GLDrawMarker(10, 10, 0, 5, oglmDiamond, nullptr), std::out_of_range);
  EXPECT_EQ(ModelViewStack->StackPointer(), top);
  EXPECT_TRUE(SpecularLight);
  PrimitiveMeshTable = table;
}

TEST_F(PointMarkers, NothingForSizeZeroImagesAndUnknownKinds)
{
  SetCurrentColor4f(1, 1, 1, 1);
  const int32_t top = ModelViewStack->StackPointer();
  GLDrawMarker(100, 64, 0, 0, oglmSquare, nullptr);
  GLDrawMarker(100, 64, 0, 20, oglmImage, nullptr);
  GLDrawMarker(100, 64, 0, 20, oglmNone, nullptr);
  GLDrawMarker(100, 64, 0, 20, TOGLMarkerType(42), nullptr);
  EXPECT_EQ(ModelViewStack->StackPointer(), top);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
}

}  // namespace
