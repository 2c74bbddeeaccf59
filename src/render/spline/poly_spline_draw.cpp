/*
 * Draws the sampled spline either as a path on a 2D graphics surface or as vertices in the current
 * OpenGL view. Both routes take their points from DrawnPoints, so they show the same curve, and
 * both fill the inside before drawing the line so that the line stays on top.
 */
#include <memory>

#include "framework/graphics/drawing_defaults.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "platform/drawing_pen.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/plain_drawing.h"
#include "render/spline/poly_spline.h"

namespace {

// The array stays empty, which tells the sampling that no segment indices are wanted.
TSplinePoints DrawnPoints(const TPolySpline& s)
{
  T1DIntegerArray noSegments;
  return s.SplinePointsCombi(2 * SplineStepBase, noSegments);
}

}  // namespace

void TPolySpline::Draw(const TShapeCanvas& canvas)
{
  const TSplinePoints pts = DrawnPoints(*this);
  if (pts.size() < 2) return;
  TGPGraphicsPath path(FillModeAlternate);
  // Neighbouring samples are joined whichever run they belong to, so spline and straight runs form
  // one connected figure. The z coordinate plays no part here.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    path.AddLine(ShapeF(pts[i].x), ShapeF(pts[i].y), ShapeF(pts[i + 1].x), ShapeF(pts[i + 1].y));
  if (closed) path.CloseFigure();
  if (grInfo.isFilled) {
    std::unique_ptr<TGPBrush> fill;
    if (grInfo.brushType == BrushTypeSolidColor)
      fill = std::make_unique<TGPSolidBrush>(grInfo.brushColor);
    else
      fill = std::make_unique<TGPHatchBrush>(grInfo.hatchStyle, grInfo.brushColor,
                                             grInfo.brushBackColor);
    canvas.graphics->FillPath(fill.get(), &path);
  }
  TGPPen pen = MakeShapePen(grInfo, true);
  // Dividing by the zoom cancels the magnification of the display: at 2000 per mille the width is
  // halved.
  if (grInfo.penUnits == 1)
    pen.SetWidth(float(grInfo.penWidth / MonitorPixelsPerMM / (DisplayZoomPermille / 1000.0)));
  canvas.graphics->DrawPath(&pen, &path);
}

void TPolySpline::Draw(const TShapeCanvas& canvas, const vector3& eye)
{
  if (canvas.graphics != nullptr) {
    Draw(canvas);
    return;
  }
  const TSplinePoints pts = DrawnPoints(*this);
  if (pts.size() < 2) return;
  TV3Array points;
  points.reserve(pts.size());
  for (const TSplinePoint& p : pts) points.push_back({float(p.x), float(p.y), float(p.z)});
  if (!brush.clear) {
    TDrawPassScope pass;
    // brushColor holds alpha in the top byte, then red, green and blue: 0x80FF0000 gives red 1.0
    // at an alpha of about 0.5.
    const uint32_t c = grInfo.brushColor;
    pass->CurrentColor = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f,
                          (c & 0xFF) / 255.0f, ((c >> 24) & 0xFF) / 255.0f};
    // Only solid and hatched fills exist in OpenGL; other brush kinds leave the inside empty.
    if (grInfo.brushType == BrushTypeSolidColor)
      GLDrawVertices(GL_TRIANGLE_FAN, points);
    else if (grInfo.brushType == BrushTypeHatchFill)
      GLDrawHatchedVertices(GL_TRIANGLE_FAN, points, grInfo);
  }
  GLDrawStyledPolyline(points, grInfo, eye, closed);
  // While a scene is being recorded, the same points also go to the recorder as one line strip.
  if (DrawPass.vdRecording && DrawPass.vdCanvas != nullptr) {
    DrawPass.vdCanvas->BeginLineStrip();
    for (const vector3& p : points) DrawPass.vdCanvas->Vertex(p[0], p[1], p[2]);
    DrawPass.vdCanvas->EndDraw();
  }
}
