// Derived points on outlines: a drawing through plain points (its points taken as they
// are) and a traced curve, with positions worked out by hand.

#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_snake.h"

namespace {

struct OutlineVertex {
  double x, y, z;
};

// Owns the points that the drawing refers to by plain pointers. It must therefore outlive every
// read of a derived point that refers to its drawing or to a point from NewPoint.
class Outline {
public:
  explicit Outline(std::vector<OutlineVertex> vertices)
  {
    for (const OutlineVertex& v : vertices) {
      owned_.push_back(TXRPoint::Build3D(v.x, v.y, v.z));
      drawing.points.push_back(owned_.back().get());
    }
  }
  // The new point is owned here but is not added to the drawing, so it can fill another slot
  // without changing the outline. Its address stays valid when the vector grows, since only the
  // owning pointers move.
  TXRPoint* NewPoint(OutlineVertex p)
  {
    owned_.push_back(TXRPoint::Build3D(p.x, p.y, p.z));
    return owned_.back().get();
  }

  TXRGraphic drawing;

private:
  std::vector<std::unique_ptr<TXRPoint>> owned_;
};

const std::vector<OutlineVertex> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<OutlineVertex> kElbow = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
// The path turns by about 27 degrees at (10, 0) and by about 63 degrees at (20, 5), which makes
// these two the lowest and the highest curvature.
const std::vector<OutlineVertex> kBend = {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {20, 15, 0}};
const std::vector<OutlineVertex> kStraightLine = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
const std::vector<OutlineVertex> kPlane = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
const std::vector<OutlineVertex> kZigzag = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 0, 0}};

TEST(DerPointOutline, OutlineKindsGiveHandWorkedPositions)
{
  struct Case {
    const char* what;
    TDerPointKind kind;
    std::vector<OutlineVertex> outline;
    std::vector<OutlineVertex> slotPoints;  // slots 2..5; an x of 999 leaves the slot empty
    double aux1, aux2, aux3;
    OutlineVertex expected;
  };
  // Marks a slot to be skipped, so that slots 4 and 5 can be filled while 2 and 3 stay empty.
  const OutlineVertex none{999, 0, 0};
  // Angles, percentages and counts are given in tenths: 900 is 90 degrees, 750 is 75 % and 30 is 3
  // points. The absolute walk takes plain units. The elbow is 20 long, so 75 % is 15 units: 10
  // along the first side and 5 along the second, ending at (10, 5). Walking 25 % from the other
  // end covers 5 units back from (10, 10) and meets the same place.
  const Case cases[] = {
      {"average", ek_Average, kSquare, {}, 0, 0, 0, {5, 5, 0}},
      {"area centroid", ek_Centroid2D, kSquare, {}, 0, 0, 0, {5, 5, 0}},
      {"foot on the fitted line, 3 points asked",
       ek_BestFitLine,
       kStraightLine,
       {{5, 7, 0}},
       30,
       0,
       0,
       {5, 0, 0}},
      {"projection onto the fitted plane",
       ek_BestFitPlane,
       kPlane,
       {{3, 4, 9}},
       0,
       0,
       0,
       {3, 4, 0}},
      {"foot on the plane's normal axis",
       ek_BestFitPlaneNormal,
       kPlane,
       {{3, 4, 9}},
       0,
       0,
       0,
       {5, 5, 9}},
      {"extreme along +x: first maximum", ek_Extreme, kSquare, {}, 0, 0, 0, {10, 0, 0}},
      {"first extreme along +x: last before the fall",
       ek_FirstExtreme,
       kSquare,
       {},
       0,
       0,
       0,
       {10, 10, 0}},
      {"extreme along +x turned 90 degrees (down)",
       ek_Extreme,
       kSquare,
       {},
       900,
       0,
       0,
       {10, 10, 0}},
      {"extreme along a direction from slots 4 and 5",
       ek_Extreme,
       kSquare,
       {none, none, {0, 0, 0}, {0, -1, 0}},
       0,
       0,
       0,
       {0, 0, 0}},
      {"self extreme towards the first point, turned 180",
       ek_SelfExtreme,
       kStraightLine,
       {},
       1800,
       0,
       0,
       {30, 0, 0}},
      {"highest curvature", ek_HighestCurvature, kBend, {}, 0, 0, 0, {20, 5, 0}},
      {"lowest curvature", ek_LowestCurvature, kBend, {}, 0, 0, 0, {10, 0, 0}},
      {"ray from slot 2 along +x",
       ek_CurveIntersection,
       kSquare,
       {{5, 5, 0}, {7, 7, 7}},
       0,
       0,
       0,
       {10, 5, 0}},
      {"ray turned 90 degrees (down)",
       ek_CurveIntersection,
       kSquare,
       {{5, 5, 0}},
       900,
       0,
       0,
       {5, 10, 0}},
      {"walk 75 %", ek_WalkPercent, kElbow, {}, 750, 0, 0, {10, 5, 0}},
      {"walk 25 % from the end", ek_WalkPercent, kElbow, {}, 250, 1, 0, {10, 5, 0}},
      {"walk 25 %", ek_WalkPercent, kElbow, {}, 250, 0, 0, {5, 0, 0}},
      {"walk 15 units, sign ignored", ek_WalkAbsolute, kElbow, {}, -15, 0, 0, {10, 5, 0}},
      {"decimated to 3, point 2", ek_DecimateCurve, kZigzag, {}, 20, 0, 30, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    Outline o(c.outline);
    TDerPoint p;
    p.SetKind(c.kind);
    p.aux1 = c.aux1;
    p.aux2 = c.aux2;
    p.aux3 = c.aux3;
    p.SetRef(0, &o.drawing);
    // Slot 1 holds the drawing, so entry 0 of slotPoints goes to index 1, which is slot 2.
    for (size_t i = 0; i < c.slotPoints.size(); ++i)
      if (c.slotPoints[i].x != 999) p.SetRef(static_cast<int>(i) + 1, o.NewPoint(c.slotPoints[i]));
    ASSERT_TRUE(p.GetValid()) << c.what;
    EXPECT_NEAR(p.GetX(), c.expected.x, 1e-5) << c.what;
    EXPECT_NEAR(p.GetY(), c.expected.y, 1e-5) << c.what;
    EXPECT_NEAR(p.GetZ(), c.expected.z, 1e-5) << c.what;
  }
}

TEST(DerPointOutline, OutlinesThatCannotServeGiveAnInvalidPoint)
{
  struct Case {
    const char* what;
    TDerPointKind kind;
    std::vector<OutlineVertex> outline;
    double aux1, aux3;
  };
  // As above, counts are in tenths: 40 asks for 4 points where the outline has 3, and 20 asks for
  // a decimation to 2. The straight line encloses no area and leaves the tilt of a plane through
  // it open.
  const Case cases[] = {
      {"fitted line needs 4 points, has 3",
       ek_BestFitLine,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       40,
       0},
      {"decimation to 2 points", ek_DecimateCurve, kZigzag, 10, 20},
      {"area of a line", ek_Centroid2D, kStraightLine, 0, 0},
      {"plane through a line", ek_BestFitPlaneNormal, kStraightLine, 0, 0},
  };
  for (const Case& c : cases) {
    Outline o(c.outline);
    TDerPoint p;
    p.SetKind(c.kind);
    p.aux1 = c.aux1;
    p.aux3 = c.aux3;
    p.SetRef(0, &o.drawing);
    // Slot 2 is filled for every case, so an invalid result comes from the outline and not from a
    // missing point.
    p.SetRef(1, o.NewPoint({3, 4, 5}));
    EXPECT_FALSE(p.GetValid()) << c.what;
  }
  // Every outline kind without an outline in slot 1.
  for (TDerPointKind kind :
       {ek_Average, ek_BestFitLine, ek_Centroid2D, ek_Extreme, ek_SelfFirstExtreme,
        ek_CurveIntersection, ek_WalkAbsolute, ek_DecimateCurve}) {
    TDerPoint p;
    p.SetKind(kind);
    // With usable numbers in aux1 and aux3, the empty outline slot is what makes the point
    // invalid.
    p.aux1 = 30;
    p.aux3 = 30;
    EXPECT_FALSE(p.GetValid()) << p.UserKind();
  }
}

// A traced curve serves through its spline (straight between two vertices); the same
// curve before it is traced serves nothing.
TEST(DerPointOutline, CurveServesOnlyOnceTraced)
{
  TDigSnake curve;
  TDerPoint walk;
  walk.SetKind(ek_WalkPercent);
  walk.aux1 = 500;
  walk.SetRef(0, &curve);
  EXPECT_FALSE(walk.GetValid());
  curve.AddPoint(0, 0, 0, -1);
  curve.AddPoint(20, 0, 0, -1);
  // The curve is flagged so that it is traced with its new points. The walk was already read
  // against the empty curve, so it has to be marked dirty as well before the next read.
  curve.isDirty = true;
  walk.MakeDirty();
  ASSERT_TRUE(walk.GetValid());
  // 500 is 50 % of a curve 20 long, hence x = 10; the tolerance allows for the spline.
  EXPECT_NEAR(walk.GetX(), 10, 1e-4);
  EXPECT_NEAR(walk.GetY(), 0, 1e-4);
}

// A count beyond the 32-bit range raises, and the point stays dirty so that the next read
// raises again; other points compute normally afterwards.
TEST(DerPointOutline, CountOutOfRangeRaises)
{
  Outline o(kStraightLine);
  TDerPoint p;
  p.SetKind(ek_BestFitLine);
  // In tenths this asks for 1e11 points, far above the 32-bit limit of about 2.1e9.
  p.aux1 = 1e12;
  p.SetRef(0, &o.drawing);
  p.SetRef(1, o.NewPoint({5, 5, 0}));
  EXPECT_THROW(p.GetValid(), std::out_of_range);
  EXPECT_TRUE(p.IsDirty());
  EXPECT_THROW(p.GetX(), std::out_of_range);
  // A count of 2 can be met by the four vertices, and the foot of (5, 5) on the line has y = 0.
  p.aux1 = 20;
  p.MakeDirty();
  EXPECT_TRUE(p.GetValid());
  EXPECT_NEAR(p.GetY(), 0, 1e-9);
}

}  // namespace
