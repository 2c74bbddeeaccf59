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

TEST(ElementArcs, AngleArcFanFromArmAToArmB)
{
  // y points down: (0, -1) is straight up, a quarter turn from (1, 0).
  const vector3 V{0, 0, 2};
  const TV3Array quarter = AngleArcFanVertices(V, {0, -1, 0}, {1, 0, 0}, 3);
  const int n = int(std::ceil(float(M_PI / 2) / 0.017));  // 93 segments
  ASSERT_EQ(quarter.size(), size_t(n + 3));
  EXPECT_EQ(quarter.front(), V);
  EXPECT_EQ(quarter.back(), V);
  ExpectNear(quarter[1], {0, -3, 2});
  ExpectNear(quarter[n + 1], {3, 0, 2});
  const double mid = M_PI / 2 - 46 * (M_PI / 2 / n);
  ExpectNear(quarter[47], {float(3 * std::cos(mid)), float(-3 * std::sin(mid)), 2});
  // Arms swapped: the other three quarters, still from A round to B.
  const TV3Array rest = AngleArcFanVertices(V, {1, 0, 0}, {0, -1, 0}, 3);
  ASSERT_EQ(rest.size(), size_t(std::ceil(float(3 * M_PI / 2) / 0.017)) + 3);
  ExpectNear(rest[1], {3, 0, 2});
  // The angle steps down in Single precision, so the far end drifts a little.
  const vector3 end = rest[rest.size() - 2];
  EXPECT_NEAR(end[0], 0, 1e-4);
  EXPECT_NEAR(end[1], -3, 1e-4);
  EXPECT_TRUE(AngleArcFanVertices(V, {1, 0, 0}, {5, 0, 0}, 3).empty());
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
  pen.brushType = BrushTypeHatchFill;
  pen.hatchStyle = HatchStyleHorizontal;
  GLDrawAngleSector({210, 20, 0}, {250, 20, 0}, {210, 90, 0}, {0, 0, 1}, 40, pen, {0, 0, 1}, true);
  EXPECT_EQ(DrawPass.CurrentColor, (TVector4f{1, 1, 1, 1}));
  Read();
  // Horizontal hatch: one row in eight of the sector's inside is brushed.
  EXPECT_EQ(Count(214, 26, 230, 49, 0x00FF00), 3 * 17);
  EXPECT_EQ(Pixel(230, 20), 0xFFFFFFu);  // the hatched sector's radius is outlined
  EXPECT_EQ(Pixel(40, 40), 0x00FF00u);  // inside the filled sector
  EXPECT_EQ(Pixel(45, 20), 0xFFFFFFu);  // the radius along AB is outlined
  EXPECT_EQ(Pixel(170, 40), 0u);  // no fill for a gradient brush
  EXPECT_EQ(Pixel(150, 45), 0xFFFFFFu);  // only the outline
  EXPECT_EQ(Pixel(100, 120), 0xFFFFFFu);  // the half circle's top
  EXPECT_EQ(Pixel(100, 100), 0u);  // an arc: no radii
}

TEST_F(ElementArcsDrawn, AngleArcFanFillsOrOutlinesHalfADisc)
{
  // Arms left and right: the half disc on the screen's upper side (smaller y).
  SetCurrentColor4f(0, 1, 0, 1);
  DrawAngleArcGL({60, 60, 0}, {0, 60, 0}, {120, 60, 0}, 40, true);
  DrawAngleArcGL({180, 60.5f, 0}, {120, 60.5f, 0}, {240, 60.5f, 0}, 40, false);
  Read();
  // Exactly one side of the filled diameter is covered, whichever way rows run.
  EXPECT_NE(Pixel(60, 40) == 0x00FF00u, Pixel(60, 80) == 0x00FF00u);
  EXPECT_EQ(Pixel(180, 40), 0u);  // the outline leaves the inside empty
  EXPECT_EQ(Pixel(180, 80), 0u);
  EXPECT_EQ(Pixel(200, 60), 0x00FF00u);  // the radii along the diameter, mid-row
}

}  // namespace
