/*
 * Draws the basic 2D shapes and holds the unit scales they share with the markers. Lines and
 * arrows build a pen from grInfo and draw on canvas.graphics in single precision, while the
 * rectangle goes through the plain drawing functions with integer coordinates.
 */
#include "render/shapes2d/my_shape.h"

#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/shapes2d/plain_drawing.h"

int32_t CanvasUnitScale = 10;
int32_t UnitsPerMillimetre = 10;
int32_t RulerMagnifyExtra = 0;

namespace {

TGPPointF P(double x, double y)
{
  return {ShapeF(x), ShapeF(y)};
}

}  // namespace

TGPPen MakeShapePen(const TGraphicInfo& info, bool withDashes)
{
  TGPPen pen(info.penColor, info.penWidth);
  if (withDashes) {
    // A custom style needs its own pattern and factor; the other styles are set by number alone.
    if (info.penDashStyle == DashStyleCustom)
      pen.SetDashPattern(info.penDashFactor, info.penDashPattern);
    else
      pen.SetDashStyle(info.penDashStyle);
  }
  return pen;
}

void TLine::Draw(const TShapeCanvas& canvas)
{
  TGPPen p = MakeShapePen(grInfo, true);
  canvas.graphics->DrawLine(&p, ShapeF(origin.x), ShapeF(origin.y), ShapeF(corner.x),
                            ShapeF(corner.y));
}

void TDotLine::Draw(const TShapeCanvas& canvas)
{
  TGPPen p = MakeShapePen(grInfo, false);
  // A length, not a position, so it is scaled here by hand; half of its 10 units matches the 5
  // taken from the origin.
  const float side = float(10 * CanvasUnitScale);
  canvas.graphics->DrawRectangle(&p, ShapeF(origin.x - 5), ShapeF(origin.y - 5), side, side);
  canvas.graphics->DrawLine(&p, ShapeF(origin.x), ShapeF(origin.y), ShapeF(corner.x),
                            ShapeF(corner.y));
}

void TRectangle::Draw(const TShapeCanvas& canvas)
{
  PlainRectangle(canvas, pen, brush, {ShapeL(origin.x), ShapeL(origin.y)},
                 {ShapeL(corner.x), ShapeL(corner.y)});
}

void TArrow::Draw(const TShapeCanvas& canvas)
{
  TGPPen p = MakeShapePen(grInfo, false);
  canvas.graphics->DrawLine(&p, ShapeF(origin.x), ShapeF(origin.y), ShapeF(corner.x),
                            ShapeF(corner.y));
  const double dx = corner.x - origin.x, dy = corner.y - origin.y;
  // (px, py) is the shaft turned by a right angle at equal length. An arrow from (0, 0) to (40, 0)
  // gets barbs at (32, -4) and (32, 4) and its notch at (35, 0).
  const double px = dy, py = -dx;
  const TGPPointF c = P(corner.x, corner.y);
  const TGPPointF p1 = P(corner.x - dx / 5 + px / 10, corner.y - dy / 5 + py / 10);
  const TGPPointF p2 = P(corner.x - dx / 5 - px / 10, corner.y - dy / 5 - py / 10);
  const TGPPointF p3 = P(corner.x - dx / 8, corner.y - dy / 8);
  TGPSolidBrush fill(grInfo.penColor);
  // The two halves share the edge from tip to notch, so each filled polygon is a simple triangle.
  const TGPPointF left[3] = {p1, c, p3};
  const TGPPointF right[3] = {p2, c, p3};
  canvas.graphics->FillPolygon(&fill, left, 3);
  canvas.graphics->FillPolygon(&fill, right, 3);
}
