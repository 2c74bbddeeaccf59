/*
 * Checks areas, protocols, sliding groups and hard-soft relationships: hits and means over member
 * points, lists that must keep the same length, and storage in the two template formats. Elements
 * hold their members as plain pointers, so the points and curves have to outlive their use. The
 * movement tests pass a movement and a list of moved elements to a relationship and check what it
 * derives for its followers.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/shape_canvas.h"
#include "template_fixture.h"

namespace {

// A canvas on which one device pixel is lpp logical units (10 logical units a tracing unit).
TShapeCanvas Zoomed(double lpp)
{
  TShapeCanvas c;
  c.logicalPerPixel = lpp;
  return c;
}

TEST(Area, HitsAndAverageUseValidPointMembersOnly)
{
  TDigSnake curve;
  curve.AddPoint(0, 0, 0, -1);
  TDigPoint a, invalid;
  a.SetXYZ(10, 20, 0);
  a.MakeClean();
  invalid.MakeClean();
  TArea curvesOnly;
  curvesOnly.points = {&curve};
  double x, y, z;
  // The probe lies exactly on the curve's point and the reach is 5 x 100 / 10 = 50 units, so the
  // miss shows that curve members take no part in hits.
  EXPECT_FALSE(curvesOnly.Contains(0, 0, Zoomed(100)));
  EXPECT_FALSE(curvesOnly.AverageOfPoints(x, y, z));
  EXPECT_EQ(curvesOnly.HandleMarker(), nullptr);
  TArea area;
  area.points = {&curve, &a, &invalid};
  EXPECT_TRUE(area.Contains3D(45, 20, 0, 3));
  ASSERT_TRUE(area.AverageOfPoints(x, y, z));
  EXPECT_EQ(x, 10);
  EXPECT_TRUE(area.ContainsElem(&curve));
}

// The tolerance is 5 device pixels in tracing units, rounded half to even: 5 x lpp / 10.
TEST(Area, HitToleranceIsFivePixelsOfTheCanvas)
{
  ASSERT_EQ(CanvasUnitScale, 10);
  TDigPoint a;
  a.SetXYZ(10, 20, 0);
  a.MakeClean();
  TArea area;
  area.points = {&a};
  struct Case {
    double lpp, ax, ay;
    bool hit;
  };
  // The two halves round in opposite directions, which tells half to even from rounding up (2.5
  // would reach 3 and hit 12.5) and from truncation (3.5 would miss 14). The first case is about
  // 4.24 away and still hits, so the reach applies to x and y separately.
  const Case cases[] = {
      {6, 13, 17, true},  // r = 3, corner of the square reach
      {6, 13.5, 20, false},  // beyond r = 3 in x
      {5, 12, 20, true},  // 2.5 rounds to 2
      {5, 12.5, 20, false},   {7, 14, 20, true},  // 3.5 rounds to 4
      {0.9, 10, 20, true},  // 0.45 rounds to 0: only an exact hit
      {0.9, 10.2, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lpp << " " << c.ax << " " << c.ay);
    EXPECT_EQ(area.Contains(c.ax, c.ay, Zoomed(c.lpp)), c.hit);
  }
}

TEST(Area, HandleMarkerSitsAtTheMeanOfValidPoints)
{
  TDigPoint a, b, invalid;
  a.SetXYZ(10, 20, 0);
  b.SetXYZ(30, 60, 9);
  a.MakeClean();
  b.MakeClean();
  invalid.SetXYZ(1000, 1000, 0);
  invalid.MakeClean();
  // The coordinates stay stored. If the point still counted, the mean x would be (10 + 1000 + 30)
  // / 3, about 346.7, instead of 20.
  invalid.SetValid(false);
  TArea area;
  area.points = {&a, &invalid, &b};
  const auto m = area.HandleMarker();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Owner(), &area);
  EXPECT_EQ(m->origin.x, 20);
  EXPECT_EQ(m->origin.y, 40);
  EXPECT_EQ(m->ShapeType(), oglmDiamond);
  EXPECT_EQ(m->brush.color, 0x00FFFFu);
  EXPECT_EQ(m->pen.color, 0x0000FFu);
  EXPECT_EQ(m->size, 15);
  TArea invalidOnly;
  invalidOnly.points = {&invalid};
  EXPECT_EQ(invalidOnly.HandleMarker(), nullptr);
}

TEST(Protocol, OptionsInBothFormats)
{
  TElementContainer c;
  auto* p = Add<TXRProtocol>(c, "P");
  p->ErrorMargin = 2.25;
  // The margin is written with one decimal, and the exact half 2.25 goes up to 2.3; half to even
  // would give 2.2.
  EXPECT_NE(WriteTemplateText(c).find(" 1 Protocol \"P\" 1 1 2.3\r\n"), std::string::npos);
  // The XML reader is lenient where the text reader is strict: flags missing from params read as
  // false and an unreadable margin becomes 2.0, while the same x in a text line raises an error.
  TElementContainer r;
  ReadTemplateXml(
      "<template>\n\t<element type=\"Protocol\" idx=\"1\">\n"
      "\t\t<params errorMargin=\"x\"/>\n\t</element>\n</template>\n",
      r);
  auto* read = static_cast<TXRProtocol*>(r.List(xrProtocol)[0].get());
  EXPECT_FALSE(read->AutoAdvance);
  EXPECT_FALSE(read->Beep);
  EXPECT_EQ(read->ErrorMargin, 2.0);
  TElementContainer bad;
  EXPECT_ANY_THROW(ReadTemplateText("TEMPLATE\r\n 1 Protocol \"P\" 1 1 x\r\n\t end\r\n", bad));
}

TEST(SlidingGroup, ListsStayAligned)
{
  TDigPoint a, b, c;
  a.SetXYZ(0, 0, 0);
  b.SetXYZ(3, 4, 0);
  c.SetXYZ(9, 9, 9);
  for (TDigPoint* p : {&a, &b, &c}) p->MakeClean();
  TDigSnake curve;
  TXRSlidingGroup g;
  EXPECT_EQ(g.CentroidSize(), 0);
  EXPECT_EQ(g.AddPoint(&a), 0);
  EXPECT_EQ(g.CentroidSize(), 0);
  EXPECT_EQ(g.AddPoint(&b), 1);
  // A point already in the group is not added again; its existing index comes back.
  EXPECT_EQ(g.AddPoint(&a), 0);
  // The centroid of (0, 0) and (3, 4) is (1.5, 2), at 2.5 from both; the root of the summed
  // squares, 6.25 + 6.25 = 12.5, equals 5 / sqrt(2).
  EXPECT_DOUBLE_EQ(g.CentroidSize(), 5 / std::sqrt(2.0));
  g.AddPoint(&c);
  g.slidingModes = {0, 1, 3};
  g.slidingCurves[1] = &curve;
  // Removing index 0 has to drop the first entry of the modes and the curves too, otherwise the
  // mode 1 and the curve of b would pass to c.
  g.DeletePoint(&a);
  EXPECT_EQ(g.slidingModes, (T1DIntegerArray{1, 3}));
  EXPECT_EQ(g.slidingCurves[0], &curve);
  EXPECT_EQ(g.ChildElements().size(), 4u);
}

TEST(SlidingGroup, StorageKeepsEmptyCurveEntriesAndRefusesMisalignedLists)
{
  TElementContainer c;
  auto* a = Add<TDigPoint>(c, "a");
  auto* b = Add<TDigPoint>(c, "b");
  auto* d = Add<TDigPoint>(c, "d");
  auto* curve = Add<TDigSnake>(c, "curve");
  auto* g = Add<TXRSlidingGroup>(c, "g");
  g->AddPoint(a);
  g->AddPoint(b);
  g->AddPoint(d);
  g->slidingModes[1] = 1;
  g->slidingCurves[1] = curve;
  for (const bool xml : {true, false}) {
    TElementContainer r;
    if (xml)
      ReadTemplateXml(WriteTemplateXml(c), r);
    else
      ReadTemplateText(WriteTemplateText(c), r);
    auto* rg = static_cast<TXRSlidingGroup*>(r.List(xrSlidingGroup)[0].get());
    EXPECT_EQ(rg->slidingModes, (T1DIntegerArray{0, 1, 0})) << xml;
    EXPECT_EQ(rg->slidingCurves,
              (std::vector<TXRayElement*>{nullptr, r.List(xrDigSnake)[0].get(), nullptr}))
        << xml;
  }
  TElementContainer bad;
  // Two points and two curves stand against a single mode here; the read fails instead of padding
  // the short list.
  EXPECT_THROW(
      ReadTemplateXml("<template>\n\t<element type=\"DigPoint\" idx=\"1\">\n\t</element>\n"
                      "\t<element type=\"SlidingGroup\" idx=\"2\">\n\t\t<points>1 1</points>\n"
                      "\t\t<modes>0</modes>\n\t\t<curves>0 0</curves>\n\t</element>\n"
                      "</template>\n",
                      bad),
      EElementRead);
}

TEST(Relationship, ReferencesAndPercentagesInBothFormats)
{
  TElementContainer c;
  auto* m = Add<TDigPoint>(c, "m");
  auto* x1 = Add<TDigPoint>(c, "x1");
  auto* f = Add<TDigPoint>(c, "f");
  auto* r = Add<TXRHardSoft>(c, "r");
  r->Master = m;
  r->X1Point = x1;
  r->points = {f};
  r->XPlus = 66.66;
  EXPECT_EQ(r->ChildElements(), (TXRayElemArray{f, m, x1}));
  // After the name come the numbers of m and x1, then 0 for the missing X2Point, then XPlus
  // rounded to one decimal; the XML below keeps 66.66 in full.
  EXPECT_NE(WriteTemplateText(c).find("Relationship \"r\" 1 2 0 66.7 0 0 0 0 0\r\n"),
            std::string::npos);
  TElementContainer read;
  ReadTemplateXml(WriteTemplateXml(c), read);
  auto* rr = static_cast<TXRHardSoft*>(read.List(xrHardSoft)[0].get());
  EXPECT_EQ(rr->Master, read.List(xrDigPoint)[0].get());
  EXPECT_EQ(rr->X1Point, read.List(xrDigPoint)[1].get());
  EXPECT_EQ(rr->X2Point, nullptr);
  EXPECT_EQ(rr->XPlus, 66.66);
}

}  // namespace

namespace {

// The four translation percentages differ from one another, so a result scaled by the wrong one is
// noticed. The points are declared before r, which holds plain pointers to them, and are destroyed
// after it.
struct MovementCase : ::testing::Test {
  MovementCase()
  {
    master.SetXYZ(5, 5, 0);
    master.MakeClean();
    follower.SetXYZ(0, 0, 0);
    follower.MakeClean();
    r.Master = &master;
    r.points = {&follower};
    r.XPlus = 80;
    r.XMinus = 50;
    r.YPlus = 70;
    r.YMinus = 60;
    r.Rotation = 50;
  }
  TDigPoint master, follower, other;
  TXRHardSoft r;
};

TEST_F(MovementCase, TranslationsTakeTheirPercentages)
{
  // The sign of each shift picks the percentage: 10 x 80% = 8 with XPlus, -4 x 60% = -2.4 with
  // YMinus. The z shift of 2 passes unscaled.
  const auto mov = TMovement::BuildTranslation(mTrans, nullptr, 10, -4, 2);
  const auto result = r.MovementFor({&other, &master}, *mov);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_DOUBLE_EQ(result[0]->dx, 8);
  EXPECT_DOUBLE_EQ(result[0]->dy, -2.4);
  EXPECT_DOUBLE_EQ(result[0]->dz, 2);
  ASSERT_TRUE(result[0]->theArea);
  EXPECT_EQ(*result[0]->theArea, (std::vector<TXRayElement*>{&follower}));
  const auto zero =
      r.MovementFor({&master}, *TMovement::BuildTranslation(mTrans, nullptr, 0, 1, 0));
  EXPECT_DOUBLE_EQ(zero[0]->dx, 0);
  EXPECT_DOUBLE_EQ(zero[0]->dy, 0.7);
  // Nothing results when the master is not among the moved elements, nor for a mTransAll movement
  // even when it is.
  EXPECT_TRUE(r.MovementFor({&other}, *mov).empty());
  EXPECT_TRUE(
      r.MovementFor({&master}, *TMovement::BuildTranslation(mTransAll, nullptr, 1, 1, 0)).empty());
}

TEST_F(MovementCase, RotationsTurnOrTranslate)
{
  const double tenDegrees = 10 * std::numbers::pi / 180;
  const auto rot = TMovement::BuildRotation(
      mRot, nullptr,
      {.centre = {1, 2, 0}, .axis = {0, 0, 1}, .theta = tenDegrees, .axisIsDirection = true});
  const auto turned = r.MovementFor({&master}, *rot);
  ASSERT_EQ(turned.size(), 1u);
  EXPECT_EQ(turned[0]->moveType, mRot);
  EXPECT_DOUBLE_EQ(turned[0]->dtheta, tenDegrees / 2);
  EXPECT_DOUBLE_EQ(turned[0]->rotationPt->GetY(), 2);
  r.RotAsTrans = true;
  const auto aboutMaster = TMovement::BuildRotation(
      mRot, nullptr,
      {.centre = {5, 5, 0}, .axis = {0, 0, 1}, .theta = tenDegrees, .axisIsDirection = true});
  // Turning about its own position leaves the master in place, yet a movement of zero shift is
  // still returned instead of an empty list.
  const auto still = r.MovementFor({&master}, *aboutMaster);
  ASSERT_EQ(still.size(), 1u);
  EXPECT_EQ(still[0]->moveType, mTrans);
  EXPECT_NEAR(still[0]->dx, 0, 1e-5);
  EXPECT_NEAR(still[0]->dy, 0, 1e-5);

  // A quarter turn carries the master (5, 5) to (-5, 5) about the origin and to (5, 15)
  // about (0, 10); the followers take XMinus 50 and YPlus 70 per cent of those shifts.
  const struct {
    // The shifts are (-10, 0) and (0, 10), so the expected values are -10 x 50% = -5 and 10 x 70%
    // = 7.
    vectord3 centre;
    double dx, dy;
  } quarterTurns[] = {{{0, 0, 0}, -5, 0}, {{0, 10, 0}, 0, 7}};
  for (const auto& t : quarterTurns) {
    const auto quarter = TMovement::BuildRotation(mRot, nullptr,
                                                  {.centre = t.centre,
                                                   .axis = {0, 0, 1},
                                                   .theta = std::numbers::pi / 2,
                                                   .axisIsDirection = true});
    const auto shift = r.MovementFor({&master}, *quarter);
    ASSERT_EQ(shift.size(), 1u);
    EXPECT_EQ(shift[0]->moveType, mTrans);
    EXPECT_NEAR(shift[0]->dx, t.dx, 1e-5) << t.centre[1];
    EXPECT_NEAR(shift[0]->dy, t.dy, 1e-5) << t.centre[1];
    EXPECT_NEAR(shift[0]->dz, 0, 1e-5);
  }
}

}  // namespace
