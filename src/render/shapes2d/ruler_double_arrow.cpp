/*
 * Draws a dimension line with an arrowhead at each end and, on request, millimetre ticks across
 * it. Points are worked out in drawing units with the small vector operators, and Segment converts
 * them to logical coordinates only when it draws.
 */
#include "render/shapes2d/ruler_double_arrow.h"

#include <cmath>

#include "platform/drawing_graphics.h"
#include "render/shapes2d/plain_drawing.h"

namespace {

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b)
{
  return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
  return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double k)
{
  return {a.x * k, a.y * k};
}

void Segment(TGPGraphics& g, const TGPPen& pen, Vec a, Vec b)
{
  g.DrawLine(&pen, ShapeF(a.x), ShapeF(a.y), ShapeF(b.x), ShapeF(b.y));
}

}  // namespace

void TRulerDoubleArrow::Draw(const TShapeCanvas& canvas)
{
  TGPGraphics& g = *canvas.graphics;
  const TGPPen pen = MakeShapePen(grInfo, true);
  // ShapeF multiplies by CanvasUnitScale again, so dividing by it here keeps the arrowhead at size
  // device pixels.
  const double A = size * canvas.logicalPerPixel / CanvasUnitScale;
  const Vec o{origin.x, origin.y}, c{corner.x, corner.y};
  const Vec d = c - o;
  double len = std::hypot(d.x, d.y);
  if (len == 0) len = 1;
  const Vec u = d * (A / len);
  const Vec p{u.y, -u.x};
  Segment(g, pen, c - u + p * 0.5, c);
  Segment(g, pen, c - u - p * 0.5, c);
  Segment(g, pen, o, c);
  Segment(g, pen, o + u - p * 0.5, o);
  Segment(g, pen, o + u + p * 0.5, o);
  if (!ticks) return;
  const double T = UnitsPerMillimetre;
  const Vec e = d * (1.0 / len);
  const Vec q{e.y, -e.x};
  double spacing = T;
  if (magnify) {
    // With 10 units per millimetre, len 437 and no extra, n is 40 and U is 400, so spacing becomes
    // 10.925 and tick 40 lands on the end. A U of 0 keeps plain millimetres.
    const double n = 5.0 * std::trunc(len / T / 5.0);
    const double U = n * T + T * RulerMagnifyExtra;
    if (U != 0) spacing = T * len / U;
  }
  if (spacing > 0) {
    int64_t i = 0;
    for (double t = 0; t <= len; t = double(++i) * spacing) {
      const double half = i % 10 == 0 ? 3 * T : (i % 5 == 0 ? 2 * T : T);
      const Vec at = o + e * t;
      Segment(g, pen, at + q * half, at - q * half);
    }
  }
  const Vec end = o + e * len;
  Segment(g, pen, end + q * (3 * T), end - q * (3 * T));
}
