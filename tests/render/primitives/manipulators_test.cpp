// Manipulators, grid and background: picking identifiers of the parts at known
// pixels, highlighting, restored settings, grid line counts and gradients.

#include "render/primitives/manipulators.h"

#include <cmath>

#include "primitive_test_fixture.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/lookup_tables.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/solid_shapes.h"
#include "render/render_foundation.h"

namespace {

using Manipulators = PrimitiveTest;

TEST_F(Manipulators, TransformGizmoPartsCarryTheirIdentifiers)
{
  LightSettings.lightIntensity = 3;
  ModelViewStack->Translate(128, 64, 0);
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    GLDrawTransformGizmo(0, 0, 0, 10, 0);
  }
  Read();
  EXPECT_EQ(LightSettings.lightIntensity, 3);
  EXPECT_EQ(ModelViewStack->StackPointer(), 0);
  EXPECT_EQ(SphereQuality, 2);
  const double d = 25 / std::sqrt(2.0);
  EXPECT_EQ(Id(int(128 + d), int(64 + d)), 10);  // ring about z
  EXPECT_EQ(Id(168, 64), 7);  // right screen handle, over the x arrowhead
  EXPECT_EQ(Id(88, 64), 7);  // left screen handle
  EXPECT_EQ(Id(128, 104), 2);  // y arrowhead
  EXPECT_EQ(Id(128, 64), 3);  // z arrowhead, nearest on the axis
  EXPECT_EQ(Id(132, 68), 4);  // plane handle z in front of the sphere
  EXPECT_EQ(Id(138, 74), 11);  // centre sphere, opaque in the picking pass
  EXPECT_EQ(Id(int(128 + 31 / std::sqrt(2.0)), int(64 - 31 / std::sqrt(2.0))), 12);  // screen ring
  EXPECT_EQ(Id(160, 110), 0);
}

TEST_F(Manipulators, OnlyTheActivePartChangesColour)
{
  pass_->ShadingMode = 1;
  ModelViewStack->Translate(128, 64, 0);
  GLDrawTransformGizmo(0, 0, 0, 10, 0);
  Read();
  const std::vector<uint8_t> normal = pixels_;
  Clear();
  GLDrawTransformGizmo(0, 0, 0, 10, 10);
  Read();
  const double d = 25 / std::sqrt(2.0);
  const int rx = int(128 + d), ry = int(64 + d);
  const uint32_t ringActive = Pixel(rx, ry), handleActive = Pixel(88, 64);
  pixels_ = normal;
  EXPECT_NE(Pixel(rx, ry), ringActive);
  EXPECT_EQ(Pixel(88, 64), handleActive);
  EXPECT_EQ(ringActive, 0x0000FFu);  // active ring: pure blue
  EXPECT_EQ(DrawPass.ShadingMode, 1);
}

TEST_F(Manipulators, RotationGizmoAndSphereOnTop)
{
  ModelViewStack->Translate(128, 64, 0);
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    GLDrawRotationGizmo(100, 0);
  }
  Read();
  const double d = 55.2 / std::sqrt(2.0);
  EXPECT_EQ(Id(int(128 + d), int(64 + d)), 15);
  EXPECT_EQ(Id(128 + 77, 64), 7);  // both diamonds report 7
  EXPECT_EQ(Id(128 - 79, 64), 7);
  EXPECT_EQ(Id(148, 84), 16);
  Clear();
  ModelViewStack->LoadIdentity();
  SetCurrentColor4f(0, 0, 1, 1);
  {
    TDrawPassScope pass;
    pass->ShadingMode = 1;
    GLDrawSphere(60, 64, 200, 40);  // far nearer than the sphere on top
  }
  GLDrawSphereOnTop(60, 64, 0, 10);
  GLint depth = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &depth);
  EXPECT_EQ(depth, GL_LEQUAL);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{1, 1, 1, 1}));
  Read();
  EXPECT_NE(Pixel(60, 64) & 0xFFFF00, 0u);  // white-ish, not the blue sphere in front
  EXPECT_EQ(Pixel(60, 80), 0x0000FFu);
}

TEST_F(Manipulators, GridCountsAndDashes)
{
  EXPECT_EQ(PlaneGridVertices(10, 0).size(), 2004u);  // n = 250
  EXPECT_EQ(PlaneGridVertices(3, 0).size(), 4u * 1667u);  // n = 833
  EXPECT_EQ(PlaneGridVertices(10, 1)[0], (vector3{-2500, 0, -2500}));
  EXPECT_EQ(PlaneGridVertices(10, 5)[0], (vector3{0, -2500, -2500}));
  LightSettings.skylightIntensity = 7;
  EXPECT_THROW(GLDrawPlaneGrid(0, tagRGBTRIPLE{0, 0, 255}, 0), std::out_of_range);
  EXPECT_EQ(LightSettings.skylightIntensity, 7);
  ModelViewStack->Translate(0.5f, 0.5f, 0);  // lines through pixel centres
  GLDrawPlaneGrid(50, tagRGBTRIPLE{0, 0, 255}, 0);
  Read();
  EXPECT_GT(Count(50, 0, 50, kHeight - 1, 0xFF0000), 20);  // a dashed column
  EXPECT_LT(Count(50, 0, 50, kHeight - 1, 0xFF0000), 110);
  EXPECT_EQ(Count(75, 1, 75, 49, 0xFF0000), 0);  // between the lines
}

TEST_F(Manipulators, BackgroundGradients)
{
  const tagRGBTRIPLE white{255, 255, 255}, black{0, 0, 0}, red{0, 0, 255};
  GLDrawBackground(1, 1, red, white, black);
  Read();
  EXPECT_LT(Pixel(0, 0) & 0xFF, 16u);  // colour3 bottom-left
  EXPECT_GE(Pixel(kWidth - 1, kHeight - 1) & 0xFF, 250u);  // colour2 top-right
  EXPECT_NEAR(double(Pixel(0, kHeight - 1) & 0xFF), 127, 3);
  EXPECT_EQ(ModelViewStack->StackPointer(), 0);
  EXPECT_EQ(ProjectionStack->StackPointer(), 0);
  GLDrawBackground(0, 0, red, white, black);
  Read();
  EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
  EXPECT_EQ(Alpha(100, 100), 0u);  // alpha writes are off
  GLDrawBackground(1, 9, red, white, black);
  Read();
  EXPECT_EQ(Pixel(100, 100), 0u);
}

}  // namespace
