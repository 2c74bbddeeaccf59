// Arcs, sectors and circle segments: point lists against hand-worked angles and
// counts, and fills and outlines read back at known pixels.

#include "render/primitives/element_arcs.h"

#include <cmath>

#include "primitive_test_fixture.h"
#include "render/draw_color.h"

namespace {

void ExpectNear(const vector3& a, const vector3& b)
{
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << i;
}

TEST(ElementArcs, AngleArcRunsCounterclockwiseSeenFromD)
{
  const vector3 A{0, 0, 0}, B{2, 0, 0}, C{0, 3, 0};
  const TV3Array inner = AngleArcPoints(A, B, C, {0, 0, 1}, 1.0);
  ASSERT_EQ(inner.size(), 91u);  // 90 segments of 1 degree
  const float h = float(std::sqrt(0.5));
  ExpectNear(inner[45], {h, h, 0});
  ExpectNear(inner[90], {0, 1, 0});
  const TV3Array outer = AngleArcPoints(A, B, C, {0, 0, -1}, 1.0);
  ASSERT_EQ(outer.size(), 271u);
  ExpectNear(outer[90], {0, -1, 0});  // through -y to reach +y
  ExpectNear(outer[270], {0, 1, 0});
  // 45.2 degrees: 46 segments of 45.2/46 degrees.
  const double a = 45.2 * M_PI / 180;
  const TV3Array odd =
      AngleArcPoints(A, B, {float(std::cos(a)), float(std::sin(a)), 0}, {0, 0, 1}, 2.0);
  ASSERT_EQ(odd.size(), 47u);
  const double b = 45.2 / 46 * M_PI / 180;
  ExpectNear(odd[1], {float(2 * std::cos(b)), float(2 * std::sin(b)), 0});
  EXPECT_TRUE(AngleArcPoints(A, B, {-1, 0, 0}, {0, 0, 1}, 1).empty());  // 180 degrees
  EXPECT_TRUE(AngleArcPoints(A, B, {5, 0, 0}, {0, 0, 1}, 1).empty());  // 0 degrees
  EXPECT_TRUE(AngleArcPoints(A, A, C, {0, 0, 1}, 1).empty());
}

TEST(ElementArcs, CircleSegmentLists)
{
  const vector3 c{0, 0, 0}, s{1, 0, 0}, axis{0, 0, 1}, up{0, 0, 1};
  const TV3Array arc = CircleSegmentPoints(0, c, s, axis, up, 1, 90);
  ASSERT_EQ(arc.size(), 93u);  // K = 91 points between centres
  ExpectNear(arc[0], c);
  ExpectNear(arc[1], {1, 0, 0});
  const double step = 90.0 / 91 * M_PI / 180;
  ExpectNear(arc[2], {float(std::cos(step)), float(std::sin(step)), 0});
  ExpectNear(arc[91], {0, 1, 0});  // the exact end replaces Q(90)
  ExpectNear(arc[92], c);
  const TV3Array chord = CircleSegmentPoints(2, c, s, axis, up, 1, 90);
  ASSERT_EQ(chord.size(), 92u);
  ExpectNear(chord[90], {0, 1, 0});
  ExpectNear(chord[91], {1, 0, 0});
  // A negative sweep, or an axis pointing away from the reference, turns the other way.
  ExpectNear(CircleSegmentPoints(1, c, s, axis, up, 1, -90)[91], {0, -1, 0});
  ExpectNear(CircleSegmentPoints(1, c, s, axis, {0, 0, -1}, 1, 90)[91], {0, -1, 0});
  const TV3Array small = CircleSegmentPoints(1, c, s, axis, up, 1, 0.5);
  ASSERT_EQ(small.size(), 3u);  // C, E, C
  EXPECT_EQ(CircleSegmentPoints(2, c, s, axis, up, 1, 0.5).size(), 2u);
  EXPECT_TRUE(CircleSegmentPoints(3, c, s, axis, up, 1, 90).empty());
  EXPECT_TRUE(CircleSegmentPoints(1, c, s, axis, up, 1, 1e-13).empty());
}

using ElementArcsDrawn = PrimitiveTest;

TEST_F(ElementArcsDrawn, SectorFillFollowsTheBrushType)
{
  TGraphicInfo pen;
  pen.penWidth = 2;
  pen.penDashStyle = DashStyleSolid;
  pen.penDashFactor = 1;
  pen.brushColor = 0xFF00FF00;
  pen.brushType = BrushTypeSolidColor;
  SetCurrentColor4f(1, 1, 1, 1);
  GLDrawAngleSector({20, 20, 0}, {80, 20, 0}, {20, 90, 0}, {0, 0, 1}, 50, pen, {0, 0, 1}, true);
  pen.brushType = BrushTypeLinearGradient;
  GLDrawAngleSector({150, 20, 0}, {210, 20, 0}, {150, 90, 0}, {0, 0, 1}, 50, pen, {0, 0, 1}, true);
  GLDrawCircleSegment(0, {100, 100, 0}, {120, 100, 0}, {0, 0, 1}, {0, 0, 1}, 20, 180, pen,
                      {0, 0, 1}, false);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{1, 1, 1, 1}));
  Read();
  EXPECT_EQ(Pixel(40, 40), 0x00FF00u);  // inside the filled sector
  EXPECT_EQ(Pixel(45, 20), 0xFFFFFFu);  // the radius along AB is outlined
  EXPECT_EQ(Pixel(170, 40), 0u);  // no fill for a gradient brush
  EXPECT_EQ(Pixel(150, 45), 0xFFFFFFu);  // only the outline
  EXPECT_EQ(Pixel(100, 120), 0xFFFFFFu);  // the half circle's top
  EXPECT_EQ(Pixel(100, 100), 0u);  // an arc: no radii
}

}  // namespace
