/*
 * Sets up and tears down the canvas tests. The constructor saves the drawing globals, sets the
 * scales so that one unit is one pixel and makes a picture; the destructor puts the globals back.
 * Points are owned by the fixture, while the drawing holds plain pointers to them.
 */
#include "document/measure/render/drawing_fixture.h"

#include "document/measure/render/position_styles.h"
#include "framework/graphics/drawing_defaults.h"
#include "render/spline/poly_spline.h"

DrawingCanvasTest::DrawingCanvasTest()
    : savedScale_(CanvasUnitScale),
      savedZoom_(DisplayZoomPermille),
      savedCount_(DrawPass.ShapeCount),
      savedPenScale_(PenWidthScale),
      savedPixelsPerMM_(MonitorPixelsPerMM)
{
  CanvasUnitScale = 1;
  DisplayZoomPermille = 1000;
  PenWidthScale = 1;
  DrawPass.ShapeCount = 0;
  graphic.penUnits = 0;
  graphic.penWidth = 3;
  NewPicture(100, 100);
}

DrawingCanvasTest::~DrawingCanvasTest()
{
  CanvasUnitScale = savedScale_;
  DisplayZoomPermille = savedZoom_;
  DrawPass.ShapeCount = savedCount_;
  PenWidthScale = savedPenScale_;
  MonitorPixelsPerMM = savedPixelsPerMM_;
  // No copy of the position styles is saved, so they are reset rather than restored.
  ResetPositionStyles();
}

void DrawingCanvasTest::Point(double x, double y, double z, bool valid)
{
  auto p = std::make_unique<TXRPoint>();
  if (valid)
    p->SetXYZ(x, y, z);
  else
    p->SetXY(x, y);
  graphic.points.push_back(p.get());
  owned.push_back(std::move(p));
}

void DrawingCanvasTest::NewPicture(int width, int height)
{
  // The graphics object draws into the picture, so it is released before the picture is replaced.
  // The canvas points to both and is rebuilt last.
  graphics.reset();
  picture = Bitmap(width, height, kWhite);
  graphics = std::make_unique<TGPGraphics>(picture);
  canvas = TShapeCanvas{graphics.get(), &picture, 1.0, {}};
}

int DrawingCanvasTest::InkInColumn(int x, int y0, int y1) const
{
  int n = 0;
  for (int y = y0; y <= y1; ++y) n += Px(x, y) != kWhite;
  return n;
}

int DrawingCanvasTest::InkInRow(int y, int x0, int x1) const
{
  int n = 0;
  for (int x = x0; x <= x1; ++x) n += Px(x, y) != kWhite;
  return n;
}

void DrawingCanvasTest::DrawForPresentation(uint8_t pass, TElementHost* record, int aPos)
{
  TDrawPassScope scope;
  scope->PresentationSlide = &slide;
  scope->PassMode = pass;
  graphic.Draw(&canvas, record, aPos, eye);
}
