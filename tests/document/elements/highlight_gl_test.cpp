// Highlight markers of points drawn in an OpenGL view (flat shading: exact colours).

#include <algorithm>
#include <cstdlib>

#include "../../render/primitives/primitive_test_fixture.h"
#include "derived_kind_point.h"
#include "document/elements/xray_point.h"
#include "document/traced/dig_point.h"
#include "render/draw_color.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/render_foundation.h"
#include "render/shader_programs.h"
#include "render/shapes2d/marker.h"

namespace {

class HighlightGL : public PrimitiveTest {
protected:
  void SetUp() override
  {
    PrimitiveTest::SetUp();
    pass_->ShadingMode = 1;
    MarkerNormalSize = 3;  // spheres of radius 18 pixels
  }
  void TearDown() override
  {
    LabelFont3D = nullptr;
    PrimitiveTest::TearDown();
  }
  const vector3 eye_{0, 0, 1000};
};

TEST_F(HighlightGL, SpheresTakeTheirColours)
{
  TXRPoint plain;
  plain.SetXYZ(40, 64, 0);
  DerivedKindPoint derived;
  derived.SetXYZ(100, 64, 0);
  TXRPoint given;
  given.SetXYZ(160, 64, 0);
  TXROwnedPoint vertex;
  vertex.SetXYZ(220, 64, 0);
  TXRPoint invalid;
  invalid.SetXY(220, 20);
  plain.DrawHighlight(nullptr, nullptr, false, eye_);
  derived.DrawHighlight(nullptr, nullptr, false, eye_);
  given.DrawHighlightColor(nullptr, 0xFF8040, false);  // 0x00BBGGRR
  vertex.DrawHighlight(nullptr, nullptr, false, eye_);
  invalid.DrawHighlight(nullptr, nullptr, false, eye_);
  Read();
  EXPECT_EQ(Pixel(40, 64), 0x00FFFFu);
  EXPECT_EQ(Pixel(40, 64 + 16), 0x00FFFFu);
  EXPECT_EQ(Pixel(40, 64 + 20), 0u);
  EXPECT_EQ(Pixel(100, 64), 0xFFFF00u);
  EXPECT_EQ(Pixel(160, 64), 0x4080FFu);
  EXPECT_EQ(Pixel(220, 64), 0u);  // curve vertices have no 3D highlight
  EXPECT_EQ(Pixel(220, 20), 0u);
}

TEST_F(HighlightGL, NameLabelStandsOffTheSphere)
{
  TOpenGLFont3D font;
  font.size = 40;
  font.LoadFont(false);
  LabelFont3D = &font;
  TDigPoint p;
  p.name = "Sella";
  p.SetXYZ(60, 40, 0);
  p.DrawHighlight(nullptr, nullptr, false, eye_);
  Read();
  EXPECT_EQ(Pixel(50, 34), 0x00FFFFu);  // beside the leader line to the label
  font.DeleteTexture();
  // The box of everything drawn outside the sphere's square: the label.
  int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (Pixel(x, y) && (std::abs(x - 60) > 19 || std::abs(y - 40) > 19)) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  // It stands up and to the right of the point (y up), about 18 pixels high at any zoom,
  // on a light box.
  ASSERT_GE(x1, 0) << "no label";
  EXPECT_GT(x0, 60);
  EXPECT_GT(y0, 40);
  EXPECT_GE(y1 - y0, 18);
  EXPECT_LE(y1 - y0, 28);
  EXPECT_GT(x1 - x0, 30);
  const uint32_t box = Pixel(x1 - 2, y1 - 2);
  for (int shift : {0, 8, 16}) EXPECT_GE((box >> shift) & 0xFF, 0xC0u) << std::hex << box;
  EXPECT_GT(Count(x0, y0, x1, y1, box), (x1 - x0) * (y1 - y0) / 2);
}

}  // namespace
