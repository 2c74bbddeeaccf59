#pragma once

#include <cstdint>
#include <vector>

#include "platform/drawing_types.h"

// A path of figures made of lines and arcs, filled by its fill mode. Lines and arcs
// join the current figure (a straight line links them when their ends differ);
// CloseFigure ends it, closed. Angles are in degrees, clockwise on a y-down device
// from the +x axis, measured to the ray from the ellipse's centre; a sweep of 360 or
// more draws the whole ellipse. Status handling as for TGPPen.
class TGPGraphicsPath : public TGPLastStatus {
public:
  explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);

  Status CloseFigure();
  Status AddLine(float x1, float y1, float x2, float y2);
  Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
  // A figure of its own: centre, arc, back to the centre.
  Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
  // Adds the points joined by straight lines (at least two).
  Status AddLines(const TGPPointF* points, int32_t count);
  // Adds the closed polygon through the points as a figure of its own (at least two).
  Status AddPolygon(const TGPPointF* points, int32_t count);
  // Adds a cardinal spline through the points (at least two); tension 0.5 is the
  // Catmull-Rom curve, 0 gives straight lines.
  Status AddCurve(const TGPPointF* points, int32_t count, float tension, bool closed);

  FillMode GetFillMode() const { return fillMode_; }

  // One figure: a start point, then line points (kind Line) and cubic Bezier points
  // (three each, kind Bezier).
  struct Figure {
    enum Kind : uint8_t { Start, Line, Bezier };
    std::vector<TGPPointF> points;
    std::vector<Kind> kinds;
    bool closed = false;
  };
  const std::vector<Figure>& Figures() const { return figures_; }

private:
  Figure& OpenFigure(TGPPointF start);
  void AppendArc(Figure& figure, float x, float y, float width, float height, float startAngle,
                 float sweepAngle);

  FillMode fillMode_;
  std::vector<Figure> figures_;
  bool figureOpen_ = false;
};
