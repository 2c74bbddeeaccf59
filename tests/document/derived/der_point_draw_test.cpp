// Highlight of derived points on a canvas, checked by pixels.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/measure/drawing.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_snake.h"
#include "render/shapes2d/marker.h"
#include "support/opaque_colours.h"

namespace {

// Scale 10, marker size 1: highlight discs have a radius of 6 units (60 pixels) and the
// direction arrow of the extremes is 50 units long. The outline is a square whose
// extreme along +x is its vertex (30, 10), drawn at pixel (300, 100).
class DerPointDraw : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 10;
    MarkerNormalSize = 1;
    NewPicture(1000, 500);
    for (auto [x, y] : {std::pair{2.0, 10.0}, {30.0, 10.0}, {30.0, 40.0}, {2.0, 40.0}}) {
      corners_.push_back(TXRPoint::Build(x, y));
      outline_.points.push_back(corners_.back().get());
    }
    point_.SetKind(ek_Extreme);
    point_.SetRef(0, &outline_);
  }
  TDerPoint point_;
  const vector3 eye_{0, 0, 1};

private:
  TXRGraphic outline_;
  std::vector<std::unique_ptr<TXRPoint>> corners_;
};

TEST_F(DerPointDraw, ExtremeShowsItsDirectionArrowUnderTheYellowDisc)
{
  point_.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(300, 100), kYellow);
  EXPECT_EQ(Px(600, 100), kRed);  // the shaft, (30, 10) to (80, 10)
  EXPECT_EQ(Px(600, 120), kWhite);
  EXPECT_EQ(Px(20, 400), kWhite);  // the outline is not highlighted
}

TEST_F(DerPointDraw, ArrowFollowsTheTurnedDirection)
{
  point_.aux1 = 900;  // +x turned 90 degrees: down the screen, extreme (30, 40)
  point_.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(300, 400), kYellow);
  EXPECT_EQ(Px(300, 480), kRed);  // the shaft runs down to (30, 90)
  EXPECT_EQ(Px(600, 400), kWhite);
}

TEST_F(DerPointDraw, DeepHighlightShowsTheReferencedOutline)
{
  point_.DrawHighlight(&canvas_, nullptr, true, eye_);
  EXPECT_EQ(Px(20, 400), kAqua);
  EXPECT_EQ(Px(300, 100), kYellow);
}

TEST_F(DerPointDraw, OtherKindsAndInvalidPointsDrawNoArrow)
{
  TDerPoint mid;
  mid.SetKind(ek_Midpoint);
  mid.DrawHighlight(&canvas_, nullptr, true, eye_);  // invalid: nothing at all
  for (int x = 0; x < 1000; x += 50)
    for (int y = 0; y < 500; y += 50) ASSERT_EQ(Px(x, y), kWhite) << x << "," << y;
  point_.SetKind(ek_Average);
  point_.DrawHighlight(&canvas_, nullptr, false, eye_);  // the centre (16, 25)
  EXPECT_EQ(Px(160, 250), kYellow);
  EXPECT_EQ(Px(600, 250), kWhite);
  point_.DrawPlain(&canvas_, false);
}

// The self extremes show the curve's own axis: a red arrow from the centre of the curve
// (50, 25) towards its first point (2, 25), where the extreme lies.
TEST_F(DerPointDraw, SelfExtremeShowsTheCurveAxis)
{
  TDigSnake curve;
  for (double x : {2.0, 50.0, 98.0}) curve.AddPoint(x, 25, 0, -1);
  curve.isDirty = true;
  TDerPoint average, self;
  average.SetKind(ek_Average);
  average.SetRef(0, &curve);
  average.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(500, 250), kYellow);
  EXPECT_EQ(Px(300, 250), kWhite);
  self.SetKind(ek_SelfExtreme);
  self.SetRef(0, &curve);
  self.DrawHighlight(&canvas_, nullptr, false, eye_);
  EXPECT_EQ(Px(20, 250), kYellow);
  EXPECT_EQ(Px(300, 250), kRed);
}

}  // namespace
