#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/shape_canvas.h"

// Base of the pixel tests of tracing drawing: a picture of one colour with its graphics
// and the 2D canvas over it. The display scale and marker size in force when the test
// began come back when it ends, so a test may change them.
class CanvasTest : public ::testing::Test {
protected:
  static constexpr uint32_t kCanvasWhite = 0xFFFFFFFFu;

  ~CanvasTest() override;
  // A fresh picture; the graphics of the old one end first.
  void NewPicture(int width, int height, uint32_t background = kCanvasWhite);
  uint32_t Px(int x, int y) const { return picture_.Pixel(x, y); }
  // Pixels of exactly this colour.
  int Count(uint32_t colour) const;
  // Box of the pixels not of this colour: left, top, right, bottom; right < 0 when none.
  std::array<int, 4> InkBox(uint32_t background) const;

  TShapeCanvas canvas_;
  Bitmap picture_;

private:
  int32_t savedScale_ = CanvasUnitScale;
  double savedMarker_ = MarkerNormalSize;
  std::unique_ptr<TGPGraphics> graphics_;
};
