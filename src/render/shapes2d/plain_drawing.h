#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Bitmap;

#include "platform/drawing_pen.h"
#include "render/shapes2d/my_shape.h"

// Aliased drawing with a shape pen and brush at integer logical coordinates, as the
// markers and rectangles draw. Each call switches the canvas to aliased drawing for the
// call and restores the smoothing mode it found.
struct TPlainPoint {
  int32_t x = 0;
  int32_t y = 0;
};

void PlainLine(const TShapeCanvas& canvas, const TShapePen& pen, TPlainPoint a, TPlainPoint b);
// The box from a to b: filled with the brush, outlined with the pen.
void PlainRectangle(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                    TPlainPoint a, TPlainPoint b);
void PlainEllipse(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  TPlainPoint a, TPlainPoint b);
void PlainPolygon(const TShapeCanvas& canvas, const TShapePen& pen, const TShapeBrush& brush,
                  const std::vector<TPlainPoint>& points);
// Anti-aliased UTF-8 text in the canvas font with the top-left corner of its cell at the logical
// point at; a brush that is not clear fills the cell behind the glyphs.
void PlainTextOut(const TShapeCanvas& canvas, const TShapeBrush& brush, TPlainPoint at,
                  const std::string& text);

// The pen of a drawing style: colour and width, and with withDashes its dash style
// (the custom style built from the dash factor and pattern).
TGPPen MakeShapePen(const TGraphicInfo& info, bool withDashes);

// Blends picture over target into the device box (left, top, width, height) with
// nearest-pixel sampling and the picture's per-pixel alpha.
void BlendPicture(Bitmap& target, const Bitmap& picture, double left, double top, double width,
                  double height);
