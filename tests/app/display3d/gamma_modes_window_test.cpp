// The 3D view's two gamma modes in the real main window: the shaders encode the gamma
// themselves ("Gamma correction in shaders" checked, the default), or they write linear
// colour and an sRGB frame buffer encodes it. Either way a display colour comes out as
// the same bytes on the screen and in off-screen pictures, with and without multisampling.

#include <QImage>
#include <QString>
#include <cstdlib>

#include "app/display3d/view3d_window_fixture.h"
#include "render/shader_programs.h"

namespace {

struct TGammaMode {
  bool shaderGamma;
  bool multisampling;
};

std::string ModeName(const ::testing::TestParamInfo<TGammaMode>& info)
{
  return std::string(info.param.shaderGamma ? "ShaderGamma" : "SRGBFramebuffer") +
         (info.param.multisampling ? "Multisampled" : "SingleSampled");
}

// Channels within 2 of the display colour: the shaders linearise with the exponent 2.2
// and an sRGB buffer encodes with the sRGB curve, so mid tones may differ by one or two
// (200, 150, 100 come back as 201, 151, 100 from the sRGB buffer, worked by hand).
::testing::AssertionResult NearColour(uint32_t got, uint32_t want)
{
  const int shifts[] = {16, 8, 0};
  for (int shift : shifts)
    if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
      return ::testing::AssertionFailure()
             << QString::number(got, 16).toStdString() << " instead of about "
             << QString::number(want, 16).toStdString();
  return ::testing::AssertionSuccess();
}

class View3DGammaMode : public View3DWindow, public ::testing::WithParamInterface<TGammaMode> {
protected:
  static constexpr uint32_t kBackground = 0xFFC89664u;  // 200, 150, 100
  static constexpr uint32_t kImage = 0xFFB4783Cu;  // 180, 120, 60

  void BeforeWindow() override
  {
    GeneralSettings.noSRGBFramebuffer = GetParam().shaderGamma;
    GeneralSettings.multisampleAntialiasing = GetParam().multisampling;
    View3DSettings.backgroundStyle = 0;
    View3DSettings.backgroundColors[0] = {100, 150, 200};  // blue, green, red
  }
  void TearDown() override
  {
    View3DWindow::TearDown();
    // The flag outlives the window; the next context starts from the default.
    ShaderGammaCorrection = true;
  }
};

TEST_P(View3DGammaMode, ADisplayColourKeepsItsBytesOnScreenAndOffScreen)
{
  ASSERT_TRUE(OpenGLReady);
  ASSERT_EQ(ShaderGammaCorrection, GetParam().shaderGamma);
  if (GetParam().multisampling) ASSERT_GT(ViewSampleCount, 1) << AntialiasingText;
  AddImage(400, kImage);
  Show3DPage();
  const QPoint inside = PixelOf(200, 200), outside = PixelOf(-200, -200);
  QImage frame = Frame();
  EXPECT_TRUE(NearColour(frame.pixel(outside), kBackground)) << "background on screen";
  EXPECT_TRUE(NearColour(frame.pixel(inside), kImage)) << "image on screen";

  Bitmap picture;
  ASSERT_TRUE(View().GetOpenGL3D_OffScreen(picture, 640, 480));
  const double scale = 480.0 / (2.0 * Zoom3D);
  EXPECT_TRUE(NearColour(picture.Pixel(5, 5), kBackground)) << "background off screen";
  EXPECT_TRUE(NearColour(picture.Pixel(int(320 + 200 * scale), int(240 - 200 * scale)), kImage))
      << "image off screen";

  // A picking pass draws linear in between; the next frame is encoded as before.
  Hover(inside);
  frame = Frame();
  EXPECT_TRUE(NearColour(frame.pixel(outside), kBackground)) << "background after picking";
  EXPECT_TRUE(NearColour(frame.pixel(inside), kImage)) << "image after picking";
}

INSTANTIATE_TEST_SUITE_P(Modes, View3DGammaMode,
                         ::testing::Values(TGammaMode{true, false}, TGammaMode{true, true},
                                           TGammaMode{false, false}, TGammaMode{false, true}),
                         ModeName);

}  // namespace
