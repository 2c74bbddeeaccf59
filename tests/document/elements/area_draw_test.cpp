// Area names written beside their handles on a 2D canvas.

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "document/elements/area_protocol.h"
#include "document/elements/element_view_settings.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_snake.h"
#include "support/opaque_colours.h"

namespace {

// A grey picture in which one drawing unit is one pixel; settings restored afterwards.
class AreaCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    NewPicture(100, 100, kGrey);
  }
  void TearDown() override
  {
    AreaHandleNames = true;
    FontTransparent = true;
  }
  std::array<int, 4> Ink() const { return InkBox(kGrey); }
};

TEST_F(AreaCanvas, NameSitsBelowRightOfTheMeanPoint)
{
  const auto a = TXRPoint::Build(10, 20), b = TXRPoint::Build(30, 40);
  const auto invalid = TXRPoint::Build(90, 90);
  invalid->SetValid(false);
  TDigSnake curve;
  curve.AddPoint(0, 0, 0, -1);
  TArea area;
  area.name = "Maxilla";
  area.points = {a.get(), &curve, b.get(), invalid.get()};
  area.DrawHandle(&canvas_);
  const std::array<int, 4> ink = Ink();  // the cell starts at (30, 40)
  ASSERT_GE(ink[2], 0);
  EXPECT_GE(ink[0], 30);
  EXPECT_LE(ink[0], 32);
  EXPECT_GE(ink[1], 40);
  EXPECT_LE(ink[1], 44);
  EXPECT_EQ(picture_.Pixel(30, 40), kGrey);  // transparent background

  SetUp();
  FontTransparent = false;
  area.DrawHandle(&canvas_);
  EXPECT_EQ(picture_.Pixel(30, 40), kWhite);  // the cell is filled
}

TEST_F(AreaCanvas, NothingWithoutNamesOrPointMembers)
{
  const auto a = TXRPoint::Build(10, 20);
  TDigSnake curve;
  curve.AddPoint(10, 20, 0, -1);
  TArea area;
  area.name = "Maxilla";
  area.points = {&curve};
  area.DrawHandle(&canvas_);
  area.DrawHandle(nullptr);
  area.points = {a.get()};
  AreaHandleNames = false;
  area.DrawHandle(&canvas_);
  EXPECT_LT(Ink()[2], 0);
}

}  // namespace
