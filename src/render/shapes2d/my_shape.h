#pragma once

#include <cstdint>

#include "framework/graphics/graphic_info.h"
#include "framework/vector_types.h"
#include "render/shapes2d/shape_canvas.h"

// Outline of shapes drawn with plain (aliased) strokes: colour 0x00BBGGRR, width in
// logical units, solid or not drawn at all (clear).
struct TShapePen {
  uint32_t color = 0;
  int32_t width = 1;
  bool clear = false;
};

// Fill of shapes drawn with plain strokes: colour 0x00BBGGRR; a clear brush fills nothing.
struct TShapeBrush {
  uint32_t color = 0xFFFFFF;
  bool clear = true;
};

// Base of the 2D vector shapes drawn on canvases of the 2D display, print-outs and
// pictures. Coordinates are drawing units; a shape holds no reference to the document.
// Markers and rectangles use pen and brush with integer logical coordinates; lines,
// arrows and the ruler use grInfo with single-precision coordinates.
class TMyShape {
public:
  virtual ~TMyShape() = default;
  // Draws the shape; canvas.graphics must be set.
  virtual void Draw(const TShapeCanvas& canvas) = 0;
  // Draws the shape as seen along eye in an OpenGL view; shapes without such a drawing
  // draw as on a plain canvas.
  virtual void Draw(const TShapeCanvas& canvas, const vector3&) { Draw(canvas); }

  double Width() const { return corner.x - origin.x; }
  double Height() const { return corner.y - origin.y; }

  TFloatPoint origin;
  TFloatPoint corner;
  TShapePen pen;
  TShapeBrush brush;
  TGraphicInfo grInfo;
};

// A line from origin to corner with the pen of grInfo (dash style and custom dashes).
class TLine : public TMyShape {
public:
  void Draw(const TShapeCanvas& canvas) override;
};

// The outline of a 10 by 10 unit square around origin and a solid line to corner.
class TDotLine : public TMyShape {
public:
  void Draw(const TShapeCanvas& canvas) override;
};

// The rectangle from origin to corner with pen and brush.
class TRectangle : public TMyShape {
public:
  void Draw(const TShapeCanvas& canvas) override;
};

// A shaft from origin to corner with a notched head one fifth of the length long.
class TArrow : public TMyShape {
public:
  void Draw(const TShapeCanvas& canvas) override;
};
