/*
 * Draws lines, rectangles, ellipses, polygons and text with plain pens and brushes, and blends
 * pictures into a bitmap. The stroked shapes turn smoothing off for the length of the call and
 * fill before they stroke, so the outline stays on top. Rectangles and polygons share
 * FillAndStroke; BlendPicture writes pixels directly and needs no graphics object.
 */
#include "render/shapes2d/plain_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/bitmap.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"

namespace {

// Restores the previous smoothing mode on leaving the scope, so callers keep their own setting. It
// holds a reference, so the graphics object must outlive it.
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
  // The corners must run round the outline: (0, 0) and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2).
  // Another order would cross the sides.
  FillAndStroke(canvas, pen, brush, ToPoints({a, {b.x, a.y}, b, {a.x, b.y}}));
}

void PlainEllipse(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  TPlainPoint a, TPlainPoint b)
{
  TGPGraphics& g = *canvas.graphics;
  AliasedScope scope(g);
  // The corners may come in any order; the ellipse gets the smaller coordinates and a non-negative
  // size.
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

void PlainTextOut(const TShapeCanvas& canvas, const TShapeBrush& brush, TPlainPoint at,
                  const std::string& text)
{
  // A clear brush leaves this empty, so no background colour is passed.
  std::optional<uint32_t> background;
  if (!brush.clear) background = ColorToARGB(brush.color);
  canvas.graphics->TextOut(canvas.font, float(at.x), float(at.y), text, background);
}

void PlainPolygon(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  const std::vector<TPlainPoint>& points)
{
  FillAndStroke(canvas, pen, brush, ToPoints(points));
}

void BlendPicture(Bitmap& target, const Bitmap& picture, double left, double top, double width,
                  double height)
{
  if (picture.Empty() || width <= 0 || height <= 0) return;
  // Rounding outwards takes in every pixel the picture touches; the loops then cut the range to
  // the target.
  const int x0 = int(std::floor(left)), y0 = int(std::floor(top));
  const int x1 = int(std::ceil(left + width)), y1 = int(std::ceil(top + height));
  for (int y = std::max(y0, 0); y < std::min(y1, target.Height()); ++y) {
    // Takes the nearest picture pixel at the target pixel's centre. The clamp is needed because
    // edge pixels can have centres outside the picture: with left 0.4, width 2 and 16 source
    // columns, x = 2 gives 16, held to 15.
    const int sy =
        std::clamp(int((y + 0.5 - top) / height * picture.Height()), 0, picture.Height() - 1);
    for (int x = std::max(x0, 0); x < std::min(x1, target.Width()); ++x) {
      const int sx =
          std::clamp(int((x + 0.5 - left) / width * picture.Width()), 0, picture.Width() - 1);
      const uint32_t src = picture.Pixel(sx, sy), dst = target.Pixel(x, y);
      const uint32_t a = src >> 24;
      // The target keeps its own alpha; only the three colour channels are blended.
      uint32_t out = dst & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value. Alpha 0 returns d and 255 returns s exactly; s =
        // 200, d = 100 and a = 128 give 150.
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
      }
      target.SetPixel(x, y, out);
    }
  }
}
