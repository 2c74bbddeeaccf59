#include "render/overlay_control.h"

#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "platform/bitmap.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"

namespace {

// A list with one 3 x 2 picture: top row red, green, blue; bottom row white,
// black, grey, all with alpha 0x80 (dropped by the copy).
bool OneImage(int32_t index, Bitmap& image)
{
  if (index != 0) return false;
  image = Bitmap(3, 2);
  const uint32_t colors[6] = {0x80FF0000, 0x8000FF00, 0x800000FF,
                              0x80FFFFFF, 0x80000000, 0x80808080};
  for (int i = 0; i < 6; ++i) image.SetPixel(i % 3, i / 3, colors[i]);
  return true;
}

TEST(OverlayControl, AssignCopiesTwentyFourBitRowsFromTheTop)
{
  TOGLOverlayControl control;
  control.Assign(OneImage, 0);
  EXPECT_EQ(control.width, 3);
  EXPECT_EQ(control.height, 2);
  ASSERT_EQ(control.theBits.size(), 6u);
  EXPECT_EQ(control.theBits[0].rgbtRed, 0xFF);
  EXPECT_EQ(control.theBits[0].rgbtBlue, 0);
  EXPECT_EQ(control.theBits[2].rgbtBlue, 0xFF);
  EXPECT_EQ(control.theBits[5].rgbtGreen, 0x80);
  control.Assign(OneImage, 7);
  EXPECT_EQ(control.width, 3);
  EXPECT_EQ(control.theBits.size(), 6u);
  EXPECT_EQ(control.cursor, 0);
}

class OverlayDraw : public GLTest {
protected:
  void SetUp() override
  {
    GLTest::SetUp();
    RequireShaderPrograms();
    ProjectionStack->LoadIdentity();
    ProjectionStack->Ortho(0, kWidth, 0, kHeight, -1, 1);
    ModelViewStack->LoadIdentity();
    // Depth cleared to the nearest value: only GL_ALWAYS draws.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearDepth(0.0);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  void TearDown() override
  {
    DeleteShaderPrograms();
    GLTest::TearDown();
  }
  std::array<uint8_t, 4> Pixel(const std::vector<uint8_t>& px, int x, int y) const
  {
    const size_t i = 4 * (size_t(y) * kWidth + x);
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
};

TEST_F(OverlayDraw, ImageCoversTheRectangleOverTheSceneTopRowAtZero)
{
  TOGLOverlayControl control;
  control.Assign(OneImage, 0);
  SetCurrentColor4f(1, 1, 1, 1);
  control.DrawSimple(30, 20);  // 10 x 10 pixels per image pixel
  const auto px = ReadPixels();
  EXPECT_EQ(Pixel(px, 5, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(px, 15, 5), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(px, 25, 5), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(px, 15, 15), (std::array<uint8_t, 4>{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(px, 25, 15), (std::array<uint8_t, 4>{128, 128, 128, 255}));
  EXPECT_EQ(Pixel(px, 35, 5), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The picture is opaque: its alpha is the current colour's. Without gamma correction in the
// shaders the picture is an sRGB texture, linearised when sampled for the framebuffer's own
// conversion: mid grey 128 reads back as (128 / 255)^2.2 = 0.2195 (56) with that conversion off.
TEST_F(OverlayDraw, AlphaFromTheCurrentColourAndSRGBPictureWithoutShaderGamma)
{
  TOGLOverlayControl control;
  control.Assign(OneImage, 0);
  SetCurrentColor4f(1, 1, 1, 0.5f);
  control.DrawSimple(30, 20);
  auto px = ReadPixels();
  EXPECT_EQ(Pixel(px, 5, 5)[0], 255);
  EXPECT_NEAR(Pixel(px, 5, 5)[3], 128, 1);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ShaderGammaCorrection = false;
  SetCurrentColor4f(1, 1, 1, 1);
  control.DrawSimple(30, 20);
  ShaderGammaCorrection = true;
  px = ReadPixels();
  EXPECT_EQ(Pixel(px, 5, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_NEAR(Pixel(px, 25, 15)[0], 56, 1);
  EXPECT_NEAR(Pixel(px, 25, 15)[2], 56, 1);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OverlayDraw, PickingRectangleHoldsExactlyTheIdentifier)
{
  TOGLOverlayControl control;
  {
    TDrawPassScope pass;
    pass->PickingPass = true;
    SetPickColor(0x030201);
    control.DrawSimpleNoTexture(40, 30);
  }
  const auto px = ReadPixels();
  EXPECT_EQ(Pixel(px, 0, 0), (std::array<uint8_t, 4>{1, 2, 3, 255}));
  EXPECT_EQ(Pixel(px, 39, 29), (std::array<uint8_t, 4>{1, 2, 3, 255}));
  EXPECT_EQ(Pixel(px, 40, 29), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

}  // namespace
