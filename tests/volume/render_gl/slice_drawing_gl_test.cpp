// Slices drawn into a real frame buffer: one pixel per voxel shows the voxel's windowed
// colour, the threshold isoline runs through the slice, and a slice out of the clip range
// leaves only its outline.
#include <gtest/gtest.h>

#include "math/geometry/matrix_ops.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"
#include "volume/render/volume_render_settings.h"
#include "volume/render_gl/volume_gl_fixture.h"
#include "volume/volume_samples.h"

namespace {

// Value = 100 x + y; display grey = value mod 256; colour table (blue, green, red) =
// (grey, 255 - grey, 40).
std::unique_ptr<TRawVolume> SliceVolume()
{
  auto v = MakeVolume(8, 6, 3, [](int x, int y, int) { return 100 * x + y; });
  if (!v) return v;
  v->theMatrix = MatrixIdentity4x4D();
  v->FVisible = true;
  for (size_t k = 0; k < v->Win16bitLUT.size(); ++k) v->Win16bitLUT[k] = uint8_t(k & 0xFF);
  for (size_t g = 0; g < 256; ++g) v->mipLUT[g] = {uint8_t(g), uint8_t(255 - g), 40};
  v->isoLinesColors[0] = {0, 0, 255};
  v->isoLinesColors[1] = {255, 0, 0};
  return v;
}

}  // namespace

TEST_F(VolumeGLTest, SlicePixelsShowTheVoxelsAndTheIsoline)
{
  ResetVolumeRenderSettings();
  ShaderGammaCorrection = true;  // plain RGB texture: the frame buffer gets the bytes
  auto v = SliceVolume();
  ASSERT_TRUE(v);
  v->volThresholds = {60000, 60000};
  MakeTarget(v->xnum, v->ynum);
  ViewAlongZ(*v);
  v->DrawSlice(1, 2);
  auto pixels = ReadTarget();
  for (int y = 1; y < v->ynum - 1; ++y)
    for (int x = 1; x < v->xnum - 1; ++x) {
      const TRGBAPixel& p = pixels[size_t(y) * v->xnum + size_t(x)];
      const auto grey = uint8_t((100 * x + y) & 0xFF);
      EXPECT_EQ(p[0], 40) << x << "," << y;
      EXPECT_EQ(p[1], 255 - grey) << x << "," << y;
      EXPECT_EQ(p[2], grey) << x << "," << y;
      EXPECT_EQ(p[3], 255);
    }

  // Primary threshold 399: the isoline crosses x = 3.9999 + 0.5 on every row, the pixel
  // column 4 (centre 4.5) in the primary colour, drawn over the slice.
  v->volThresholds = {399, 60000};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  v->DrawSlice(1, 2);
  pixels = ReadTarget();
  for (int y = 1; y < v->ynum - 1; ++y) {
    const TRGBAPixel& p = pixels[size_t(y) * v->xnum + 4];
    EXPECT_EQ(p[0], 255) << y;
    EXPECT_EQ(p[1], 0) << y;
    EXPECT_EQ(p[2], 0) << y;
  }
  IsolinesShow = false;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  v->DrawSlice(1, 2);
  EXPECT_EQ(ReadTarget()[size_t(2) * v->xnum + 4][0], 40) << "no isolines when hidden";

  // Out of the clip range: no fill, only the outline.
  v->clip[1][2] = 1;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  v->DrawSlice(1, 2);
  pixels = ReadTarget();
  EXPECT_EQ(pixels[size_t(2) * v->xnum + 3][3], 0) << "inside the outline: nothing";
  int outline = 0;
  for (const TRGBAPixel& p : pixels) outline += p[2] == 255 && p[0] == 0 && p[1] == 0;
  EXPECT_GT(outline, 0) << "the blue outline of plane 2";

  v->FVisible = false;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  v->DrawSlice(1, 2);
  pixels = ReadTarget();
  for (const TRGBAPixel& p : pixels) ASSERT_EQ(p[3], 0) << "a hidden volume draws nothing";
  ShaderGammaCorrection = false;
  ResetVolumeRenderSettings();
}

TEST_F(VolumeGLTest, SlicesWiderThan1024VoxelsShowEveryColumn)
{
  ResetVolumeRenderSettings();
  ShaderGammaCorrection = true;
  auto v = MakeVolume(1100, 3, 2, [](int x, int, int) { return x; });
  ASSERT_TRUE(v);
  v->theMatrix = MatrixIdentity4x4D();
  v->FVisible = true;
  for (size_t k = 0; k < v->Win16bitLUT.size(); ++k) v->Win16bitLUT[k] = uint8_t(k & 0xFF);
  v->volThresholds = {60000, 60000};
  MakeTarget(v->xnum, v->ynum);
  ViewAlongZ(*v);
  v->DrawSlice(0, 2);
  const auto pixels = ReadTarget();
  for (int x : {100, 1023, 1024, 1050, 1098}) {
    const TRGBAPixel& p = pixels[size_t(1) * v->xnum + size_t(x)];
    EXPECT_EQ(p[0], x & 0xFF) << x;
    EXPECT_EQ(p[3], 255) << x;
  }
  ShaderGammaCorrection = false;
}
