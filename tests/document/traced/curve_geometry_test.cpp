// Geometric queries of curves, checked against straight lines and circles.

#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "document/traced/dig_snake.h"

namespace {

void Trace(TDigSnake& c, const std::vector<std::array<double, 2>>& xy, bool closed = false)
{
  for (const auto& p : xy) c.AddPoint(p[0], p[1], 0, -1);
  c.isClosed = closed;
  c.isDirty = true;
}

// Vertices 0, 10, ... 40 on the x axis: the spline is the axis itself.
TDigSnake& StraightCurve(TDigSnake& c)
{
  Trace(c, {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  return c;
}

// Twelve vertices on a circle of radius 50 about the origin, counter-clockwise from (50, 0).
void CircleCurve(TDigSnake& c)
{
  std::vector<std::array<double, 2>> xy;
  for (int k = 0; k < 12; ++k) {
    const double a = 2 * std::numbers::pi * k / 12;
    xy.push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  Trace(c, xy, true);
}

TEST(CurveGeometry, UndigitizedCurvesAnswerFalse)
{
  TDigSnake c;
  StraightCurve(c).isDirty = false;
  vectord3 v{7, 7, 7};
  double curv = -1;
  vector3 at{};
  float length = -1, total = -1;
  int32_t idx = -1;
  EXPECT_FALSE(c.TangentAtPt(10, 0, 0, v));
  EXPECT_EQ(v, (vectord3{7, 7, 7}));
  EXPECT_FALSE(c.CurvatureAtPt(10, 0, 0, 5, curv));
  EXPECT_FALSE(c.LengthAtPt(12, 3, 0, at, length, total));
  EXPECT_EQ(at, (vector3{12, 3, 0}));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(total, 0);
  EXPECT_FALSE(c.ClosestToCurvePt(12, 3, 0, v, idx));
  EXPECT_EQ(v, (vectord3{12, 3, 0}));
  EXPECT_EQ(idx, 0);
}

TEST(CurveGeometry, TangentFollowsVertexOrder)
{
  TDigSnake c;
  StraightCurve(c);
  vectord3 v{};
  for (double x : {0.0, 13.0, 40.0}) {
    ASSERT_TRUE(c.TangentAtPt(x, 5, 0, v));
    EXPECT_NEAR(v[0], 1, 1e-12) << x;
    EXPECT_NEAR(v[1], 0, 1e-12) << x;
  }
  c.ReverseSnakePoints();
  ASSERT_TRUE(c.TangentAtPt(40, 0, 0, v));
  EXPECT_NEAR(v[0], -1, 1e-12);

  TDigSnake circle;
  CircleCurve(circle);
  ASSERT_TRUE(circle.TangentAtPt(0, 60, 0, v));  // top of the circle, running left
  EXPECT_NEAR(v[0], -1, 1e-3);
  EXPECT_NEAR(v[1], 0, 0.05);
}

TEST(CurveGeometry, LengthAlongStraightCurve)
{
  TDigSnake c;
  StraightCurve(c);
  const struct {
    double x, y, footX, length;
  } cases[] = {
      {0, 0, 0, 0},  // first vertex
      {-5, 3, 0, 0},  // before the start
      {40, 0, 40, 40},  // last vertex: the whole length
      {17.3, 5, 17.3, 17.3},  // the foot lies 1.3 units along a 2-unit sample segment
      {29.9, -2, 29.9, 29.9},
  };
  for (const auto& k : cases) {
    vector3 v{};
    float length = -1, total = -1;
    ASSERT_TRUE(c.LengthAtPt(k.x, k.y, 0, v, length, total)) << k.x;
    EXPECT_NEAR(v[0], k.footX, 1e-4) << k.x;
    EXPECT_NEAR(v[1], 0, 1e-5) << k.x;
    EXPECT_NEAR(length, k.length, 1e-4) << k.x;
    EXPECT_NEAR(total, 40, 1e-4) << k.x;
  }
}

TEST(CurveGeometry, LengthAroundCircleMatchesArc)
{
  TDigSnake c;
  CircleCurve(c);
  const double r = 50, pi = std::numbers::pi;
  for (double a : {0.0, 0.5, pi / 2, 2.0, pi, 4.5}) {
    vector3 v{};
    float length = -1, total = -1;
    ASSERT_TRUE(c.LengthAtPt(70 * std::cos(a), 70 * std::sin(a), 0, v, length, total)) << a;
    // Twelve vertices: the spline departs from the circle by some hundredths of a unit.
    EXPECT_NEAR(total, 2 * pi * r, 0.2) << a;
    EXPECT_NEAR(length, a * r, 0.2) << a;
    EXPECT_NEAR(std::hypot(v[0], v[1]), r, 0.05) << a;
    EXPECT_NEAR(std::atan2(v[1], v[0]), a > pi ? a - 2 * pi : a, 5e-3) << a;
  }
}

TEST(CurveGeometry, CurvatureIsTheInverseRadius)
{
  TDigSnake circle;
  CircleCurve(circle);
  double curv = 0;
  for (double step : {2.0, 10.0}) {
    ASSERT_TRUE(circle.CurvatureAtPt(0, -50, 0, step, curv)) << step;
    EXPECT_NEAR(curv, 1 / 50.0, 4e-4) << step;
  }
  TDigSnake line;
  StraightCurve(line);
  ASSERT_TRUE(line.CurvatureAtPt(40, 0, 0, 6, curv));  // at the end: the arc lies before it
  EXPECT_NEAR(curv, 0, 1e-9);
  TDigSnake two;
  Trace(two, {{0, 0}, {1, 0}});  // four samples a quarter unit apart
  EXPECT_TRUE(two.CurvatureAtPt(0.5, 0, 0, 100, curv));
  TDigSnake one;
  Trace(one, {{3, 4}});
  EXPECT_FALSE(one.CurvatureAtPt(3, 4, 0, 1, curv));
}

TEST(CurveGeometry, ClosestPointGivesTheInsertionInterval)
{
  TDigSnake c;
  StraightCurve(c);
  const struct {
    double x, y;
    int32_t idx;
  } cases[] = {{25, 3, 2}, {1, -1, 0}, {10.5, 4, 1}, {39.5, 2, 3},
               {55, 0, 3}, {-3, 0, 0}, {10, 4, 0}};  // level with vertex 1: the segments either
                                                     // side tie, the first wins
  for (const auto& k : cases) {
    vectord3 v{};
    int32_t idx = -1;
    ASSERT_TRUE(c.ClosestToCurvePt(k.x, k.y, 0, v, idx)) << k.x;
    EXPECT_EQ(idx, k.idx) << k.x;
    EXPECT_NEAR(v[0], std::fmin(std::fmax(k.x, 0.0), 40.0), 1e-4) << k.x;
    EXPECT_NEAR(v[1], 0, 1e-6) << k.x;
  }
  // Inserting at the answer puts the new vertex between its neighbours.
  vectord3 v{};
  int32_t idx = -1;
  ASSERT_TRUE(c.ClosestToCurvePt(25, 3, 0, v, idx));
  c.AddPoint(v[0], v[1], v[2], idx);
  EXPECT_EQ(c.activePoints[3]->GetX(), 25);

  // A repeated vertex is one spline vertex; a closed curve's closing interval is the last.
  TDigSnake square;
  Trace(square, {{0, 0}, {0, 0}, {20, 0}, {20, 20}, {0, 20}}, true);
  ASSERT_TRUE(square.ClosestToCurvePt(10, -1, 0, v, idx));
  EXPECT_EQ(idx, 0);
  ASSERT_TRUE(square.ClosestToCurvePt(21, 10, 0, v, idx));
  EXPECT_EQ(idx, 1);
  ASSERT_TRUE(square.ClosestToCurvePt(-1, 10, 0, v, idx));
  EXPECT_EQ(idx, 3);
}

TEST(CurveGeometry, SingleVertexCurve)
{
  TDigSnake c;
  Trace(c, {{3, 4}, {3, 4}});
  vector3 v{};
  float length = -1, total = -1;
  EXPECT_FALSE(c.LengthAtPt(10, 10, 0, v, length, total));
  EXPECT_EQ(v, (vector3{3, 4, 0}));
  vectord3 d{};
  int32_t idx = -1;
  EXPECT_TRUE(c.ClosestToCurvePt(10, 10, 0, d, idx));
  EXPECT_EQ(d, (vectord3{3, 4, 0}));
  EXPECT_EQ(idx, 0);
  EXPECT_FALSE(c.TangentAtPt(3, 4, 0, d));
}

}  // namespace

TEST(CurveGeometry, SelfAxisRunsFromTheCentreTowardsTheStart)
{
  TDigSnake c;
  Trace(c, {{40, 10}, {30, 10}, {20, 10}, {10, 10}, {0, 10}});
  c.isDirty = false;  // not consulted
  vector3 v0{}, v1{};
  c.SelfAxis(v0, v1);
  EXPECT_NEAR(v0[0], 20, 1e-4);
  EXPECT_NEAR(v0[1], 10, 1e-4);
  EXPECT_NEAR(v1[0], 40, 1e-4);
  EXPECT_NEAR(v1[1], 10, 1e-4);

  TDigSnake one;
  Trace(one, {{3, 4}});
  v1 = {7, 7, 7};
  one.SelfAxis(v0, v1);
  EXPECT_EQ(v1, (vector3{7, 7, 7}));
}
