// Record widgets drawn in an off-screen OpenGL view whose object x, y are window
// pixels: picking identifiers and colours read back at known positions.

#include <stdexcept>

#include "../../render/primitives/primitive_test_fixture.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_ops.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitive_meshes.h"
#include "render/primitives/draw_settings.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/render_foundation.h"
#include "test_records.h"

namespace {

class RecordWidgetsGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    record_.theMatrix = MatrixIdentity4x4D();
  }
  void TearDown() override
  {
    MainCamera = nullptr;
    PrimitiveTest::TearDown();
  }
  // Draws through draw in the picking pass and reads the frame.
  template <class F>
  void Pick(F draw)
  {
    {
      TDrawPassScope pass;
      pass->PickingPass = true;
      draw();
    }
    Read();
  }
  TTestMesh record_;
};

TEST_F(RecordWidgetsGL, BoundingBoxWithPrincipalAxes)
{
  struct TGrey : TMainServices {
    float GetBackgroundContrastGrey() override { return 1; }
  } grey;
  InstallMainServices(&grey);
  record_.boundingCoords = {{{40.5, 20.5, -5}, {200.5, 100.5, 5}}};
  record_.CG = {120.5, 60.5, 0};
  // The first axis is vertical on screen, the second horizontal, the third faces the viewer.
  record_.eigenVectors = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
  const int32_t depth = ModelViewStack->StackPointer();
  record_.DrawBoundingBox(false);
  InstallMainServices(nullptr);
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  Read();
  EXPECT_EQ(Pixel(40, 60), 0xFFFFFFu);  // left edge in the background grey
  EXPECT_EQ(Pixel(80, 100), 0xFFFFFFu);  // top edge
  EXPECT_EQ(Pixel(120, 40), 0xFF0000u);  // first axis
  EXPECT_EQ(Pixel(160, 60), 0x00FF00u);  // second axis
  // Both axes run 0.6 of the diagonal (sqrt(160^2 + 80^2 + 10^2) = 179.2) each way:
  // 107.5 pixels, out past the box to the right and out of the view at top and bottom.
  EXPECT_EQ(Pixel(226, 60), 0x00FF00u);
  EXPECT_EQ(Pixel(230, 60), 0u);
  EXPECT_EQ(Pixel(120, 2), 0xFF0000u);

  Clear();
  record_.DrawBoundingBox(true);
  Read();
  EXPECT_EQ(Pixel(40, 60), 0xFF0000u);  // highlighted: red box
}

TEST_F(RecordWidgetsGL, HiddenRecordDrawsOnlyAHighlightedBox)
{
  record_.boundingCoords = {{{40.5, 20.5, -5}, {200.5, 100.5, 5}}};
  record_.clip = record_.boundingCoords;
  record_.FVisible = false;
  record_.DrawBoundingBox(false);
  record_.DrawWidgetBox();
  record_.DrawClippingBox(false);
  record_.DrawUserAxis();
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
  record_.DrawBoundingBox(true);
  Read();
  EXPECT_EQ(Pixel(40, 60), 0xFF0000u);
}

TEST_F(RecordWidgetsGL, BoundingBoxIsRecordedUnderTheRecordName)
{
  VDrawCanvas canvas;
  {
    TDrawPassScope pass;
    pass->vdCanvas = &canvas;
    pass->vdRecording = true;
    record_.name = "Skull";
    record_.boundingCoords = {{{0, 0, 0}, {10, 10, 10}}};
    record_.DrawBoundingBox(true);
  }
  ASSERT_EQ(canvas.DrawObjects.size(), 1u);
  EXPECT_EQ(canvas.DrawObjects[0]->name, "BB: Skull");
  EXPECT_EQ(canvas.DrawObjects[0]->lnN, 12);  // the twelve box edges
  EXPECT_EQ(canvas.Current(), nullptr);
}

TEST_F(RecordWidgetsGL, ManipulatorsFaceTheCamera)
{
  // c = h = |(40, 40, 200)| = 207.8: handle bars from 4.2 to 20.8 pixels beyond the box,
  // 2.1 thick, rings of radius 20.8.
  record_.boundingCoords = {{{80, 40, -100}, {120, 80, 100}}};
  TOpenGlCamera camera;
  MainCamera = &camera;
  const TLightSettings lights = LightSettings;
  DefaultLightSettings.lightIntensity = 40;
  const int32_t depth = ModelViewStack->StackPointer();
  Pick([&] { record_.DrawWidgetBox(); });
  DefaultLightSettings = TLightSettings{};
  EXPECT_EQ(LightSettings, lights);
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_EQ(Id(132, 60), 48);  // x bar beyond x maximum
  EXPECT_EQ(Id(140, 75), 48);  // x ring, seen edge-on
  EXPECT_EQ(Id(100, 92), 49);  // y bar beyond y maximum
  EXPECT_EQ(Id(115, 75), 56);  // z ring about the box centre, facing the viewer
  EXPECT_EQ(Id(68, 60), 0);  // nothing beyond x minimum

  // A camera looking along -x at the x maximum face from behind: the x handle
  // moves beyond x minimum, the others stay.
  camera.cameraPos.eye = {-1, 0, 0};
  Clear();
  Pick([&] { record_.DrawWidgetBox(); });
  EXPECT_EQ(Id(68, 60), 48);
  EXPECT_EQ(Id(132, 60), 0);
  EXPECT_EQ(Id(100, 92), 49);
}

TEST_F(RecordWidgetsGL, ManipulatorsAreLitByTheWidgetLights)
{
  record_.boundingCoords = {{{80, 40, -100}, {120, 80, 100}}};
  pass_->ShadingMode = 0;
  const TLightSettings dark{0, 0, 0, 0, 190, 15, 135, -20};
  auto barColour = [&] {
    Clear();
    record_.DrawWidgetBox();
    Read();
    return Pixel(132, 60);  // x bar
  };
  LightSettings = dark;
  EXPECT_NE(barColour(), 0u);
  EXPECT_EQ(LightSettings, dark);
  LightSettings = TLightSettings{};
  DefaultLightSettings = dark;
  EXPECT_EQ(barColour(), 0u);
  DefaultLightSettings = TLightSettings{};
}

TEST_F(RecordWidgetsGL, ClippingBoxHandlesCarryTheirFaces)
{
  // Bounding-box edges 150 + 90 + 60: handles 5 thick, 10 wide.
  record_.boundingCoords = {{{0, 0, 0}, {150, 90, 60}}};
  record_.clip = {{{60.5, 20.5, -40}, {180.5, 100.5, 40}}};
  const int32_t depth = ModelViewStack->StackPointer();
  Pick([&] { record_.DrawClippingBox(false); });
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_EQ(Id(58, 58), 20);
  EXPECT_EQ(Id(183, 58), 21);
  EXPECT_EQ(Id(118, 18), 22);
  EXPECT_EQ(Id(118, 103), 23);
  EXPECT_EQ(Id(118, 58), 25);  // the z maximum handle lies in front of z minimum
  EXPECT_EQ(Id(53, 58), 0);  // just beyond the handle
  EXPECT_EQ(Id(58, 67), 0);

  // A placement scaling by 2 doubles the handles' world size (10) but not their
  // own size (5).
  for (size_t i : {0u, 5u, 10u}) record_.theMatrix[i] = 2;
  record_.clip = {{{30.25, 10.25, -20}, {90.25, 50.25, 20}}};
  Clear();
  Pick([&] { record_.DrawClippingBox(false); });
  EXPECT_EQ(Id(56, 58), 20);
  EXPECT_EQ(Id(51, 58), 20);
  EXPECT_EQ(Id(49, 58), 0);
}

TEST_F(RecordWidgetsGL, ClippingBoxColoursAndRestoredState)
{
  record_.boundingCoords = {{{0, 0, 0}, {150, 90, 60}}};
  record_.clip = {{{60.5, 20.5, -40}, {180.5, 100.5, 40}}};
  SpecularLight = true;
  record_.DrawClippingBox(false);
  Read();
  EXPECT_EQ(Pixel(90, 60), 0x0000FFu);  // cross on the z maximum face, opaque
  const uint32_t slab = Pixel(58, 58);  // x minimum handle, half transparent over black
  EXPECT_EQ(slab & 0xFFFF, 0u);
  EXPECT_GT(slab >> 16, 0x40u);
  EXPECT_LT(slab >> 16, 0xD0u);
  EXPECT_TRUE(SpecularLight);
  GLint blend = 1, cull = 1;
  glGetIntegerv(GL_BLEND, &blend);
  glGetIntegerv(GL_CULL_FACE, &cull);
  EXPECT_EQ(blend, 0);
  EXPECT_EQ(cull, 0);

  // A failing primitive still gives back the light state and the stack.
  const TLightSettings lights = LightSettings;
  DefaultLightSettings.lightIntensity = 40;
  const int32_t depth = ModelViewStack->StackPointer();
  DeletePrimitiveMeshes();
  EXPECT_THROW(record_.DrawClippingBox(false), std::out_of_range);
  DefaultLightSettings = TLightSettings{};
  EXPECT_EQ(LightSettings, lights);
  EXPECT_TRUE(SpecularLight);
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
}

TEST_F(RecordWidgetsGL, UserAxisSpheresAndBars)
{
  // Diagonal 223.6: spheres of radius 3.4 at 111.8 along x and 55.9 along y, bars 1.1 thick.
  record_.boundingCoords = {{{0, 0, 0}, {200, 100, 0}}};
  record_.localCSzero = {128, 64, 0};
  const int32_t depth = ModelViewStack->StackPointer();
  Pick([&] { record_.DrawUserAxis(); });
  EXPECT_EQ(ModelViewStack->StackPointer(), depth);
  EXPECT_EQ(Id(128, 64), 66);
  EXPECT_EQ(Id(16, 64), 66);
  EXPECT_EQ(Id(240, 64), 66);
  EXPECT_EQ(Id(128, 8), 66);
  EXPECT_EQ(Id(128, 120), 66);
  EXPECT_EQ(Id(70, 64), 48);
  EXPECT_EQ(Id(128, 90), 48);
  EXPECT_EQ(Id(70, 68), 0);

  Clear();
  record_.DrawUserAxis();
  Read();
  EXPECT_EQ(Pixel(16, 64), 0xFF4C4Cu);  // x ends (1, 0.3, 0.3)
  EXPECT_EQ(Pixel(128, 8), 0x4C4CFFu);  // y ends (0.3, 0.3, 1)
  EXPECT_EQ(Pixel(70, 64), 0x4CFF4Cu);  // bars (0.3, 1, 0.3)
}

}  // namespace
