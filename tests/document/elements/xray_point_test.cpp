/*
 * Checks element kinds and their XML names, the validity that points keep for each coordinate,
 * their conversion to screen and float coordinates, and the slot check of variables. A point
 * becomes valid once x, y and z are all set, and withdrawing validity keeps the numbers; the slot
 * check builds on that.
 */
#include "document/elements/xray_point.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include <gtest/gtest.h>

#include "document/elements/area_protocol.h"
#include "document/elements/element_io.h"
#include "document/measure/variable.h"
#include "document/traced/dig_snake.h"

namespace {

TEST(ElementKinds, ClassesAndXmlNames)
{
  TXRayElement base;
  TXRPoint point;
  TDigSnake curve;
  TXRProtocol protocol;
  EXPECT_EQ(base.ElementType(), xrNone);
  EXPECT_EQ(point.ElementType(), xrNone);
  EXPECT_EQ(point.xmlName(), "");
  EXPECT_EQ(curve.ElementType(), xrDigSnake);
  EXPECT_EQ(curve.xmlName(), "DigSnake");
  EXPECT_EQ(protocol.xmlName(), "Protocol");
  EXPECT_EQ(TypeOfXmlName("Relationship"), xrHardSoft);
  // Names match with regard to case; an unknown one gives xrNone.
  EXPECT_EQ(TypeOfXmlName("relationship"), xrNone);
}

TEST(XRPoint, ValidityPerCoordinate)
{
  TXRPoint p;
  EXPECT_FALSE(p.GetValid());
  p.SetXY(1, 2);
  EXPECT_FALSE(p.GetValid());
  // Zero counts as a set coordinate, and it completes the point after SetXY left z open.
  p.SetZ(0);
  EXPECT_TRUE(p.GetValid());
  p.SetValid(false);
  EXPECT_EQ(p.GetX(), 1);
  p.SetValid(true);
  EXPECT_TRUE(p.GetValid());
  auto b = TXRPoint::Build(1, 2);
  EXPECT_TRUE(b->GetValid());
  EXPECT_EQ(b->GetZ(), 0);

  TXRPoint half;
  half.SetX(3);
  TXRPoint copy;
  copy.SetXYZ(9, 9, 9);
  // half has x alone, so it is not valid as a whole: the copy takes the 3 but does not mark x as
  // valid.
  copy.CopyFrom(&half);
  EXPECT_FALSE(copy.StoredValidX());
  EXPECT_FALSE(copy.StoredValidY());
  EXPECT_EQ(copy.GetX(), 3);
}

TEST(XRPoint, RotateAndScreenCoordinates)
{
  TXRPoint invalid;
  invalid.Rotate(1, {0, 0});
  EXPECT_FALSE(invalid.GetValid());
  auto p = TXRPoint::Build(1, 0);
  p->Rotate(std::numbers::pi / 2, {0, 0});
  EXPECT_NEAR(p->GetX(), 0, 1e-15);
  EXPECT_NEAR(p->GetY(), 1, 1e-15);
  const struct {
    double x, y;
    // Halves go to the even neighbour (2.5 to 2, -3.5 to -4), and 1e20, beyond the 32-bit range,
    // becomes 0.
    int32_t ex, ey;
  } cases[] = {{1e20, 0, 0, 0}, {2.5, -3.5, 2, -4}, {0.5, 1.5, 0, 2}, {-7.4, 7.6, -7, 8}};
  for (const auto& c : cases) {
    auto q = TXRPoint::Build(c.x, c.y);
    EXPECT_EQ(q->AsTPoint().x, c.ex) << c.x;
    EXPECT_EQ(q->AsTPoint().y, c.ey) << c.y;
  }
}

TEST(XRPoint, ScreenAndFloatCoordinatesNeverFail)
{
  // A point that computes on read and whose computation fails.
  struct FailingPoint : TXRPoint {
    double GetX() override { throw std::runtime_error("cannot compute"); }
  } failing;
  failing.SetXYZ(4, 5, 6);
  EXPECT_EQ(failing.AsTPoint().x, 0);
  // The failure in x also zeroes y, although 5 is stored.
  EXPECT_EQ(failing.AsTPoint().y, 0);
  EXPECT_EQ(failing.AsFloatPoint().x, 0);
  EXPECT_EQ(failing.AsFloatPoint().y, 0);
  auto p = TXRPoint::Build(-1.25, 3.5);
  EXPECT_EQ(p->AsFloatPoint().x, -1.25);
  EXPECT_EQ(p->AsFloatPoint().y, 3.5);
}

TEST(PointKindElement, ValidPointsChecksTheLeadingSlotsAfterTransfer)
{
  struct Host : TElementHost {
    int transfers = 0;
    void TransferTo() override { ++transfers; }
  } host;
  TXRVariable v;
  EXPECT_EQ(v.NumberOfPoints(), 0);
  EXPECT_TRUE(v.ValidPoints(&host));
  EXPECT_EQ(host.transfers, 1);
  v.SetKind(7);  // Distance1: two points
  auto a = TXRPoint::Build(0, 0);
  TXRPoint b;
  v.points[0] = a.get();
  // An empty second slot fails, and so does a filled one whose point has no coordinates, until b
  // is set below.
  EXPECT_FALSE(v.ValidPoints(&host));
  v.points[1] = &b;
  EXPECT_FALSE(v.ValidPoints(&host));
  b.SetXYZ(1, 1, 0);
  EXPECT_TRUE(v.ValidPoints(&host));
}

}  // namespace
