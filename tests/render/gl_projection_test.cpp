/*
 * Checks the mapping from object space to window coordinates and back, and the packing of pick
 * numbers into the current colour. The projection tests feed identity or stack-built matrices
 * through GLProject and GLUnProject and compare against hand-computed pixels. The colour test
 * works on the shared DrawPass state, whose PickingPass flag decides whether SetPickColor has an
 * effect.
 */
#include "render/gl_projection.h"

#include <gtest/gtest.h>

#include "render/draw_color.h"
#include "render/matrix_stack.h"

namespace {

TMatrix4d Identity()
{
  TMatrix4d m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

TEST(GLProjection, OriginMapsToViewportCentreAndBack)
{
  const TGLViewport viewport{0, 0, 800, 600};
  double wx, wy, wz;
  // With identity matrices the origin stays at 0, the middle of the -1..1 range: x = 800 * (0 + 1)
  // / 2 = 400, and depth (0 + 1) / 2 = 0.5.
  GLProject(0, 0, 0, Identity(), Identity(), viewport, wx, wy, wz);
  EXPECT_DOUBLE_EQ(wx, 400);
  EXPECT_DOUBLE_EQ(wy, 300);
  EXPECT_DOUBLE_EQ(wz, 0.5);
  double ox, oy, oz;
  GLUnProject(400, 300, 0.5, Identity(), Identity(), viewport, ox, oy, oz);
  EXPECT_NEAR(ox, 0, 1e-12);
  EXPECT_NEAR(oy, 0, 1e-12);
  EXPECT_NEAR(oz, 0, 1e-12);
}

// Hand-worked: the ortho box (-400..400, -300..300, 0..10000) behind a shifted
// and turned view, onto a viewport at (10, 20).
TEST(GLProjection, RoundTripThroughViewAndOrthoProjection)
{
  T3DMatrixStack model, proj;
  model.Translate(5, -7, -2000);
  model.Rotate(30, 0, 1, 0);
  proj.Ortho(-400, 400, -300, 300, 0, 10000);
  const TGLViewport viewport{10, 20, 800, 600};
  double wx, wy, wz;
  GLProject(0, 0, 0, model.GetMatrix(), proj.GetMatrix(), viewport, wx, wy, wz);
  // The turn leaves the origin in place, so it lands at (5, -7, -2000). The box is as large as the
  // viewport, so one unit is one pixel; depth is 2000 / 10000 = 0.2.
  EXPECT_NEAR(wx, 10 + 400 + 5, 1e-9);
  EXPECT_NEAR(wy, 20 + 300 - 7, 1e-9);
  EXPECT_NEAR(wz, 0.2, 1e-12);
  double ox, oy, oz;
  GLUnProject(123, 456, 0.7, model.GetMatrix(), proj.GetMatrix(), viewport, ox, oy, oz);
  GLProject(ox, oy, oz, model.GetMatrix(), proj.GetMatrix(), viewport, wx, wy, wz);
  EXPECT_NEAR(wx, 123, 1e-9);
  EXPECT_NEAR(wy, 456, 1e-9);
  EXPECT_NEAR(wz, 0.7, 1e-12);
}

TEST(GLProjection, PickColourUsesTheLowThreeBytesOnlyInThePickingPass)
{
  SetCurrentColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  TDrawPassScope pass;
  pass->PickingPass = false;
  SetPickColor(1 * 65536 + 2 * 256 + 3);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{0.1f, 0.2f, 0.3f, 0.4f}));
  pass->PickingPass = true;
  SetPickColor(1 * 65536 + 2 * 256 + 3);
  // The lowest byte goes to red: 3, then 2 to green and 1 to blue.
  EXPECT_NEAR(DrawPass.CurrentColor[0] * 255, 3, 1e-4);
  EXPECT_NEAR(DrawPass.CurrentColor[1] * 255, 2, 1e-4);
  EXPECT_NEAR(DrawPass.CurrentColor[2] * 255, 1, 1e-4);
  EXPECT_FLOAT_EQ(DrawPass.CurrentColor[3], 1.0f);
  const TVector4f five = (SetPickColor(5), DrawPass.CurrentColor);
  // Bit 24 lies above the three colour bytes, so this number gives the same colour as 5.
  SetPickColor((1 << 24) + 5);
  EXPECT_EQ(DrawPass.CurrentColor, five);
}

}  // namespace
