#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/drawing_matrix.h"
#include "platform/drawing_types.h"

class Bitmap;
class QPainter;
class TGPBrush;
class TGPGraphicsPath;
class TGPPen;
struct TCanvasFont;

struct TTextCell {
  float width = 0;
  float height = 0;
};

// Anti-aliased 2D drawing on a bitmap, in the manner of the classic flat drawing
// interface: world coordinates (Singles) pass the world transform, then the page unit
// and scale, to device pixels whose centres lie on whole coordinates. A new object
// draws anti-aliased (smoothing mode 4) with page unit pixel and page scale 1.
//
// Every drawing call returns its Status; a status other than Ok is also kept as the
// last result (Ok leaves it). A missing pen, brush, path or point array, a brush without
// fill, too few points, or a bitmap without pixels give InvalidParameter and draw
// nothing. Pens, brushes and paths are only borrowed for the call. The bitmap must keep
// its size while the object lives.
class TGPGraphics : public TGPLastStatus {
public:
  explicit TGPGraphics(Bitmap& target);
  // Draws through an active painter of a page (printer, PDF or SVG picture): world
  // coordinates pass the world transform, then the painter's own transform at this time.
  // The painter's state is restored when this object goes. Only code that sees Qt makes
  // one; an inactive painter gives an object without target.
  explicit TGPGraphics(QPainter& painter);
  ~TGPGraphics();
  TGPGraphics(const TGPGraphics&) = delete;
  TGPGraphics& operator=(const TGPGraphics&) = delete;

  // UnitWorld is refused (InvalidParameter); the others convert at 96 pixels per inch.
  Status SetPageUnit(Unit_ unit);
  // InvalidParameter for a scale that is not positive.
  Status SetPageScale(float scale);
  // -1 for an object without bitmap.
  int32_t GetSmoothingMode() const;
  // SmoothingMode values 0..5; 2, 4 and 5 draw anti-aliased.
  Status SetSmoothingMode(int32_t smoothingMode);
  Status SetTransform(const TGPMatrix& matrix);

  Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
  Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
  Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
  // Closed outline through the points (at least two).
  Status DrawPolygon(const TGPPen* pen, const TGPPointF* points, int32_t count);
  Status FillPolygon(const TGPBrush* brush, const TGPPointF* points, int32_t count,
                     FillMode fillMode = FillModeAlternate);
  Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
  Status FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
  // Cardinal spline through the points (at least two), tension 0.5 by default.
  Status DrawCurve(const TGPPen* pen, const TGPPointF* points, int32_t count, float tension = 0.5f);
  // Closed cardinal spline, tension 0.5 (at least three points).
  Status DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int32_t count);
  // Arcs and pies of the ellipse in the rectangle; angles as in TGPGraphicsPath.
  Status DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                 float sweepAngle);
  Status DrawPie(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                 float sweepAngle);
  Status FillPie(const TGPBrush* brush, float x, float y, float width, float height,
                 float startAngle, float sweepAngle);
  Status FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);

  // Writes UTF-8 text in font, anti-aliased, with the top-left corner of its cell (ascent
  // above the baseline, descent below, advance wide) at (x, y): the corner of the pixel
  // whose centre (x, y) maps to. With a background colour (ARGB) the cell is filled
  // first; without one only the glyphs are drawn. Empty text draws nothing; a size that
  // is not positive gives InvalidParameter.
  Status TextOut(const TCanvasFont& font, float x, float y, const std::string& text,
                 std::optional<uint32_t> background = std::nullopt);
  // The cell TextOut fills behind text, in world units: advance wide, ascent plus descent
  // high. Zero for empty text or a size that is not positive.
  static TTextCell MeasureText(const TCanvasFont& font, const std::string& text);

private:
  struct Impl;
  Status Stroke(const TGPPen* pen, const TGPGraphicsPath& path);
  Status Fill(const TGPBrush* brush, const TGPGraphicsPath& path);

  std::unique_ptr<Impl> impl_;
  TGPMatrix world_;
  float pageScale_ = 1.0f;
  Unit_ pageUnit_ = UnitPixel;
  int32_t smoothingMode_ = SmoothingModeAntiAlias;
};
