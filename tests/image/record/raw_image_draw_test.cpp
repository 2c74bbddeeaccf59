// The image drawn in the 3D view (needs an OpenGL context: run under xvfb-run -a):
// texture placement, clipping, blending modes, selection overlay, picking, the clip-box
// handles, the state left behind and the recorded scene.

#include <gtest/gtest.h>

#include "image/record/raw_image.h"
#include "image_samples.h"
#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/primitive_test_fixture.h"
#include "render/recorder/vdraw_canvas.h"

namespace {

bool BlendEnabled()
{
  GLboolean on = GL_FALSE;
  glGetBooleanv(GL_BLEND, &on);
  return on == GL_TRUE;
}

constexpr uint32_t kRgbRed = 0xFF0000, kRgbGreen = 0x00FF00, kRgbBlue = 0x0000FF,
                   kRgbWhite = 0xFFFFFF;

// A 4 x 2 image of pure colours, each pixel 20 x 20 window pixels, its top-left corner
// at window (10, 10) (window y grows upwards, so image row 1 lies above row 0).
class ImageDraw : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    SetSamples<uint8_t>(
        im, 3, 8, 4, 2,
        {0,   0,   255, 0,   255, 0, 255, 0,   0, 255, 255, 255,  // red green blue white
         255, 255, 255, 255, 0,   0, 0,   255, 0, 0,   0,   255});  // white blue green red
    im.theMatrix = MatrixIdentity4x4D();
    im.theMatrix[0] = im.theMatrix[5] = 20;
    im.theMatrix[12] = im.theMatrix[13] = 10;
  }
  // Window colour at the centre of image pixel (c, r).
  uint32_t At(int c, int r) const { return Pixel(10 + 20 * c + 10, 10 + 20 * r + 10); }

  TRawImage im;
};

TEST_F(ImageDraw, TexelsLandOnTheirPixels)
{
  ASSERT_TRUE(im.DrawOgl(0));
  Read();
  EXPECT_EQ(At(0, 0), kRgbRed);
  EXPECT_EQ(At(1, 0), kRgbGreen);
  EXPECT_EQ(At(2, 0), kRgbBlue);
  EXPECT_EQ(At(3, 0), kRgbWhite);
  EXPECT_EQ(At(0, 1), kRgbWhite);
  EXPECT_EQ(At(3, 1), kRgbRed);
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_EQ(Pixel(95, 20), 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageDraw, InterpolatePixelsSmoothsBetweenTexels)
{
  // Just left of the border between red (0, 0) and green (1, 0): nearest stays red,
  // linear filtering mixes in green.
  for (const bool smooth : {false, true}) {
    InterpolatePixels = smooth;
    Clear();
    ASSERT_TRUE(im.DrawOgl(0));
    Read();
    const uint32_t p = Pixel(10 + 19, 20);
    EXPECT_EQ(p == kRgbRed, !smooth) << std::hex << p;
    EXPECT_EQ(((p >> 8) & 0xFF) > 64, smooth) << std::hex << p;
  }
  InterpolatePixels = false;
}

TEST_F(ImageDraw, ClipBoxLimitsTheRectangle)
{
  im.clip[1][0] = 2;
  ASSERT_TRUE(im.DrawOgl(0));
  Read();
  EXPECT_EQ(At(1, 0), kRgbGreen);
  EXPECT_EQ(At(2, 0), 0u);
}

TEST_F(ImageDraw, MaximumBlendingKeepsTheBrighterColour)
{
  // Over a blue ground: alpha blending covers it, maximum blending adds red to it.
  for (const auto& [mode, expected] :
       {std::pair{tImBlend_Alpha, kRgbRed}, {tImBlend_Max, 0xFF00FFu}}) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    im.blendingMode = mode;
    ASSERT_TRUE(im.DrawOgl(0));
    Read();
    EXPECT_EQ(At(0, 0), expected) << mode;
  }
}

TEST_F(ImageDraw, StateIsLeftAsFoundAndInvisibleImagesDrawNothing)
{
  const TMatrix4d top = ModelViewStack->GetMatrix();
  im.blendingMode = tImBlend_Max;
  im.AllSelection();
  ASSERT_TRUE(im.DrawOgl(4));
  GLint equation = 0, unit = 0;
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  EXPECT_EQ(equation, GL_FUNC_ADD);
  EXPECT_EQ(unit, GL_TEXTURE0);
  EXPECT_FALSE(BlendEnabled());
  EXPECT_EQ(ModelViewStack->GetMatrix(), top);

  Clear();
  im.SetVisible(false);
  EXPECT_FALSE(im.DrawOgl(0));
  Read();
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImageDraw, SelectionOverlayTintsSelectedPixels)
{
  im.SelectionSelect(15, 15, 0, true, 1);  // pixel (0, 0), red
  ASSERT_TRUE(im.DrawOgl(0));
  Read();
  // Fully opaque overlay: (red + green) / 2.
  const uint32_t tinted = At(0, 0);
  EXPECT_NEAR(int(tinted >> 16), 128, 1);
  EXPECT_NEAR(int((tinted >> 8) & 0xFF), 128, 1);
  EXPECT_EQ(tinted & 0xFF, 0u);
  EXPECT_EQ(At(1, 0), kRgbGreen);
  EXPECT_EQ(At(0, 1), kRgbWhite);
}

TEST_F(ImageDraw, PickingColourCoversTheWholeImage)
{
  im.clip[1][0] = 1;  // picking ignores the clip box
  im.DrawOglSelection(0x030201);
  Read();
  EXPECT_EQ(Id(80, 40), 0x030201);
  EXPECT_EQ(Count(10, 10, 89, 49, 0x010203), 80 * 40);
  EXPECT_EQ(Id(5, 5), 0);
  EXPECT_FALSE(DrawPass.PickingPass);
}

TEST_F(ImageDraw, ClipBoxHandlesCarryTheirPickingCodes)
{
  pass_->PickingPass = true;
  SpecularLight = true;
  im.DrawClippingBox(false);
  Read();
  EXPECT_TRUE(SpecularLight);
  EXPECT_EQ(Id(10, 30), 20);  // left edge at mid height
  EXPECT_EQ(Id(89, 30), 21);
  EXPECT_EQ(Id(50, 10), 22);
  EXPECT_EQ(Id(50, 49), 23);
  EXPECT_EQ(Id(30, 20), 0);
  EXPECT_FALSE(BlendEnabled());
}

TEST_F(ImageDraw, RecordedSceneHoldsTheWholeImage)
{
  VDrawCanvas canvas;
  pass_->vdRecording = true;
  pass_->vdCanvas = &canvas;
  im.name = "Lateral";
  im.clip[1][0] = 1;
  ASSERT_TRUE(im.DrawOgl(0));
  ASSERT_EQ(canvas.DrawObjects.size(), 1u);
  const TDrawObject& object = *canvas.DrawObjects[0];
  EXPECT_EQ(object.name, "Lateral");
  EXPECT_EQ(object.transformMatrix, im.theMatrix);
  EXPECT_EQ(object.triPosAr, (TV3Array{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}));
  ASSERT_TRUE(object.tex);
  EXPECT_EQ(object.texDims, (vectori2{4, 2}));
  // A JPEG stream.
  EXPECT_EQ(object.tex->Bytes().substr(0, 2), "\xFF\xD8");
}

}  // namespace
