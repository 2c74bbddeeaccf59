// The 2D histogram drawn into the upper pane's coordinates: the texture covers the
// histogram square, and nothing shows before the histogram is computed.
#include <gtest/gtest.h>

#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/shader_programs.h"
#include "volume/render_gl/volume_gl_fixture.h"

TEST_F(VolumeGLTest, HistogramTextureCoversTheSquare)
{
  ShaderGammaCorrection = true;
  MakeTarget(256, 256);
  ModelViewStack->LoadIdentity();
  ProjectionStack->LoadIdentity();
  ProjectionStack->Ortho(0, 256, 0, 256, -100, 100);
  glDisable(GL_DEPTH_TEST);
  TRawVolume v;
  v.theMaxHisto = 0;
  v.DrawHistogram(true, true, false);
  for (const TRGBAPixel& p : ReadTarget()) ASSERT_EQ(p[3], 0) << "nothing before the first computation";

  v.theMaxHisto = 8;
  v.theHistogram.assign(65536, 8);  // every cell at the maximum: white
  v.theHistogramLabels.assign(65536, 0);
  v.theHistogramLabels[size_t(40) * 256 + 200] = 1;  // intensity 40, gradient 200: green
  v.DrawHistogram(false, false, false);
  const auto pixels = ReadTarget();
  const TRGBAPixel centre = pixels[size_t(128) * 256 + 128];
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[2], 255);
  // 256 classes span 0..255: the pixel centred at y = 199.5 shows class 199.5 * 256 / 255.
  const TRGBAPixel labelled = pixels[size_t(199) * 256 + 40];
  EXPECT_EQ(labelled[0], 0);
  EXPECT_EQ(labelled[1], 255);
  EXPECT_EQ(pixels[size_t(128) * 256 + 255][3], 0) << "the square ends at 255";
  ShaderGammaCorrection = false;
}
