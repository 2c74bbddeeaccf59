#include "render/shapes2d/plain_drawing.h"

#include <algorithm>

#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"

namespace {

class AliasedScope {
public:
  explicit AliasedScope(TGPGraphics& g) : g_(g), mode_(g.GetSmoothingMode())
  {
    g_.SetSmoothingMode(SmoothingModeNone);
  }
  ~AliasedScope() { g_.SetSmoothingMode(mode_); }

private:
  TGPGraphics& g_;
  int32_t mode_;
};

std::vector<TGPPointF> ToPoints(const std::vector<TPlainPoint>& points)
{
  std::vector<TGPPointF> out;
  out.reserve(points.size());
  for (const TPlainPoint& p : points) out.push_back({float(p.x), float(p.y)});
  return out;
}

void FillAndStroke(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                   const std::vector<TGPPointF>& outline)
{
  TGPGraphics& g = *canvas.graphics;
  AliasedScope scope(g);
  if (!brush.clear) {
    TGPSolidBrush fill(ColorToARGB(brush.color));
    g.FillPolygon(&fill, outline.data(), int32_t(outline.size()));
  }
  if (!pen.clear) {
    TGPPen stroke(ColorToARGB(pen.color), float(pen.width));
    g.DrawPolygon(&stroke, outline.data(), int32_t(outline.size()));
  }
}

}  // namespace

void PlainLine(const TShapeCanvas& canvas, const TShapePen& pen, TPlainPoint a, TPlainPoint b)
{
  if (pen.clear) return;
  TGPGraphics& g = *canvas.graphics;
  AliasedScope scope(g);
  TGPPen stroke(ColorToARGB(pen.color), float(pen.width));
  g.DrawLine(&stroke, float(a.x), float(a.y), float(b.x), float(b.y));
}

void PlainRectangle(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                    TPlainPoint a, TPlainPoint b)
{
  FillAndStroke(canvas, pen, brush, ToPoints({a, {b.x, a.y}, b, {a.x, b.y}}));
}

void PlainEllipse(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  TPlainPoint a, TPlainPoint b)
{
  TGPGraphics& g = *canvas.graphics;
  AliasedScope scope(g);
  const float x = float(std::min(a.x, b.x)), y = float(std::min(a.y, b.y));
  const float w = float(std::abs(b.x - a.x)), h = float(std::abs(b.y - a.y));
  if (!brush.clear) {
    TGPSolidBrush fill(ColorToARGB(brush.color));
    g.FillEllipse(&fill, x, y, w, h);
  }
  if (!pen.clear) {
    TGPPen stroke(ColorToARGB(pen.color), float(pen.width));
    g.DrawEllipse(&stroke, x, y, w, h);
  }
}

void PlainPolygon(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  const std::vector<TPlainPoint>& points)
{
  FillAndStroke(canvas, pen, brush, ToPoints(points));
}
