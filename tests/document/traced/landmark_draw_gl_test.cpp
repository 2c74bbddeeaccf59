// Landmarks drawn plainly in an off-screen OpenGL view whose object x, y are window
// pixels (flat shading: exact colours).

#include "../../render/primitives/primitive_test_fixture.h"
#include "document/elements/element_view_settings.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shapes2d/marker.h"

namespace {

class LandmarkGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerNormalSize = 3;  // spheres of radius 9 pixels
    Default3DViewScale = 200;  // surface arrows 60 pixels long
  }
  void TearDown() override
  {
    Default3DViewScale = 1000;
    PrimitiveTest::TearDown();
  }
};

TEST_F(LandmarkGL, SphereWithSurfaceArrowAndSymmetryLine)
{
  const auto s1 = TXRPoint::Build3D(0, 0, 0), s2 = TXRPoint::Build3D(0, 5, 0);
  const auto pair = TXRPoint::Build3D(200, 64, 0);
  TDigPoint p;
  p.SetXYZ(60, 64, 0);
  p.surfDir1 = s1.get();
  p.surfDir2 = s2.get();  // along +y: up in the view
  p.symmetryPair = pair.get();
  p.DrawPlain(nullptr, false, 0);
  Read();
  const uint32_t azure = Pixel(60, 64);
  EXPECT_EQ(azure & 0xFF00FFu, 0x0000FFu);
  EXPECT_NEAR(double((azure >> 8) & 0xFF), 127.5, 1);
  EXPECT_EQ(Pixel(60, 76), 0u);
  EXPECT_EQ(Pixel(120, 64), 0u);  // no aids without the extras bits

  Clear();
  p.DrawPlain(nullptr, false, 1 | 2);
  Read();
  EXPECT_EQ(Pixel(60, 64), azure);
  EXPECT_GT(Count(57, 90, 63, 110, 0x0000FFu), 0);  // the blue surface arrow up to (60, 124)
  EXPECT_EQ(Count(50, 126, 70, 127, 0x0000FFu), 0);
  EXPECT_EQ(Count(75, 60, 85, 68, 0x0000FFu), 0);
  EXPECT_GT(Count(125, 61, 135, 67, 0x008000u), 0);  // the green line to the counterpart

  Clear();
  pair->SetValid(false);
  p.DrawPlain(nullptr, false, 2);
  Read();
  EXPECT_EQ(Count(125, 61, 135, 67, 0x008000u), 0);
}

// With lineFlag: the blue edge-lock arrow from (20, 64) to (100, 64) and, for an extreme
// whose reference direction is up (y down) turned a quarter, the red 100-pixel arrow to
// (160, 64); the direction is along +x in window pixels too.
TEST_F(LandmarkGL, EdgeLockAndReferenceArrowsOnlyWithLineFlag)
{
  TDigSnake curve;
  for (double x : {20.0, 60.0, 100.0}) curve.AddPoint(x, 20, 0, -1);
  curve.isDirty = true;
  const auto a = TXRPoint::Build(0, 0), b = TXRPoint::Build(0, -10);
  TDigPoint p;
  p.SetKind(dk_Extreme);
  p.points = {&curve, nullptr, nullptr, a.get(), b.get()};
  p.aux1 = 900;
  p.GetValid();
  p.SetXYZ(60, 64, 0);
  p.edgeExtent = 40;
  p.orientOnly = false;
  p.DrawPlain(nullptr, false, 0);
  Read();
  EXPECT_EQ(Count(0, 0, 255, 127, 0x0000FFu), 0);
  EXPECT_EQ(Count(0, 0, 255, 127, 0xFF0000u), 0);

  Clear();
  p.DrawPlain(nullptr, true, 0);
  Read();
  EXPECT_GT(Count(20, 62, 45, 66, 0x0000FFu), 0);  // the edge-lock shaft left of the sphere
  EXPECT_EQ(Count(0, 62, 15, 66, 0x0000FFu), 0);
  EXPECT_GT(Count(110, 62, 150, 66, 0xFF0000u), 0);  // the direction arrow right of it
  EXPECT_EQ(Count(165, 0, 255, 127, 0xFF0000u), 0);
  EXPECT_EQ(Count(0, 80, 255, 127, 0xFF0000u), 0);

  // A dk_Normal landmark shows only its edge-lock line.
  Clear();
  p.SetKind(dk_Normal);
  p.SetXYZ(60, 64, 0);
  p.DrawPlain(nullptr, true, 0);
  Read();
  EXPECT_GT(Count(20, 62, 45, 66, 0x0000FFu), 0);
  EXPECT_EQ(Count(0, 0, 255, 127, 0xFF0000u), 0);
}

}  // namespace
