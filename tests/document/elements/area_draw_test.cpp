// Area names written beside their handles on a 2D canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "document/elements/area_protocol.h"
#include "document/elements/dig_snake.h"
#include "document/elements/element_view_settings.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu;

// A grey picture in which one drawing unit is one pixel; settings restored afterwards.
class AreaCanvas : public ::testing::Test {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    picture_ = Bitmap(100, 100, kGrey);
    graphics_ = std::make_unique<TGPGraphics>(picture_);
    canvas_ = TShapeCanvas{graphics_.get(), &picture_, 1.0, {}};
  }
  void TearDown() override
  {
    CanvasUnitScale = savedScale_;
    AreaHandleNames = true;
    FontTransparent = true;
  }
  // The box of the pixels that are not grey: left, top, right, bottom (right < 0: none).
  std::array<int, 4> Ink() const
  {
    std::array<int, 4> box{100, 100, -1, -1};
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (picture_.Pixel(x, y) != kGrey)
          box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
  }

  TShapeCanvas canvas_;
  Bitmap picture_;

private:
  int32_t savedScale_ = CanvasUnitScale;
  std::unique_ptr<TGPGraphics> graphics_;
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
