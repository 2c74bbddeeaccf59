// Tracing markers and area handles drawn in an off-screen OpenGL view whose object
// x, y are window pixels.

#include "document/elements/tracing_markers_3d.h"

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/elements/area_protocol.h"
#include "document/elements/element_view_settings.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"
#include "tracing_samples.h"

namespace {

class TracingMarkers3D : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerNormalShape = oglmSquare;
    MarkerNormalSize = 3;  // squares 15 pixels either side of the point
    MarkerNormalFill = 0x0000FF;
    MarkerNormalLine = 0x008000;
    MarkerHandleShape = oglmDiamond;
    Marker3DFlat = true;
    Marker3DTransparent = false;
    Marker3DInFront = false;
    template_ = MakeSampleTemplate();
    dataset_ = MakeSampleDataset(*template_, 60, 64);
    dataset_->Points[1]->SetXYZ(180, 64, 0);
    // S, N and the invalid Me are selected; the area Front holds S and N.
    dataset_->currentArea = {&Landmark(*template_, 0), &Landmark(*template_, 1),
                             &Landmark(*template_, 2)};
    static_cast<TArea&>(*template_->Areas[0]).points = {&Landmark(*template_, 0),
                                                        &Landmark(*template_, 1)};
  }
  void TearDown() override
  {
    AreaHandlesShown = false;
    Marker3DTransparent = true;
    Marker3DFlat = false;
    Marker3DInFront = false;
    PrimitiveTest::TearDown();
  }
  void Pick()
  {
    {
      TDrawPassScope pass;
      pass->PickingPass = true;
      dataset_->Draw3DMarkers(eye_);
    }
    Read();
  }
  const vector3 eye_{0, 0, 1};
  std::unique_ptr<TXRayType> template_;
  std::unique_ptr<TXRay> dataset_;
};

TEST_F(TracingMarkers3D, SelectedValidPointsCarryTheirLandmarkPosition)
{
  AreaHandlesShown = true;
  Pick();
  EXPECT_EQ(Id(60, 64), 10000);
  EXPECT_EQ(Id(70, 74), 10000);  // inside the square
  EXPECT_EQ(Id(60, 82), 0);  // beyond it
  EXPECT_EQ(Id(180, 64), 10001);
  EXPECT_EQ(Id(120, 64), 30000);  // area handle at the mean of S and N
  // Me is invalid: nothing where the template keeps it.
  EXPECT_EQ(Count(0, 0, 30, kHeight - 1, 0), 31 * kHeight);

  Clear();
  AreaHandlesShown = false;
  Pick();
  EXPECT_EQ(Id(120, 64), 0);
}

// A selected digitized curve shows its vertices with the curve-point picking numbers; a
// curve without digitized data shows none.
TEST_F(TracingMarkers3D, SelectedDigitizedCurvesShowTheirVertices)
{
  MarkerCurveShape = oglmSquare;
  const double xs[] = {60, 120, 180};
  for (size_t i = 0; i < 3; ++i) dataset_->Snakes[0]->activePoints[i]->SetXYZ(xs[i], 20, 0);
  dataset_->currentArea = {&Curve(*template_, 0)};
  Pick();
  EXPECT_EQ(Id(60, 20), 20000);
  EXPECT_EQ(Id(120, 20), 20001);
  EXPECT_EQ(Id(180, 20), 20002);
  EXPECT_EQ(Id(120, 64), 0);

  Clear();
  dataset_->Snakes[0]->isDirty = false;
  Pick();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
  MarkerCurveShape = oglmCircle;
}

TEST_F(TracingMarkers3D, MarkerColoursAndTransparency)
{
  dataset_->Draw3DMarkers(eye_);
  Read();
  EXPECT_EQ(Pixel(60, 64), 0xFF0000u);  // fill 0x0000FF is red (blue in the high byte)
  Clear();
  Marker3DTransparent = true;
  dataset_->Draw3DMarkers(eye_);
  Read();
  const uint32_t half = Pixel(60, 64);  // half-transparent red over black
  EXPECT_EQ(half & 0xFFFF, 0u);
  EXPECT_GT(half >> 16, 0x40u);
  EXPECT_LT(half >> 16, 0xD0u);
  GLint blend = 1, cull = 1;
  glGetIntegerv(GL_BLEND, &blend);
  glGetIntegerv(GL_CULL_FACE, &cull);
  EXPECT_EQ(blend, 0);
  EXPECT_EQ(cull, 0);
}

TEST_F(TracingMarkers3D, InFrontMarkersShowThroughNearerGeometry)
{
  auto drawOverScene = [&] {
    Clear();
    SetCurrentColor4f(1, 1, 1, 1);
    GLDrawVertices(GL_TRIANGLE_STRIP, Square(0, 0, kWidth, kHeight, 500));
    dataset_->Draw3DMarkers(eye_);
    Read();
  };
  drawOverScene();
  EXPECT_EQ(Pixel(60, 64), 0xFFFFFFu);
  Marker3DInFront = true;
  drawOverScene();
  EXPECT_EQ(Pixel(60, 64), 0xFF0000u);
}

TEST_F(TracingMarkers3D, HiddenRecordAndTracingWidgetsDrawNothing)
{
  dataset_->FVisible = false;
  AreaHandlesShown = true;
  dataset_->Draw3DMarkers(eye_);
  dataset_->FVisible = true;
  // Tracings have neither manipulators nor a clipping box.
  dataset_->boundingCoords = {{{40, 20, -20}, {200, 100, 20}}};
  dataset_->clip = dataset_->boundingCoords;
  dataset_->DrawWidgetBox();
  dataset_->DrawClippingBox(false);
  Read();
  EXPECT_EQ(Count(0, 0, kWidth - 1, kHeight - 1, 0), kWidth * kHeight);
}

}  // namespace
