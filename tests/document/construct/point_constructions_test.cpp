/*
 * Checks the point constructions against positions worked out by hand and against rows read with
 * ReadReferenceRows. A test takes its points from a local TPointPool, lets the construction write
 * its result into the fields of a PointXYZ or into plain doubles, and asserts the returned bool
 * before it compares coordinates. The reference rows hold the input points first and the expected
 * result after them. Input that defines no result is expected to make a construction return false,
 * and the table in the last test gathers such cases.
 */
#include "document/construct/point_constructions.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "construct_fixtures.h"

using std::numbers::pi;

namespace {

struct PointXYZ {
  double x = 0, y = 0, z = 0;
};

// Uses EXPECT, so one wrong coordinate does not hide the other two. The default tolerance suits
// the small hand-worked numbers; the comparisons with reference rows pass a looser 1e-7.
void ExpectNear(const PointXYZ& got, double x, double y, double z, double tol = 1e-9)
{
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

TEST(PointConstructions, HandWorkedPoints)
{
  TPointPool p;
  PointXYZ r;
  ASSERT_TRUE(MidpointOfPoints(p.Pt(0, 0, 0), p.Pt(2, 4, 6), r.x, r.y, r.z));
  ExpectNear(r, 1, 2, 3);
  // 5 units along (3, 4) from P.
  ASSERT_TRUE(OffsetPointAlongLine(5, p.Pt(0, 0), p.Pt(3, 4), p.Pt(1, 1), r.x, r.y, r.z));
  // (3, 4) has length 5, so the unit direction is (0.6, 0.8) and 5 units add (3, 4) to (1, 1).
  ExpectNear(r, 4, 5, 0);
  ASSERT_TRUE(ProjectPointOnLine3D(p.Pt(3, 4, 5), p.Pt(0, 0, 0), p.Pt(10, 0, 0), r.x, r.y, r.z));
  ExpectNear(r, 3, 0, 0);
  ASSERT_TRUE(ProjectPointOnLineRec(MakeValidPoint3D(1, 3, 0), MakeValidPoint3D(0, 0, 0),
                                    MakeValidPoint3D(2, 2, 0), r.x, r.y, r.z));
  // The foot lies at t = (1 * 2 + 3 * 2) / (2 * 2 + 2 * 2) = 1 along the line, which is its second
  // point.
  ExpectNear(r, 2, 2, 0);
  ASSERT_TRUE(MirrorPointOnLine(p.Pt(1, 0), p.Pt(0, 0), p.Pt(5, 5), r.x, r.y, r.z));
  // Mirroring on the line y = x swaps the two coordinates.
  ExpectNear(r, 0, 1, 0);
  ASSERT_TRUE(CircleCenter3Points(p.Pt(0, 0), p.Pt(4, 0), p.Pt(0, 2), r.x, r.y, r.z));
  // The triangle has its right angle at (0, 0), so the centre is the midpoint of the opposite
  // side, from (4, 0) to (0, 2).
  ExpectNear(r, 2, 1, 0);
}

TEST(PointConstructions, PerpendicularPoint)
{
  TPointPool p;
  TXRPoint* a = p.Pt(0, 0);
  TXRPoint* b = p.Pt(10, 0);
  PointXYZ r;
  // d equal to P's distance from the line gives the foot; a negative d goes away.
  ASSERT_TRUE(PerpendicularPointToLine(4, a, b, p.Pt(3, 4), r.x, r.y, r.z));
  ExpectNear(r, 3, 0, 0);
  ASSERT_TRUE(PerpendicularPointToLine(-2, a, b, p.Pt(3, 4), r.x, r.y, r.z));
  // P is 4 away from the line at y = 4; going 2 further from it ends at y = 6.
  ExpectNear(r, 3, 6, 0);
  // P on the line: along the in-plane normal (-u.y, u.x) = (0, 10).
  ASSERT_TRUE(PerpendicularPointToLine(5, a, b, p.Pt(3, 0), r.x, r.y, r.z));
  // The normal (0, 10) is scaled to length 5 before it is added to P, so its own length does not
  // matter.
  ExpectNear(r, 3, 5, 0);
}

TEST(PointConstructions, CrossProductOffset)
{
  TPointPool p;
  TXRPoint* o = p.Pt(0, 0, 0);
  TXRPoint* x2 = p.Pt(2, 0, 0);
  TXRPoint* y1 = p.Pt(0, 1, 0);
  TXRPoint* P = p.Pt(1, 2, 3);
  PointXYZ r;
  // n = (2, 0, 0) x (0, 1, 0) = (0, 0, 2).
  ASSERT_TRUE(CrossProductOffset(o, x2, o, y1, P, 0, r.x, r.y, r.z));
  // A length of 0 means the product is added unscaled: z = 3 + 2.
  ExpectNear(r, 1, 2, 5);
  ASSERT_TRUE(CrossProductOffset(o, x2, o, y1, P, 5, r.x, r.y, r.z));
  // With a length given, n keeps just its direction: z = 3 + 5, not 3 + 5 * 2.
  ExpectNear(r, 1, 2, 8);
  // Both lines run along x, so the cross product is zero. This counts as success and gives P
  // itself back, unlike the zero lines that other constructions refuse.
  ASSERT_TRUE(CrossProductOffset(o, x2, o, p.Pt(3, 0, 0), P, 5, r.x, r.y, r.z));
  ExpectNear(r, 1, 2, 3);
}

TEST(PointConstructions, LineIntersectionInThePlane)
{
  TPointPool p;
  TXRPoint* a = p.Pt(0, 0);
  TXRPoint* c = p.Pt(0, 10);
  PointXYZ r;
  // Starts at a value no distance can have, so the check against 0 below fails if the call does
  // not write the gap.
  double gap = -1;
  ASSERT_TRUE(LineIntersection3D(a, p.Pt(10, 10), c, p.Pt(10, 0), false, true, r.x, r.y, r.z, gap));
  ExpectNear(r, 5, 5, 0);
  EXPECT_NEAR(gap, 0, 1e-12);
  // The crossing lies beyond D on the second line (t = 2.5).
  EXPECT_FALSE(LineIntersection3D(a, p.Pt(10, 10), c, p.Pt(2, 8), false, true, r.x, r.y, r.z, gap));
  // The same lines as in the refused call. The last flag alone decides whether a crossing outside
  // the second segment is an error.
  ASSERT_TRUE(LineIntersection3D(a, p.Pt(10, 10), c, p.Pt(2, 8), false, false, r.x, r.y, r.z, gap));
  ExpectNear(r, 5, 5, 0);
  // Clamping AB to its segment ends at B = (2, 2); CD keeps its unclamped point (5, 5).
  ASSERT_TRUE(LineIntersection3D(a, p.Pt(2, 2), c, p.Pt(10, 0), true, false, r.x, r.y, r.z, gap));
  // The result is the midpoint of the two points kept, (2, 2) and (5, 5), and the gap is their
  // distance: sqrt(3 * 3 + 3 * 3).
  ExpectNear(r, 3.5, 3.5, 0);
  EXPECT_NEAR(gap, std::sqrt(18.0), 1e-12);
}

TEST(PointConstructions, SkewLinesMatchLeastSquares)
{
  // A row holds the four line points in columns 0 to 11, the expected point in 12 to 14, the gap
  // in 15 and the parameter along the second line in 16.
  for (const auto& row : ReadReferenceRows("skew_lines")) {
    TPointPool p;
    PointXYZ r;
    double gap = 0;
    ASSERT_TRUE(LineIntersection3D(p.Pt(row, 0), p.Pt(row, 3), p.Pt(row, 6), p.Pt(row, 9), false,
                                   false, r.x, r.y, r.z, gap));
    ExpectNear(r, row[12], row[13], row[14], 1e-7);
    EXPECT_NEAR(gap, row[15], 1e-7);
    // The reference lines do not meet, so a zero gap would mean that the distance was lost.
    EXPECT_GT(gap, 0);
    const double t = row[16];
    // Repeats the call with the second line limited to its segment. It must succeed exactly when t
    // lies in [0, 1], so the expected outcome is worked out per row.
    EXPECT_EQ(LineIntersection3D(p.Pt(row, 0), p.Pt(row, 3), p.Pt(row, 6), p.Pt(row, 9), false,
                                 true, r.x, r.y, r.z, gap),
              t >= 0 && t <= 1);
  }
}

TEST(PointConstructions, CircleThroughThreePointsMatchesReference)
{
  for (const auto& row : ReadReferenceRows("circle_centres")) {
    TPointPool p;
    PointXYZ r;
    // Columns 0 to 8 are the three points on the circle and 9 to 11 its centre.
    ASSERT_TRUE(CircleCenter3Points(p.Pt(row, 0), p.Pt(row, 3), p.Pt(row, 6), r.x, r.y, r.z));
    ExpectNear(r, row[9], row[10], row[11], 1e-7);
  }
}

TEST(PointConstructions, CircleLineIntersection)
{
  TPointPool p;
  TXRPoint* c = p.Pt(0, 0);
  TXRPoint* rim = p.Pt(0, 5);
  PointXYZ r;
  // From inside the circle: the intersection on B's side of A.
  ASSERT_TRUE(CircleLineIntersection(c, rim, c, p.Pt(1, 0), r.x, r.y, r.z));
  ExpectNear(r, 5, 0, 0);
  ASSERT_TRUE(CircleLineIntersection(c, rim, p.Pt(1, 0), p.Pt(0, 0), r.x, r.y, r.z));
  // The same line walked the other way, from (1, 0) towards (0, 0), gives the opposite
  // intersection, so the order of A and B matters.
  ExpectNear(r, -5, 0, 0);
  // From outside, heading in: the far side.
  ASSERT_TRUE(CircleLineIntersection(c, rim, p.Pt(-10, 3), p.Pt(-9, 3), r.x, r.y, r.z));
  // The line y = 3 cuts the circle of radius 5 at x = -4 and x = 4. Coming from x = -10, the
  // nearer one is -4, and the farther one is expected.
  ExpectNear(r, 4, 3, 0);
  // The line y = 10 stays 10 away from the centre, twice the radius, so there is no intersection.
  EXPECT_FALSE(CircleLineIntersection(c, rim, p.Pt(0, 10), p.Pt(1, 10), r.x, r.y, r.z));
  for (const auto& row : ReadReferenceRows("sphere_lines")) {
    TPointPool q;
    ASSERT_TRUE(CircleLineIntersection(q.Pt(row, 0), q.Pt(row, 3), q.Pt(row, 6), q.Pt(row, 9), r.x,
                                       r.y, r.z));
    ExpectNear(r, row[12], row[13], row[14], 1e-7);
  }
}

TEST(PointConstructions, LineAngles)
{
  TPointPool p;
  TXRPoint* o = p.Pt(0, 0);
  struct Case {
    // The expected angles lie in [0, 2 * pi) and a zero-length line gives 0. For (-2, 1),
    // atan2(-1, -2) is about -2.68, and adding 2 * pi brings it to about 3.61.
    double x, y, angle;
  };
  // y runs down: (0, -1) is up on the screen.
  const Case cases[] = {{1, 0, 0},
                        {0, -1, pi / 2},
                        {-1, 0, pi},
                        {0, 1, 3 * pi / 2},
                        {0, 0, 0},
                        {1, -1, pi / 4},
                        {-1, -1, 3 * pi / 4},
                        {-2, 1, std::atan2(-1.0, -2.0) + 2 * pi},
                        {3, 1, 2 * pi - std::atan(1 / 3.0)}};
  for (const Case& c : cases)
    EXPECT_NEAR(LineAngle2D(o, p.Pt(c.x, c.y)), c.angle, 1e-12) << c.x << "," << c.y;

  TXRPoint* right = p.Pt(10, 0);
  EXPECT_EQ(AngleBetweenLines2D(o, right, o, right), 0);
  // Opposite directions give +pi in either order of the lines, never -pi; the next check swaps
  // them to pin this down.
  EXPECT_NEAR(AngleBetweenLines2D(o, right, right, o), pi, 1e-15);
  EXPECT_NEAR(AngleBetweenLines2D(right, o, o, right), pi, 1e-15);
  // The sign here runs against LineAngle2D: a second line pointing down the screen gives +pi / 2,
  // one pointing up gives -pi / 2.
  EXPECT_NEAR(AngleBetweenLines2D(o, right, o, p.Pt(0, 10)), pi / 2, 1e-15);
  EXPECT_NEAR(AngleBetweenLines2D(o, right, o, p.Pt(0, -10)), -pi / 2, 1e-15);

  // The differences are 3, 4 and 12, whose squares add up to 169 = 13 * 13.
  EXPECT_DOUBLE_EQ(PointDistance3D(p.Pt(1, 2, 3), p.Pt(4, 6, 15)), 13);
  EXPECT_DOUBLE_EQ(PointDistanceSq3D(p.Pt(1, 2, 3), p.Pt(4, 6, 15)), 169);
}

TEST(PointConstructions, AngleBisector)
{
  TPointPool p;
  TXRPoint* o = p.Pt(0, 0);
  double x = 0, y = 0;
  // Lines to the right and up on the screen: B turned by -45 degrees about the crossing.
  ASSERT_TRUE(AngleBisectorPoint2D(o, p.Pt(10, 0), o, p.Pt(0, -10), x, y));
  EXPECT_NEAR(x, 10 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(y, -10 / std::sqrt(2.0), 1e-12);
  // Lines to the right and down cross at (4, 0); B, 6 beyond, turns by +45 degrees.
  ASSERT_TRUE(AngleBisectorPoint2D(p.Pt(0, 0), p.Pt(10, 0), p.Pt(4, 0), p.Pt(4, 10), x, y));
  EXPECT_NEAR(x, 4 + 6 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(y, 6 / std::sqrt(2.0), 1e-12);
  // The lines y = 0 and y = 5 are parallel, so there is no crossing to turn B about.
  EXPECT_FALSE(AngleBisectorPoint2D(o, p.Pt(10, 0), p.Pt(0, 5), p.Pt(10, 5), x, y));
  EXPECT_FALSE(AngleBisectorPoint2D(o, nullptr, o, p.Pt(0, 5), x, y));
}

TEST(PointConstructions, FailuresOnMissingInvalidOrDegenerateInput)
{
  TPointPool p;
  TXRPoint* a = p.Pt(1, 1);
  // b - a is (3, 4); the parallel case below repeats this direction with the line from (0, 0) to
  // (3, 4).
  TXRPoint* b = p.Pt(4, 5);
  TXRPoint* c = p.Pt(0, 7);
  TXRPoint* bad = p.Invalid(2, 2);
  // A separate object at a's position, so that zero-length lines must be found by comparing
  // coordinates, not pointers.
  TXRPoint* aCopy = p.Pt(1, 1);
  // Left without values on purpose, since the cases look at the returned bool and not at the
  // outputs.
  double x, y, z, g;
  // The lambdas capture by reference and run in the loop at the end, so the pool, the points and
  // the outputs have to outlive this table.
  const std::pair<const char*, std::function<bool()>> cases[] = {
      {"midpoint missing", [&] { return MidpointOfPoints(a, nullptr, x, y, z); }},
      {"midpoint invalid", [&] { return MidpointOfPoints(bad, a, x, y, z); }},
      {"offset zero line", [&] { return OffsetPointAlongLine(2, a, aCopy, c, x, y, z); }},
      {"offset invalid P", [&] { return OffsetPointAlongLine(2, a, b, bad, x, y, z); }},
      {"perpendicular zero line",
       [&] { return PerpendicularPointToLine(2, a, aCopy, c, x, y, z); }},
      {"perpendicular on a z-axis line",
       [&] {
         // P lies on the line, and a line along z has the in-plane normal (-u.y, u.x) = (0, 0), so
         // no direction is left to move in.
         return PerpendicularPointToLine(2, p.Pt(1, 1, 0), p.Pt(1, 1, 9), p.Pt(1, 1, 4), x, y, z);
       }},
      {"project zero line", [&] { return ProjectPointOnLine3D(c, a, aCopy, x, y, z); }},
      {"project rec invalid",
       [&] {
         // The coordinates would give a proper projection; clearing the flag is the one thing that
         // makes this call fail.
         TValidPoint3D invalid = MakeValidPoint3D(0, 0, 0);
         invalid.valid = false;
         return ProjectPointOnLineRec(invalid, MakeValidPoint3D(1, 0, 0), MakeValidPoint3D(2, 0, 0),
                                      x, y, z);
       }},
      {"project rec zero line",
       [&] {
         return ProjectPointOnLineRec(MakeValidPoint3D(0, 0, 0), MakeValidPoint3D(1, 0, 0),
                                      MakeValidPoint3D(1, 0, 0), x, y, z);
       }},
      {"mirror zero line", [&] { return MirrorPointOnLine(c, a, aCopy, x, y, z); }},
      {"mirror missing", [&] { return MirrorPointOnLine(nullptr, a, b, x, y, z); }},
      {"intersection parallel",
       [&] { return LineIntersection3D(a, b, p.Pt(0, 0), p.Pt(3, 4), false, false, x, y, z, g); }},
      {"intersection zero line",
       [&] { return LineIntersection3D(a, aCopy, b, c, false, false, x, y, z, g); }},
      {"intersection invalid",
       [&] { return LineIntersection3D(a, b, c, bad, false, false, x, y, z, g); }},
      {"circle-line zero line", [&] { return CircleLineIntersection(c, b, a, aCopy, x, y, z); }},
      {"circle-line invalid", [&] { return CircleLineIntersection(bad, b, a, c, x, y, z); }},
      {"circle collinear",
       [&] { return CircleCenter3Points(p.Pt(0, 0), p.Pt(1, 1), p.Pt(3, 3), x, y, z); }},
      {"circle coincident", [&] { return CircleCenter3Points(a, aCopy, b, x, y, z); }},
      {"circle missing", [&] { return CircleCenter3Points(a, b, nullptr, x, y, z); }},
      {"cross invalid", [&] { return CrossProductOffset(a, b, c, a, bad, 1, x, y, z); }},
  };
  // The label tells which case failed, and EXPECT lets the remaining ones run.
  for (const auto& [label, call] : cases) EXPECT_FALSE(call()) << label;
}

}  // namespace
