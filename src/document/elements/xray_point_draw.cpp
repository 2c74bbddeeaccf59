// Highlight markers of tracing points on a 2D canvas and in the OpenGL view.

#include "document/elements/xray_point.h"
#include "render/draw_color.h"
#include "render/opengl_font.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/solid_shapes.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/plain_drawing.h"

namespace {

// Red sits in the low byte: 0x00FFFF is blue 0, green 255, red 255.
constexpr uint32_t kYellow = 0x00FFFF;  // 0x00BBGGRR
constexpr uint32_t kAqua = 0xFFFF00;
// A disc of radius r drawing units about (x, y): black edge one drawing unit wide.
void DrawDisc(const TShapeCanvas& canvas, double x, double y, double r, uint32_t fill)
{
  const TShapePen pen{0, CanvasUnitScale, false};
  const TShapeBrush brush{fill, false};
  // The ellipse is given by two opposite corners of its box: x = 50 with r = 6 spans 44 to 56.
  PlainEllipse(canvas, pen, brush, {ShapeL(x - r), ShapeL(y - r)}, {ShapeL(x + r), ShapeL(y + r)});
}

}  // namespace

void TXRPoint::DrawHighlight(TShapeCanvas* aCanvas, TElementHost*, bool, const vector3&)
{
  // The colour 0 is a filler; useDefault makes the callee choose by element type.
  DrawHighlightColor(aCanvas, 0, true);
}

void TXRPoint::DrawHighlightColor(TShapeCanvas* aCanvas, uint32_t aColor, bool useDefault)
{
  // Validity is settled before any coordinate is read, so nothing is drawn for an invalid point.
  if (!GetValid()) return;
  const bool derived = ElementType() == xrDerPoint;
  const double r = 6 * MarkerNormalSize;
  // Each getter may compute, so its result is read once and used for marker and label alike.
  const double x = GetX(), y = GetY(), z = GetZ();
  if (aCanvas) {
    DrawDisc(*aCanvas, x, y, r, useDefault ? (derived ? kYellow : kAqua) : aColor);
    PlainTextOut(*aCanvas, TShapeBrush{}, {ShapeL(x + 10), ShapeL(y - 10)}, name);
    return;
  }
  // The packed colour is split from the low byte up: 0x00FFFF gives red 255, green 255, blue 0,
  // which is the yellow set below for derived points.
  if (!useDefault)
    SetCurrentColor4ub(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF, 255);
  else if (derived)
    SetCurrentColor4f(1, 1, 0, 1);
  else
    SetCurrentColor4f(0, 1, 1, 1);
  GLDrawSphere(float(x), float(y), float(z), float(r));
  // Without a label font the sphere stands alone.
  if (!LabelFont3D) return;
  TOpenGLFontPrintPos rec;
  rec.x = float(x);
  rec.y = float(y);
  rec.z = float(z);
  rec.vertAlign = true;
  rec.textColor = 255;
  rec.noZoom = true;
  rec.noZoomSize = 18;
  rec.lineToPoint = true;
  rec.screenXOff = 15;
  rec.screenYOff = 15;
  rec.textRect = true;
  rec.rectColor = LabelRectColor;
  rec.depthAlways = true;
  LabelFont3D->Print(name, rec);
}

void TXROwnedPoint::DrawHighlight(TShapeCanvas* aCanvas, TElementHost*, bool, const vector3&)
{
  if (aCanvas && GetValid()) DrawDisc(*aCanvas, GetX(), GetY(), 2.5 * MarkerNormalSize, kAqua);
}
