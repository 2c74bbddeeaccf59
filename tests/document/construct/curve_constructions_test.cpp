/*
 * Checks the constructions that derive a point or direction from an outline, using small polylines
 * whose answers can be worked out by hand. CurvePointsOfElement turns a drawing or curve into a
 * list of points, and the constructions then pick, measure or intersect along such an outline.
 * Start and end are given as points near the wanted vertices, lengths are in coordinate units and
 * angles in tenths of a degree. Each function reports failure through its return value and writes
 * its result into references, which CurveXYZ gathers for ExpectAt.
 */
#include "document/construct/curve_constructions.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "construct_fixtures.h"
#include "document/construct/curve_points.h"
#include "document/construct/fitted_axes.h"
#include "document/traced/dig_point.h"

namespace {

struct CurveXYZ {
  double x = 0, y = 0, z = 0;
};

// z is compared as well, so by default a flat outline also has to give a flat result.
void ExpectAt(const CurveXYZ& got, double x, double y, double z = 0, double tol = 1e-9)
{
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

TEST(CurvePoints, OutlinesOfCurvesAndDrawings)
{
  TOutlines o;
  TElementPoints pts;
  // A polyline drawing lends its own valid points.
  TXRGraphic* line = o.Drawing(gk_Line, {{0, 0, 0}, {5, 0, 0}, {9, 9, 0}}, {1});
  ASSERT_TRUE(CurvePointsOfElement(line, pts, false));
  // The list borrows the drawing's points here, whereas the spline samples further down are
  // created for the list and held in its owned member. The flag tells the two cases apart.
  EXPECT_FALSE(pts.ownsPoints);
  EXPECT_EQ(pts.list, (std::vector<TXRPoint*>{static_cast<TXRPoint*>(line->points[0]),
                                              static_cast<TXRPoint*>(line->points[2])}));

  // A traced curve gives spline samples from its first to its last vertex.
  TDigSnake* a = o.Curve({{0, 0, 0}, {10, 5, 0}, {20, 0, 0}});
  ASSERT_TRUE(CurvePointsOfElement(a, pts, false));
  EXPECT_TRUE(pts.ownsPoints);
  ASSERT_GT(pts.list.size(), 3u);
  EXPECT_EQ(pts.list.size(), pts.owned.size());
  EXPECT_NEAR(pts.list.front()->GetX(), 0, 1e-9);
  EXPECT_NEAR(pts.list.back()->GetX(), 20, 1e-9);
  const size_t aCount = pts.list.size();

  // A drawing of curves joins the traced ones, separated unless asked not to.
  TDigSnake* untraced = o.Curve({{50, 50, 0}, {60, 60, 0}});
  // Clearing isDirty makes the curve count as untraced. The joined drawing below leaves it out and
  // adds no separator for it.
  untraced->isDirty = false;
  TDigSnake* b = o.Curve({{0, 30, 0}, {20, 30, 0}});
  TXRGraphic* joined = o.CurveDrawing({a, untraced, b});
  ASSERT_TRUE(CurvePointsOfElement(b, pts, true));
  const size_t bCount = pts.list.size();
  ASSERT_TRUE(CurvePointsOfElement(joined, pts, false));
  ASSERT_EQ(pts.list.size(), aCount + 1 + bCount);
  // The null entry marks the gap between two curves, so code that walks a list made without the
  // last argument set has to expect nulls.
  EXPECT_EQ(pts.list[aCount], nullptr);
  EXPECT_NEAR(pts.list[aCount + 1]->GetY(), 30, 1e-9);
  ASSERT_TRUE(CurvePointsOfElement(joined, pts, true));
  EXPECT_EQ(pts.list.size(), aCount + bCount);

  // A cyclic spline drawing closes on its first point.
  TXRGraphic* ring = o.Drawing(gk_SplineCyclic, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  ASSERT_TRUE(CurvePointsOfElement(ring, pts, true));
  EXPECT_TRUE(pts.ownsPoints);
  // The first point is repeated at the end, so the closing stretch is part of the list.
  EXPECT_NEAR(pts.list.front()->GetX(), pts.list.back()->GetX(), 1e-9);
  EXPECT_NEAR(pts.list.front()->GetY(), pts.list.back()->GetY(), 1e-9);

  TDigPoint landmark;
  const std::pair<const char*, TXRayElement*> refused[] = {
      {"null", nullptr},
      {"untraced curve", untraced},
      {"shape-model drawing", o.Drawing(gk_PCAJoinPoints, {})},
      {"drawing without valid points", o.Drawing(gk_Line, {{1, 1, 0}}, {0})},
      {"landmark", &landmark},
  };
  for (const auto& [label, element] : refused)
    EXPECT_FALSE(CurvePointsOfElement(element, pts, true)) << label;
}

TEST(CurveConstructions, EveryFunctionRefusesAnUntracedCurve)
{
  TOutlines o;
  TDigSnake* c = o.Curve({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {30, 0, 0}});
  c->isDirty = false;
  TXRPoint* p = o.points.Pt(5, 2);
  double x, y, z;
  vector3 v;
  const std::pair<const char*, std::function<bool()>> calls[] = {
      {"centre", [&] { return CenterOfCurveSegment(c, nullptr, nullptr, false, x, y, z); }},
      {"walk", [&] { return WalkAlongCurve(c, nullptr, nullptr, 5, false, false, x, y, z); }},
      {"curvature",
       [&] { return CurvatureExtremeOnCurve(c, nullptr, nullptr, false, true, x, y, z); }},
      {"decimate", [&] { return DecimatedCurvePoint(c, nullptr, nullptr, 1, 3, false, x, y, z); }},
      {"extreme", [&] { return ExtremePointOnCurve(c, {.global = true}, x, y, z); }},
      {"self extreme",
       [&] { return SelfExtremePointOnCurve(c, nullptr, nullptr, 0, false, true, x, y, z); }},
      {"ray", [&] { return CurveRayIntersection(c, p, nullptr, nullptr, 0, x, y, z); }},
      {"average", [&] { return AverageOfCurvePoints(c, x, y, z); }},
      {"area centroid", [&] { return AreaCentroid2D(c, x, y); }},
      {"best-fit line", [&] { return ProjectOnBestFitLineOfElement(c, p, 2, x, y, z); }},
      {"best-fit plane", [&] { return BestFitPlaneOfElement(c, p, 0, v); }},
  };
  for (const auto& [label, call] : calls) {
    EXPECT_FALSE(call()) << label;
    // All calls share one curve. Success with the flag set proves that the refusal came from the
    // flag and not from the arguments; the flag is then cleared again for the next call.
    c->isDirty = true;
    EXPECT_TRUE(call()) << label << " once traced";
    c->isDirty = false;
  }
}

TEST(CurveConstructions, CentreOfStretch)
{
  TOutlines o;
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {-5, 5, 8}});
  CurveXYZ r;
  // The points need not lie on the outline: (9, 1) selects the nearest vertex (10, 0), and (1, 11)
  // selects (0, 10).
  TXRPoint* near1 = o.points.Pt(9, 1);
  TXRPoint* near3 = o.points.Pt(1, 11);
  ASSERT_TRUE(CenterOfCurveSegment(g, near1, near3, false, r.x, r.y, r.z));
  // The centre is halfway between the smallest and largest coordinate on each axis, not the mean
  // of the vertices. The stretch (10,0), (10,10), (0,10) gives (5, 5), where its mean would be
  // about (6.7, 6.7).
  ExpectAt(r, 5, 5);
  // Backwards from vertex 1 to vertex 3, wrapping: (10,0), (0,0), (-5,5,8), (0,10).
  ASSERT_TRUE(CenterOfCurveSegment(g, near1, near3, true, r.x, r.y, r.z));
  ExpectAt(r, 2.5, 5, 4);
  // No start or end: the whole outline.
  ASSERT_TRUE(CenterOfCurveSegment(g, nullptr, o.points.Invalid(), false, r.x, r.y, r.z));
  ExpectAt(r, 2.5, 5, 4);
}

TEST(CurveConstructions, WalkAlongOpenOutline)
{
  TOutlines o;
  TXRGraphic* g =
      o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}});
  TXRPoint* v1 = o.points.Pt(10, 1);
  TXRPoint* v2 = o.points.Pt(20, 1);
  TXRPoint* v3 = o.points.Pt(30, 1);
  TXRPoint* v5 = o.points.Pt(50, 1);
  struct Case {
    const char* label;
    TXRPoint *start, *end;
    double value;
    bool reverse, relative;
    double x;
  };
  // A relative value is in thousandths of the stretch: from x = 10 to 30, 500 means 10 units and
  // ends at 20. With 1500 the walk goes 30 units and passes the end vertex to reach 40. On an open
  // outline it cannot wrap, so where the end lies against the walking direction the result stays
  // at the start.
  const Case cases[] = {
      {"relative half of 20", v1, v3, 500, false, true, 20},
      {"relative beyond the end", v1, v3, 1500, false, true, 40},
      {"absolute, sign ignored", v1, v3, -5, false, false, 15},
      {"whole outline by default", nullptr, nullptr, 35, false, false, 35},
      {"reverse defaults start at the last", nullptr, nullptr, 5, true, false, 45},
      {"reverse from 3 to 1", v3, v1, 15, true, false, 15},
      {"reverse with start 2 below end 5 stays", v2, v5, 15, true, false, 20},
      {"forward with start beyond end stays", v3, v1, 15, false, false, 30},
      {"zero distance", v2, v5, 0, false, false, 20},
  };
  for (const Case& c : cases) {
    CurveXYZ r;
    ASSERT_TRUE(WalkAlongCurve(g, c.start, c.end, c.value, c.reverse, c.relative, r.x, r.y, r.z))
        << c.label;
    ExpectAt(r, c.x, 0);
  }
}

TEST(CurveConstructions, WalkAroundClosedOutline)
{
  TOutlines o;
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  TXRPoint* corner0 = o.points.Pt(-1, -1);
  CurveXYZ r;
  // Start equal to end walks the whole loop (length 40).
  ASSERT_TRUE(WalkAlongCurve(g, corner0, corner0, 250, false, true, r.x, r.y, r.z));
  ExpectAt(r, 10, 0);
  // Backwards the first 30 units pass (0,10) and (10,10) and arrive at (10,0), and the remaining 5
  // lead to (5, 0).
  ASSERT_TRUE(WalkAlongCurve(g, corner0, corner0, 35, true, false, r.x, r.y, r.z));
  ExpectAt(r, 5, 0);
  // From (0,10) forward wrapping past the end to (10,0): through the corner at the origin.
  ASSERT_TRUE(
      WalkAlongCurve(g, o.points.Pt(0, 11), o.points.Pt(11, 0), 15, false, false, r.x, r.y, r.z));
  ExpectAt(r, 5, 0);
}

TEST(CurveConstructions, CurvatureExtremes)
{
  TOutlines o;
  // Turning angles: 45 degrees at (10,0) and (20,10), about 5.7 at (30,10).
  TXRGraphic* g =
      o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 0}, {20, 10, 0}, {30, 10, 0}, {40, 11, 0}});
  CurveXYZ r;
  // The last flag asks for the strongest turn when true and for the weakest when false. Of equal
  // angles the first one met wins, so the walking direction decides between the two of 45 degrees.
  ASSERT_TRUE(CurvatureExtremeOnCurve(g, nullptr, nullptr, false, true, r.x, r.y, r.z));
  ExpectAt(r, 10, 0);
  ASSERT_TRUE(CurvatureExtremeOnCurve(g, nullptr, nullptr, false, false, r.x, r.y, r.z));
  ExpectAt(r, 30, 10);
  // Backwards the first of the two 45-degree vertices is (20,10).
  ASSERT_TRUE(CurvatureExtremeOnCurve(g, o.points.Pt(40, 11), o.points.Pt(0, 0), true, true, r.x,
                                      r.y, r.z));
  ExpectAt(r, 20, 10);
  // A two-vertex stretch has no interior vertex: its first vertex.
  ASSERT_TRUE(CurvatureExtremeOnCurve(g, o.points.Pt(20, 10), o.points.Pt(30, 10), false, true, r.x,
                                      r.y, r.z));
  ExpectAt(r, 20, 10);

  // A straight run: no angle above 0, and the straight vertex is the least turning one
  // even where rounding pushes the cosine past 1. The repeated vertex is skipped.
  // At (0.2, 1.4) the cosine computes as 1.0000000000000002.
  TXRGraphic* straight =
      o.Drawing(gk_Line, {{0.1, 0.7, 0}, {0.1, 0.7, 0}, {0.2, 1.4, 0}, {0.5, 3.5, 0}});
  ASSERT_TRUE(CurvatureExtremeOnCurve(straight, nullptr, nullptr, false, true, r.x, r.y, r.z));
  ExpectAt(r, 0.1, 0.7);
  // The arc cosine of a number just above 1 is NaN, and comparisons with NaN are false. Without
  // limiting the cosine this vertex could not be chosen as the least turning one.
  ASSERT_TRUE(CurvatureExtremeOnCurve(straight, nullptr, nullptr, false, false, r.x, r.y, r.z));
  ExpectAt(r, 0.2, 1.4);
}

TEST(CurveConstructions, DecimatedPoints)
{
  TOutlines o;
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}});
  struct Case {
    int k, n;
    bool reverse;
    double x, y;
  };
  // n = 3 drops (1,0) (weight 1, first of two) then (3,0), keeping (0,0), (2,1), (4,0);
  // backwards (3,0) goes first. Fewer points than n: point round(k / n * 5), half to even.
  const Case cases[] = {{2, 3, false, 2, 1}, {1, 3, false, 0, 0}, {3, 3, false, 4, 0},
                        {1, 3, true, 4, 0},  {2, 4, false, 2, 1}, {3, 4, false, 3, 0},
                        {3, 4, true, 1, 0},  {5, 5, false, 4, 0}, {4, 8, false, 1, 0},
                        {1, 8, false, 0, 0}, {7, 8, false, 3, 0}};
  // The rows with n = 5 and n = 8 show the limits: with all five points kept, k = 5 is the last
  // one. With eight wanted, k = 4 gives 4 / 8 * 5 = 2.5, which rounds to 2 and so to (1, 0).
  for (const Case& c : cases) {
    CurveXYZ r;
    ASSERT_TRUE(DecimatedCurvePoint(g, nullptr, nullptr, c.k, c.n, c.reverse, r.x, r.y, r.z))
        << c.k << "/" << c.n;
    ExpectAt(r, c.x, c.y);
  }
  double x, y, z;
  // Refused are k outside 1 to n and n below 3. The pair 1 of 20 fails as well, since 1 / 20 * 5 =
  // 0.25 rounds to 0 and there is no such point.
  for (auto [k, n] : {std::pair{0, 3}, {4, 3}, {1, 2}, {1, 20}})
    EXPECT_FALSE(DecimatedCurvePoint(g, nullptr, nullptr, k, n, false, x, y, z)) << k << "/" << n;
}

TEST(CurveConstructions, ReferenceDirections)
{
  TPointPool p;
  CurveXYZ r;
  ASSERT_TRUE(RotatedReferenceDirection(nullptr, nullptr, 0, r.x, r.y, r.z));
  ExpectAt(r, 1, 0, 0);
  // +90 degrees turns +x to +y (down on the screen), as points turn.
  ASSERT_TRUE(RotatedReferenceDirection(nullptr, nullptr, 900, r.x, r.y, r.z));
  ExpectAt(r, 0, 1, 0, 1e-7);
  // The direction is scaled to length 1 in all three axes: (0, -5, 7) divided by sqrt(25 + 49).
  ASSERT_TRUE(RotatedReferenceDirection(p.Pt(1, 1, 0), p.Pt(1, -4, 7), 0, r.x, r.y, r.z));
  ExpectAt(r, 0, -5 / std::sqrt(74.0), 7 / std::sqrt(74.0), 1e-7);
  // (3, 4) / 5 turned by -45 degrees gives x = (3 + 4) / (5 * sqrt 2) and y = (4 - 3) / (5 * sqrt
  // 2).
  ASSERT_TRUE(RotatedReferenceDirection(p.Pt(0, 0), p.Pt(3, 4), -450, r.x, r.y, r.z));
  ExpectAt(r, (3 + 4) / (5 * std::sqrt(2.0)), (4 - 3) / (5 * std::sqrt(2.0)), 0, 1e-7);
  // An invalid reference falls back to +x; coincident ones have no direction.
  ASSERT_TRUE(RotatedReferenceDirection(p.Invalid(), p.Pt(0, 5), 1800, r.x, r.y, r.z));
  ExpectAt(r, -1, 0, 0, 1e-7);
  EXPECT_FALSE(RotatedReferenceDirection(p.Pt(2, 2), p.Pt(2, 2), 0, r.x, r.y, r.z));
}

TEST(CurveConstructions, ExtremePoints)
{
  TOutlines o;
  // Along +x the projections rise, fall, rise and fall: 0, 5, 3, 8, 6.
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {5, 1, 0}, {3, 2, 0}, {8, 3, 0}, {6, 4, 0}});
  TXRPoint* origin = o.points.Pt(0, 0);
  TXRPoint* down = o.points.Pt(0, 1);
  struct Case {
    const char* label;
    TXRPoint *dirA, *dirB;
    double angle;
    bool reverse, global;
    double x, y;
  };
  // Without the global flag the walk stops at the last vertex before the projection falls, so 0,
  // 5, 3 ends at 5. If it falls at the very first step the start is the answer, and if it never
  // falls the last vertex is. With the flag the largest projection of the whole stretch wins.
  const Case cases[] = {
      {"first peak", nullptr, nullptr, 0, false, false, 5, 1},
      {"highest", nullptr, nullptr, 0, false, true, 8, 3},
      {"first peak backwards", nullptr, nullptr, 0, true, false, 8, 3},
      {"turned half way: falls at once", nullptr, nullptr, 1800, false, false, 0, 0},
      {"down never falls: last vertex", origin, down, 0, false, false, 6, 4},
      {"down backwards falls at once", origin, down, 0, true, false, 6, 4},
      {"down turned to -x, global", origin, down, 900, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    CurveXYZ r;
    ASSERT_TRUE(ExtremePointOnCurve(g,
                                    {.dirA = c.dirA,
                                     .dirB = c.dirB,
                                     .angle = c.angle,
                                     .reverse = c.reverse,
                                     .global = c.global},
                                    r.x, r.y, r.z))
        << c.label;
    // The result is a vertex copied unchanged, so exact comparison is justified.
    EXPECT_EQ(r.x, c.x) << c.label;
    EXPECT_EQ(r.y, c.y) << c.label;
  }
  // Restricted to the stretch from vertex 2 to vertex 4.
  CurveXYZ r;
  // Along -x the whole outline would give (0, 0). The stretch holds just x = 3, 8 and 6, so the
  // answer is the vertex at 3.
  ASSERT_TRUE(ExtremePointOnCurve(
      g, {.start = o.points.Pt(3, 2), .end = o.points.Pt(6, 4), .angle = 1800, .global = true}, r.x,
      r.y, r.z));
  ExpectAt(r, 3, 2);
  // Two distinct points at the same place define no direction, and the call fails.
  // CurveRayIntersection treats the same input differently and uses +x.
  EXPECT_FALSE(ExtremePointOnCurve(g, {.dirA = origin, .dirB = o.points.Pt(0, 0), .global = true},
                                   r.x, r.y, r.z));
}

TEST(CurveConstructions, SelfExtremeFollowsTheOutlinesAxis)
{
  TOutlines o;
  // Spread along the diagonal; the axis runs from the mean towards the first point.
  TXRGraphic* g = o.Drawing(gk_Line, {{0, 0, 0}, {1, 1.2, 0}, {2, 1.8, 0}, {3, 3.1, 0}, {4, 4, 0}});
  CurveXYZ r;
  // The direction comes from the points themselves, so no references are passed. Angle 0 points to
  // the first vertex and a half turn to the opposite end.
  ASSERT_TRUE(SelfExtremePointOnCurve(g, nullptr, nullptr, 0, false, true, r.x, r.y, r.z));
  ExpectAt(r, 0, 0);
  ASSERT_TRUE(SelfExtremePointOnCurve(g, nullptr, nullptr, 1800, false, true, r.x, r.y, r.z));
  ExpectAt(r, 4, 4);
  // Backwards the first peak towards the first point is reached at the end of the walk.
  ASSERT_TRUE(SelfExtremePointOnCurve(g, nullptr, nullptr, 0, true, false, r.x, r.y, r.z));
  ExpectAt(r, 0, 0);
  // Two vertices are too few for this construction, although they would define a line.
  EXPECT_FALSE(SelfExtremePointOnCurve(o.Drawing(gk_Line, {{0, 0, 0}, {4, 4, 0}}), nullptr, nullptr,
                                       0, false, true, r.x, r.y, r.z));
}

TEST(CurveConstructions, RayIntersection)
{
  TOutlines o;
  TXRGraphic* box = o.Drawing(gk_Line, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
  TXRPoint* inside = o.points.Pt(5, 5);
  TXRPoint* outside = o.points.Pt(20, 5);
  TXRPoint* left = o.points.Pt(-1, 0);
  TXRPoint* origin = o.points.Pt(0, 0);
  struct Case {
    const char* label;
    TXRPoint *P, *dirA, *dirB;
    double angle;
    double x, y;
  };
  // From (20, 5) the ray along -x meets the box at x = 10 and again at x = 0; the crossing nearer
  // to the ray's origin is returned.
  const Case cases[] = {
      {"+x by default", inside, nullptr, nullptr, 0, 10, 5},
      {"turned 90 degrees: down", inside, nullptr, nullptr, 900, 5, 10},
      {"along the references", inside, origin, left, 0, 0, 5},
      {"nearest of two crossings", outside, origin, left, 0, 10, 5},
      {"coincident references fall back to +x", inside, origin, o.points.Pt(0, 0), 0, 10, 5},
  };
  for (const Case& c : cases) {
    CurveXYZ r;
    ASSERT_TRUE(CurveRayIntersection(box, c.P, c.dirA, c.dirB, c.angle, r.x, r.y, r.z)) << c.label;
    ExpectAt(r, c.x, c.y);
  }
  CurveXYZ r;
  // Along +x the ray leads away from the box. Crossings behind the starting point do not count, so
  // there is no result.
  EXPECT_FALSE(CurveRayIntersection(box, outside, nullptr, nullptr, 0, r.x, r.y, r.z));
  // The coordinates lie inside the box and would give a hit, so the refusal can only come from the
  // point being invalid.
  EXPECT_FALSE(
      CurveRayIntersection(box, o.points.Invalid(5, 5), nullptr, nullptr, 0, r.x, r.y, r.z));
}

}  // namespace
