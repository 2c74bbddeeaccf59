#include <cstdlib>

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitive_meshes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/draw_object.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shader_programs.h"

namespace {

class CameraTarget : public GLTest {
protected:
  void SetUp() override
  {
    GLTest::SetUp();
    RequireShaderPrograms();
    BuildPrimitiveMeshes();
    AxesStyle = 0;
    AxesColorStyle = 0;
    DrawTargetBox = true;
    AxesIntegrated = true;
    camera.UpdateMatrix();
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(-500, 500, -250, 250, 0, 10000);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override
  {
    DeletePrimitiveMeshes();
    DeleteShaderPrograms();
    GLTest::TearDown();
  }
  const TDrawObject* Object(const VDrawCanvas& canvas, const std::string& name)
  {
    for (const auto& object : canvas.DrawObjects)
      if (object->name == name) return object.get();
    return nullptr;
  }
  TOpenGlCamera camera;
};

TEST_F(CameraTarget, AxesAndBoxAppearAroundTheTarget)
{
  camera.DrawTarget();
  const std::vector<uint8_t> px = ReadPixels();
  auto pixel = [&](int x, int y) { return &px[4 * (size_t(y) * kWidth + x)]; };
  auto red = [&](int x, int y) { return pixel(x, y)[0] == 255 && pixel(x, y)[1] == 0; };
  auto green = [&](int x, int y) { return pixel(x, y)[1] == 255 && pixel(x, y)[0] == 0; };
  // 1000 units across 256 pixels: the x axis runs right of the centre, y up.
  EXPECT_TRUE(red(170, 63) || red(170, 64));
  EXPECT_FALSE(red(80, 63) || red(80, 64));
  EXPECT_TRUE(green(127, 100) || green(128, 100));
  EXPECT_FALSE(green(127, 20) || green(128, 20));
  // The orange box of half-size 50 units (12.8 pixels) crosses row 80.
  int orange = 0;
  for (int x = 100; x < 156; ++x)
    orange += pixel(x, 76)[0] == 255 && pixel(x, 76)[1] > 100 && pixel(x, 76)[1] < 200;
  EXPECT_GE(orange, 2);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(CameraTarget, RecordsAxesAndTargetObjects)
{
  VDrawCanvas canvas;
  TDrawPassScope pass;
  pass->vdCanvas = &canvas;
  pass->vdRecording = true;
  camera.LookAt(10, 20, 30);
  camera.DrawTarget();
  const TDrawObject* axes = Object(canvas, "Axes");
  ASSERT_NE(axes, nullptr);
  EXPECT_EQ(axes->lnNPos, 6);
  EXPECT_EQ(axes->linesArray[1].pt, (vector3{2000, 0, 0}));
  const TDrawObject* target = Object(canvas, "Camera Target");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->transformMatrix[12], 10.0);
  EXPECT_EQ(target->transformMatrix[14], 30.0);
  // Three coloured segments, then two wire boxes of 10 + 6 vertices each.
  EXPECT_EQ(target->lnNPos, 6 + 2 * 16);
  EXPECT_EQ(target->colorsArray.back(), (vector4{1, 0.5f, 0, 1}));
}

TEST_F(CameraTarget, OtherAxesStyleRecordsAnEmptyAxesObject)
{
  VDrawCanvas canvas;
  TDrawPassScope pass;
  pass->vdCanvas = &canvas;
  pass->vdRecording = true;
  AxesStyle = 2;
  DrawTargetBox = false;
  camera.DrawTarget();
  const TDrawObject* axes = Object(canvas, "Axes");
  ASSERT_NE(axes, nullptr);
  EXPECT_EQ(axes->lnNPos, 0);
  EXPECT_EQ(Object(canvas, "Camera Target"), nullptr);
}

// Axes not integrated with the scene show over a nearer surface, in the single axes colour
// when that is chosen; integrated ones are hidden by it. Depth writing and the depth test
// are left as the scene draws.
TEST_F(CameraTarget, SeparateAxesDrawOverTheSceneInTheirColour)
{
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  AxesColorStyle = 1;
  AxesColor.rgbtRed = 0;
  AxesColor.rgbtGreen = 200;
  AxesColor.rgbtBlue = 255;
  DrawTargetBox = false;
  for (const bool integrated : {true, false}) {
    SCOPED_TRACE(integrated);
    AxesIntegrated = integrated;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A dark surface 1000 units in front of the target plane.
    SetCurrentColor4f(0.2f, 0.2f, 0.2f, 1);
    GLDrawVertices(GL_TRIANGLE_FAN,
                   {{-600, -300, 1000}, {600, -300, 1000}, {600, 300, 1000}, {-600, 300, 1000}});
    camera.DrawTarget();
    const std::vector<uint8_t> px = ReadPixels();
    auto axisColoured = [&](int x, int y) {
      const uint8_t* p = &px[4 * (size_t(y) * kWidth + x)];
      return p[0] < 10 && std::abs(p[1] - 200) <= 2 && p[2] > 250;
    };
    // Along the x axis right of the centre and along the y axis above it.
    const bool xAxis = axisColoured(170, 63) || axisColoured(170, 64);
    const bool yAxis = axisColoured(127, 100) || axisColoured(128, 100);
    EXPECT_EQ(xAxis, !integrated);
    EXPECT_EQ(yAxis, !integrated);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_TRUE);
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
  }
  glDisable(GL_DEPTH_TEST);
}

}  // namespace
