#pragma once
// A template drawing over its own points, drawn on a white picture in which one logical
// unit is one pixel (scale 1), with the drawing globals restored afterwards.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/shape_canvas.h"

class DrawingCanvasTest : public ::testing::Test {
protected:
  static constexpr uint32_t kWhite = 0xFFFFFFFFu;
  static constexpr uint32_t kBlack = 0xFF000000u;

  DrawingCanvasTest();
  ~DrawingCanvasTest() override;

  // Appends a point reference at (x, y, z); invalid when valid is false. nullptr for an
  // empty slot is added by Empty().
  void Point(double x, double y, double z = 0, bool valid = true);
  void Empty() { graphic.points.push_back(nullptr); }
  // A fresh white picture of the size.
  void NewPicture(int width, int height);
  // Draws the drawing on the picture without a record (its own pen).
  void DrawOnCanvas() { graphic.Draw(&canvas, nullptr, -1, eye); }
  uint32_t Px(int x, int y) const { return picture.Pixel(x, y); }
  // Pixels of column x (rows y0..y1) or row y (columns x0..x1) that are not white.
  int InkInColumn(int x, int y0, int y1) const;
  int InkInRow(int y, int x0, int x1) const;
  // Runs the drawing through the presentation export in the pass given; the slide keeps
  // what was created.
  void DrawForPresentation(uint8_t pass, TElementHost* record = nullptr, int aPos = -1);

  TXRGraphic graphic;
  std::vector<std::unique_ptr<TXRPoint>> owned;
  Bitmap picture;
  std::unique_ptr<TGPGraphics> graphics;
  TShapeCanvas canvas;
  TPresentationSlide slide;
  const vector3 eye{0, 0, 1};

private:
  int32_t savedScale_, savedZoom_, savedCount_;
  float savedPenScale_;
  double savedPixelsPerMM_;
};
