/*
 * Checks the basic measures on points whose results can be worked by hand: angles, distances,
 * value texts, lengths and areas. The functions that write text return false when a line has no
 * direction or a point is missing or invalid, and the text must then still read "kept". Distances
 * as text are divided by the global scale, while the polygon functions return plain coordinate
 * units. Signs depend on the order of the points or on a reference direction, so several checks
 * repeat a case with the order reversed.
 */
#include "document/calc/measurement_primitives.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/calc/polygon_measures.h"
#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "value_of_text.h"

namespace {

using OwnedPoint = std::unique_ptr<TXRPoint>;

OwnedPoint P(double x, double y, double z = 0)
{
  return TXRPoint::Build3D(x, y, z);
}

TEST(MeasurementPrimitives, AnglesBetweenLines)
{
  struct Case {
    double x2, y2, z2;  // second line from the origin; the first runs along +x
    double full, acute;
  };
  // The acute form folds angles above 90 back: 180 becomes 0 and 120 becomes 60. The last row
  // leaves the image plane, so its 45 degrees come from z.
  const Case cases[] = {
      {0, 5, 0, 90, 90}, {-7, 0, 0, 180, 0}, {3, 0, 0, 0, 0}, {-1, std::sqrt(3.0), 0, 120, 60},
      {1, 0, 1, 45, 45},
  };
  for (const Case& c : cases) {
    // The first line runs from (10, 10) to (20, 10) and does not touch the origin, so only the
    // directions of the lines can matter.
    OwnedPoint a = P(10, 10), b = P(20, 10), o = P(0, 0, 0), d = P(c.x2, c.y2, c.z2);
    std::string full, acute;
    ASSERT_TRUE(AngleBetweenLinesText(a.get(), b.get(), o.get(), d.get(), false, full));
    ASSERT_TRUE(AngleBetweenLinesText(a.get(), b.get(), o.get(), d.get(), true, acute));
    EXPECT_NEAR(ValueOfText(full), c.full, 1e-9) << c.x2 << " " << c.y2;
    EXPECT_NEAR(ValueOfText(acute), c.acute, 1e-9) << c.x2 << " " << c.y2;
  }
  // A point made without coordinates counts as invalid.
  OwnedPoint a = P(1, 1), b = P(2, 3), invalid = std::make_unique<TXRPoint>();
  std::string text = "kept";
  // The first line starts and ends at the same point, so it has no direction.
  EXPECT_FALSE(AngleBetweenLinesText(a.get(), a.get(), a.get(), b.get(), false, text));
  EXPECT_FALSE(AngleBetweenLinesText(a.get(), b.get(), invalid.get(), b.get(), false, text));
  EXPECT_FALSE(AngleBetweenLinesText(a.get(), b.get(), nullptr, b.get(), false, text));
  EXPECT_EQ(text, "kept");
}

TEST(MeasurementPrimitives, SignedAngleFollowsTheReferenceDirection)
{
  OwnedPoint o = P(0, 0), x = P(4, 0), y = P(0, 3), diag = P(2, 2), up = P(0, 0, 1), side = P(1, 0);
  std::string t;
  // Turning from +x to +y is counterclockwise seen from +z, the reference direction, so the angle
  // is +90. Swapping the lines below gives -90.
  ASSERT_TRUE(SignedAngleText3D(o.get(), x.get(), o.get(), y.get(), o.get(), up.get(), t));
  EXPECT_NEAR(ValueOfText(t), 90, 1e-12);
  ASSERT_TRUE(SignedAngleText3D(o.get(), y.get(), o.get(), x.get(), o.get(), up.get(), t));
  EXPECT_NEAR(ValueOfText(t), -90, 1e-12);
  ASSERT_TRUE(SignedAngleText3D(o.get(), x.get(), o.get(), diag.get(), o.get(), up.get(), t));
  EXPECT_NEAR(ValueOfText(t), 45, 1e-12);
  // This reference lies in the plane of the two lines, at right angles to their normal. It favours
  // neither sense of turning, so the result is 0 and not 90.
  ASSERT_TRUE(SignedAngleText3D(o.get(), x.get(), o.get(), y.get(), o.get(), side.get(), t));
  EXPECT_EQ(ValueOfText(t), 0);
  t = "kept";
  // A reference from a point to itself gives no direction to take the sign from, so the call
  // fails.
  EXPECT_FALSE(SignedAngleText3D(o.get(), x.get(), o.get(), y.get(), o.get(), o.get(), t));
  EXPECT_EQ(t, "kept");

  double angle = 0;
  // The same rule on plain vectors: from +y to +x about +z is -90. The reference's length of 2
  // does not matter.
  ASSERT_TRUE(
      SignedAngle3S({0, 0, 0}, {0, 3, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 2}, angle));
  EXPECT_NEAR(angle, -90, 1e-9);
  // The first line has no length here, so no angle is given.
  EXPECT_FALSE(
      SignedAngle3S({1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 2}, angle));
}

TEST(MeasurementPrimitives, DistancesAreInMillimetres)
{
  OwnedPoint o = P(0, 0), ex = P(10, 0), q = P(3, 30, 40), step = P(30, 40, 120), z = P(0, 0, 5);
  std::string t;
  // The part of (3, 30, 40) off the x axis is 50 units: 5 mm.
  ASSERT_TRUE(PointLineDistanceText3D(q.get(), o.get(), ex.get(), t));
  EXPECT_NEAR(ValueOfText(t), 5, 1e-12);
  ASSERT_TRUE(PerpendicularDistanceText3D(q.get(), o.get(), o.get(), ex.get(), t));
  EXPECT_NEAR(ValueOfText(t), 5, 1e-12);
  // Only the part along the axis counts: (30, 40, 120) on +x is 30 units, or 3 mm.
  ASSERT_TRUE(ProjectedDistanceText(o.get(), step.get(), o.get(), ex.get(), t));
  EXPECT_NEAR(ValueOfText(t), 3, 1e-12);
  // The direction runs from z = 5 down to 0, against the 120 units of rise, so the result is -12.
  ASSERT_TRUE(ProjectedDistanceText(o.get(), step.get(), z.get(), o.get(), t));
  EXPECT_NEAR(ValueOfText(t), -12, 1e-12);
  // A step at right angles to the axis projects to exactly 0, which is a valid result and not a
  // failure.
  OwnedPoint perp = P(0, 7);
  ASSERT_TRUE(ProjectedDistanceText(o.get(), perp.get(), o.get(), ex.get(), t));
  EXPECT_EQ(ValueOfText(t), 0);

  t = "kept";
  EXPECT_FALSE(ProjectedDistanceText(o.get(), step.get(), ex.get(), ex.get(), t));
  EXPECT_FALSE(PerpendicularDistanceText3D(q.get(), o.get(), ex.get(), ex.get(), t));
  EXPECT_FALSE(PointLineDistanceText3D(q.get(), ex.get(), ex.get(), t));
  EXPECT_EQ(t, "kept");

  const int32_t saved = CoordUnitsPerLengthUnit;
  // The scale is a global that is read when the text is made: at 1 the same 50 units come out as
  // 50 instead of 5.
  CoordUnitsPerLengthUnit = 1;
  ASSERT_TRUE(PointLineDistanceText3D(q.get(), o.get(), ex.get(), t));
  CoordUnitsPerLengthUnit = saved;
  EXPECT_NEAR(ValueOfText(t), 50, 1e-12);
}

TEST(MeasurementPrimitives, ValueTextUsesTheUserDecimalSeparator)
{
  const TFormatSettings saved = ValueFormatSettings;
  // The distance is 25 units, or 2.5 mm, written here with the comma.
  ValueFormatSettings.DecimalSeparator = ',';
  OwnedPoint o = P(0, 0), ex = P(10, 0), q = P(0, 25);
  std::string t;
  ASSERT_TRUE(PointLineDistanceText3D(q.get(), o.get(), ex.get(), t));
  EXPECT_EQ(t, "2,5");
  // Put back before the checks below, since the last one expects a point in "0.3".
  ValueFormatSettings = saved;
  EXPECT_EQ(ValueToText(1.0 / 0.0), "INF");
  EXPECT_EQ(ValueToText(-1.0 / 0.0), "-INF");
  // The sum is slightly more than 0.3 in binary; the text rounds that away.
  EXPECT_EQ(ValueToText(0.1 + 0.2), "0.3");
}

TEST(MeasurementPrimitives, NumberOfPointsOfKind)
{
  // One row of four slots for each kind. The count is the number of slots that are not xrNone: 0,
  // 2 and 4.
  const std::array<TElementType, 4> rows[] = {
      {xrNone, xrNone, xrNone, xrNone},
      {xrAllPoints, xrAllPoints, xrNone, xrNone},
      {xrAllPoints, xrAllPoints, xrAllPoints, xrAllPoints},
  };
  EXPECT_EQ(NumberOfPointsOfKind(rows, 0), 0);
  EXPECT_EQ(NumberOfPointsOfKind(rows, 1), 2);
  EXPECT_EQ(NumberOfPointsOfKind(rows, 2), 4);
  // With three rows, index 3 is one past the end and must throw rather than read on.
  EXPECT_THROW(NumberOfPointsOfKind(rows, 3), std::out_of_range);
}

// Lends the points to the functions that take raw pointers. The result owns nothing, so pts must
// outlive its use.
std::vector<TXRPoint*> Raw(const std::vector<OwnedPoint>& pts)
{
  std::vector<TXRPoint*> r;
  for (const OwnedPoint& p : pts) r.push_back(p.get());
  return r;
}

TEST(PolygonMeasures, LengthsAndAreas)
{
  // A 5 x 2 rectangle tilted out of the image plane.
  std::vector<OwnedPoint> rect;
  rect.push_back(P(0, 0, 0));
  rect.push_back(P(3, 0, 4));
  rect.push_back(P(3, 2, 4));
  rect.push_back(P(0, 2, 0));
  // The sides are 5, 2, 5 and 2: the open line leaves out the last one and gives 12, the closed
  // one gives 14.
  EXPECT_DOUBLE_EQ(PolylineLengthOfList(Raw(rect), false), 12);
  EXPECT_DOUBLE_EQ(PolylineLengthOfList(Raw(rect), true), 14);
  EXPECT_DOUBLE_EQ(PolylineLengthOfList({}, true), 0);
  EXPECT_DOUBLE_EQ(PolylineLength3S({{0, 0, 0}, {3, 0, 4}, {3, 2, 4}, {0, 2, 0}}, true), 14);
  EXPECT_DOUBLE_EQ(PolygonAreaOfList(Raw(rect)), 10);
  // Two points are left after this, which enclose nothing.
  rect.pop_back();
  rect.pop_back();
  EXPECT_DOUBLE_EQ(PolygonAreaOfList(Raw(rect)), 0);

  // (0,0) (1,0) (0,1) worked by hand: -0.5; the reverse order +0.5.
  EXPECT_DOUBLE_EQ(PolygonArea2D({{0, 0}, {1, 0}, {0, 1}}), -0.5);
  EXPECT_DOUBLE_EQ(PolygonArea2D({{0, 1}, {1, 0}, {0, 0}}), 0.5);
  // Fewer than three points give 0.
  EXPECT_DOUBLE_EQ(PolygonArea2D({{7, 7}, {8, 8}}), 0);
  // Translation does not change it.
  EXPECT_DOUBLE_EQ(PolygonArea2D({{100, 50}, {104, 50}, {104, 53}}), -6);
}

TEST(PolygonMeasures, SignedAreaFromDirections)
{
  // The unit square's in-plane axis is -x; vertex 3 reaches furthest along it.
  const TV3Array square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // One direction for each vertex, so four equal copies.
  const TV3Array plusX(4, vector3{1, 0, 0});
  const TV3Array minusX(4, vector3{-1, 0, 0});
  // +x is opposite to the in-plane axis at the deciding vertex, so the area is negative; minusX
  // agrees with it and gives +1.
  EXPECT_DOUBLE_EQ(PolygonArea3S(square, plusX), -1);
  EXPECT_DOUBLE_EQ(PolygonArea3S(square, minusX), 1);
  // Two vertices give 0, even though four directions are passed.
  EXPECT_DOUBLE_EQ(PolygonArea3S({{0, 0, 0}, {1, 0, 0}}, plusX), 0);
}

TEST(PolygonMeasures, SemiPlaneArea)
{
  std::vector<OwnedPoint> square;
  square.push_back(P(0, 0));
  square.push_back(P(10, 0));
  square.push_back(P(10, 10));
  square.push_back(P(0, 10));
  std::vector<OwnedPoint> triangle;
  triangle.push_back(P(0, 0));
  triangle.push_back(P(10, 0));
  triangle.push_back(P(0, 10));
  // The first two lie on x = 5, which halves the square; the other two lie on x = 20, to the right
  // of it.
  OwnedPoint midLow = P(5, -5), midHigh = P(5, 15), outLow = P(20, -5), outHigh = P(20, 15);
  // (5, 40) is also on x = 5, so with midLow and midHigh it spans no plane.
  OwnedPoint onLine = P(5, 40), invalid = std::make_unique<TXRPoint>();
  struct Case {
    const std::vector<OwnedPoint>* poly;
    // The cut runs from a to b. c may be null, and an invalid c counts as not given.
    TXRPoint *a, *b, *c;
    double area;
  };
  // Going towards larger y keeps the side of smaller x: x = 5 leaves 50 of the square, and x = 20
  // leaves all 100. Reversed, the other side is kept: 50 and 0.
  const Case cases[] = {
      {&square, midLow.get(), midHigh.get(), nullptr, 50},
      {&square, midHigh.get(), midLow.get(), nullptr, 50},
      {&square, outLow.get(), outHigh.get(), nullptr, 100},
      {&square, outHigh.get(), outLow.get(), nullptr, 0},
      {&square, midLow.get(), midHigh.get(), invalid.get(), 50},
      {&square, midLow.get(), midHigh.get(), onLine.get(), 100},  // no plane: all of it
      {&square, invalid.get(), midHigh.get(), nullptr, 0},
      // x <= 5 of the triangle: 50 less the corner (5,0) (10,0) (5,5).
      {&triangle, midLow.get(), midHigh.get(), nullptr, 37.5},
      {&triangle, midHigh.get(), midLow.get(), nullptr, 12.5},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The rows have no names, so the index tells which one failed.
    EXPECT_NEAR(PolygonSemiPlaneArea(Raw(*c.poly), c.a, c.b, c.c), c.area, 1e-9) << "case " << i;
  }
}

}  // namespace
