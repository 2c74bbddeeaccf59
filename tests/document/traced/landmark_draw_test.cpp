// Landmarks drawn plainly on a 2D canvas, with their edge-lock line and direction aids.

#include <memory>
#include <numbers>

#include <gtest/gtest.h>

#include "document/support/canvas_test.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "render/shapes2d/marker.h"
#include "support/opaque_colours.h"

namespace {

// A white picture in which one drawing unit is one pixel; marker size 4 (discs of
// radius 10). Settings restored afterwards.
class LandmarkCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    MarkerNormalSize = 4;
    NewPicture(200, 200);
  }
};

TEST_F(LandmarkCanvas, ValidLandmarkIsAnAzureDisc)
{
  TDigPoint p;
  p.SetXYZ(100, 100, 0);
  p.edgeExtent = 0;  // no edge-lock line even with lineFlag
  p.DrawPlain(&canvas_, true, 3);
  EXPECT_EQ(Px(100, 100), kAzure);
  EXPECT_EQ(Px(100, 92), kAzure);
  EXPECT_EQ(Px(100, 90), kBlack);
  EXPECT_EQ(Px(100, 88), kWhite);
  EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(LandmarkCanvas, InvalidLandmarkDrawsNothingNotEvenItsAids)
{
  TDigPoint p;
  p.SetXYZ(100, 100, 0);
  p.SetValid(false);
  p.edgeExtent = 40;
  p.DrawPlain(&canvas_, true, 3);
  EXPECT_EQ(Count(kWhite), 200 * 200);
}

// The highlight adds the dotted green line to the counterpart only when both are valid;
// on a canvas the extras bits of the plain drawing never draw it.
TEST_F(LandmarkCanvas, HighlightShowsTheSymmetryLineOnlyWhenBothAreValid)
{
  constexpr uint32_t kTracingGreen = 0xFF008000u;
  const auto pair = TXRPoint::Build(160, 100);
  TDigPoint p;
  p.SetXYZ(40, 100, 0);
  p.symmetryPair = pair.get();
  p.DrawPlain(&canvas_, true, 3);
  EXPECT_EQ(Count(kTracingGreen), 0);

  const vector3 eye{0, 0, 1};
  p.DrawHighlight(&canvas_, nullptr, false, eye);
  EXPECT_GT(Count(kTracingGreen), 0);

  for (TXRPoint* invalid : {static_cast<TXRPoint*>(pair.get()), static_cast<TXRPoint*>(&p)}) {
    SetUp();
    pair->SetValid(true);
    p.SetXYZ(40, 100, 0);
    invalid->SetValid(false);
    p.DrawHighlight(&canvas_, nullptr, false, eye);
    EXPECT_EQ(Count(kTracingGreen), 0);
  }
}

TEST_F(LandmarkCanvas, EdgeLockLineTurnsByTheEdgeAngle)
{
  for (bool orientOnly : {true, false}) {
    SCOPED_TRACE(orientOnly);
    SetUp();
    TDigPoint p;
    p.SetXYZ(100, 100, 0);
    p.edgeExtent = 60;
    p.edgeAngle = std::numbers::pi / 2;  // a vertical line from (100, 40) to (100, 160)
    p.orientOnly = orientOnly;
    p.DrawPlain(&canvas_, false, 0);
    EXPECT_EQ(Px(100, 150), kWhite);  // not without lineFlag
    p.DrawPlain(&canvas_, true, 0);
    EXPECT_EQ(Px(100, 130), kBlue);
    EXPECT_EQ(Px(100, 60), kBlue);
    EXPECT_EQ(Px(130, 100), kWhite);
    // A dotted line starts at a 10-unit square about its first end; an arrow has a
    // head at its second end instead.
    EXPECT_EQ(Px(95, 38), orientOnly ? kBlue : kWhite);
    EXPECT_EQ(Px(97, 150), orientOnly ? kWhite : kBlue);
  }
}

TEST_F(LandmarkCanvas, ExtremeKindsShowTheirReferenceDirection)
{
  TDigSnake curve;
  for (double x : {20.0, 60.0, 100.0}) curve.AddPoint(x, 180, 0, -1);
  curve.isDirty = true;
  const auto a = TXRPoint::Build(0, 0), b = TXRPoint::Build(0, -10);
  TDigPoint p;
  p.SetKind(dk_Extreme);
  p.points = {&curve, nullptr, nullptr, a.get(), b.get()};
  p.aux1 = 900;  // up, turned a quarter: along +x on the screen
  p.GetValid();
  p.SetXYZ(50, 50, 0);
  p.DrawPlain(&canvas_, false, 0);
  EXPECT_EQ(Count(kRed), 0);
  p.DrawPlain(&canvas_, true, 0);
  EXPECT_EQ(Px(100, 50), kRed);  // 100 units long: from (50, 50) to (150, 50)
  EXPECT_EQ(Px(145, 50), kRed);
  EXPECT_EQ(Px(50, 100), kWhite);

  // The self extremes draw their curve's self axis and a 70-unit arrow.
  SetUp();
  p.SetKind(dk_SelfExtreme);
  p.points = {&curve, nullptr, nullptr, nullptr, nullptr};
  p.aux1 = 0;
  p.GetValid();
  p.SetXYZ(50, 50, 0);
  p.DrawPlain(&canvas_, true, 0);
  EXPECT_EQ(Px(40, 180), kRed);  // the self axis, from the centre (60, 180) to the start
  EXPECT_GT(Count(kRed), 70 + 20);
}

}  // namespace
