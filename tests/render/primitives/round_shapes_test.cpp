// Round shapes: where they cover the view, in colour and as identifiers, and
// the degenerate cases that draw nothing.

#include "render/primitives/round_shapes.h"

#include <cmath>

#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"

namespace {

using RoundShapes = PrimitiveTest;

TEST_F(RoundShapes, TorusRingAndHoleInThePickingPass)
{
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    SetPickColor(77);
    GLDrawTorus(100, 64, 0, 5, 30);
  }
  Read();
  EXPECT_EQ(Id(130, 64), 77);
  EXPECT_EQ(Id(100, 94), 77);
  EXPECT_EQ(Id(100, 64), 0);  // the hole
  EXPECT_EQ(Id(137, 64), 0);  // beyond the tube
}

TEST_F(RoundShapes, ArcSectorRunsFromPlusYTowardsPlusX)
{
  {
    TDrawPassScope pass;
    pass->ShadingMode = 1;
    SetCurrentColor4f(1, 0, 0, 1);
    ModelViewStack->Translate(64, 64, 0);
    GLDrawArc(20, 40, 0, 90, false);
    ModelViewStack->LoadIdentity();
    ModelViewStack->Translate(190, 64, 0);
    GLDrawArc(20, 40, 0, -90, false);
    ModelViewStack->LoadIdentity();
  }
  Read();
  const double d = 30 / std::sqrt(2.0);
  EXPECT_EQ(Pixel(int(64 + d), int(64 + d)), 0xFF0000u);  // 45 degrees
  EXPECT_EQ(Pixel(int(64 - d), int(64 + d)), 0u);  // -45 degrees
  EXPECT_EQ(Pixel(64, 64), 0u);  // inside radius1
  EXPECT_EQ(Pixel(int(190 - d), int(64 + d)), 0xFF0000u);  // negative sweep: -90..0
  EXPECT_EQ(Pixel(int(190 + d), int(64 + d)), 0u);
}

TEST_F(RoundShapes, ArcOutlineClosesThePieSlice)
{
  {
    TDrawPassScope pass;
    pass->ShadingMode = 1;
    SetCurrentColor4f(1, 0, 0, 1);
    ModelViewStack->Translate(64.5f, 64.5f, 0);  // lines through pixel centres
    GLDrawArc(0, 40, 0, 90, true);
    ModelViewStack->LoadIdentity();
  }
  Read();
  EXPECT_GE(Count(64, 70, 64, 100, 0xFF0000), 30);  // the edge along +y at 0 degrees
  EXPECT_GE(Count(70, 64, 100, 64, 0xFF0000), 30);  // the edge along +x at 90 degrees
  const int d = int(std::lround(40 / std::sqrt(2.0)));
  EXPECT_GT(Count(64 + d - 1, 64 + d - 1, 64 + d + 1, 64 + d + 1, 0xFF0000), 0);  // the arc
  EXPECT_EQ(Count(70, 70, 84, 84, 0xFF0000), 0);  // an outline, not a fill
  EXPECT_EQ(Count(20, 70, 58, 110, 0xFF0000), 0);  // nothing at negative angles
}

TEST_F(RoundShapes, UnitShapesAndCylinderBetweenPoints)
{
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    SetPickColor(1);
    GLDrawCylinderBetween(20, 64, 0, 100, 64, 0, 10);  // lies along x
    SetPickColor(2);
    GLDrawUnitCone(160, 64, 0, 20, 30);  // seen along its axis: a disk
    SetPickColor(3);
    GLDrawUnitDisk(220, 64, 0, 15);
  }
  SetCurrentColor4f(1, 1, 1, 1);
  GLDrawCircle(160, 64, 50, 40);
  Read();
  EXPECT_EQ(Id(60, 64), 1);
  EXPECT_EQ(Id(60, 72), 1);
  EXPECT_EQ(Id(60, 76), 0);
  EXPECT_EQ(Id(105, 64), 0);
  EXPECT_EQ(Id(160, 64), 2);
  EXPECT_EQ(Id(160, 86), 0);
  EXPECT_EQ(Id(220, 76), 3);
  EXPECT_EQ(Pixel(160, 103), 0xFFFFFFu);  // the circle's top
  EXPECT_EQ(Pixel(199, 64), 0xFFFFFFu);
}

TEST_F(RoundShapes, DegenerateShapesDrawNothing)
{
  const GLint lit = GLint(ShaderProgramTable[ProgLit].handle);
  glUseProgram(GLuint(lit));
  GLDrawUnitDisk(10, 10, 0, 0);
  GLDrawArc(10, 20, 0, 0, true);
  GLDrawCylinderBetween(0, 0, 0, 1e-7f, 0, 0, 5);
  EXPECT_EQ(CurrentProgram(), lit);
  GLDrawCylinderBetween(0, 0, 0, 2e-6f, 0, 0, 5);
  EXPECT_EQ(CurrentProgram(), 0);  // drawn: the unit cylinder leaves no program
  GLDrawUnitCylinder(0, 0, 0, 0, 0);
  EXPECT_EQ(CurrentProgram(), 0);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
}

}  // namespace
