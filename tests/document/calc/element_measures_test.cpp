/*
 * Checks the texts of lengths, areas and signed distances for whole elements, at 10 coordinate
 * units to a millimetre, and that a failed measure leaves the caller's text alone.
 */
#include "document/measure/element_measures.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_snake.h"
#include "value_of_text.h"

namespace {

void Trace(TDigSnake& c, std::initializer_list<std::array<double, 2>> pts)
{
  for (const auto& p : pts) c.AddPoint(p[0], p[1], 0, -1);
  // Set after the points are in, so that the curve is worked out again from them.
  c.isDirty = true;
}

TEST(ElementMeasures, PiecesOfADrawingAreMeasuredApart)
{
  // Two straight curves 100 units long, 100 units apart: joined they would be longer.
  TDigSnake first, second, untraced;
  Trace(first, {{0, 0}, {50, 0}, {100, 0}});
  Trace(second, {{0, 100}, {0, 150}, {0, 200}});
  // One point is no curve: it has no length of its own and adds nothing to the drawing.
  untraced.AddPoint(0, 0, 0, -1);
  TXRGraphic drawing;
  drawing.SetGraphicKind(gk_SnakeCurve);
  // The untraced curve sits between the other two to show that it is skipped: 10 + 0 + 10 gives
  // 20.
  drawing.points = {&first, &untraced, &second};
  std::string t;
  ASSERT_TRUE(ElementLengthText(&first, t));
  EXPECT_NEAR(ValueOfText(t), 10, 1e-9);
  ASSERT_TRUE(ElementLengthText(&drawing, t));
  EXPECT_NEAR(ValueOfText(t), 20, 1e-9);
  // Each straight piece encloses nothing; joined, the two would enclose an area.
  ASSERT_TRUE(ElementAreaText(&drawing, t));
  EXPECT_NEAR(ValueOfText(t), 0, 1e-9);
  t = "kept";
  EXPECT_FALSE(ElementLengthText(&untraced, t));
  EXPECT_FALSE(ElementAreaText(nullptr, t));
  EXPECT_EQ(t, "kept");
}

TEST(ElementMeasures, SignedDistancesFromALineInTheImagePlane)
{
  auto a = TXRPoint::Build(0, 0), b = TXRPoint::Build(100, 0);
  auto above = TXRPoint::Build3D(40, -30, 999), below = TXRPoint::Build(70, 50);
  std::string t;
  ASSERT_TRUE(PointLineDistanceText2D(above.get(), a.get(), b.get(), t));
  EXPECT_DOUBLE_EQ(ValueOfText(t), -3);  // z plays no part
  ASSERT_TRUE(PointLineDistanceText2D(a.get(), a.get(), b.get(), t));
  EXPECT_DOUBLE_EQ(ValueOfText(t), 0);
  // The second point's distance less the first's: 5 - (-3) = 8.
  ASSERT_TRUE(LineDistanceDifferenceText2D(above.get(), below.get(), a.get(), b.get(), t));
  EXPECT_DOUBLE_EQ(ValueOfText(t), 8);
  t = "kept";
  // A line whose two ends are the same point has no direction, so there is no distance.
  EXPECT_FALSE(PointLineDistanceText2D(above.get(), a.get(), a.get(), t));
  EXPECT_FALSE(LineDistanceDifferenceText2D(above.get(), nullptr, a.get(), b.get(), t));
  EXPECT_EQ(t, "kept");
}

}  // namespace
