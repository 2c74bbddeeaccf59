/*
 * Places a parsed path between pairs of anchor points and draws it. The outlines are flattened
 * once in path units, then scaled, turned and shifted for each valid pair, so that the path's
 * origin falls on the first anchor and its point (100, 0) on the second. The placed points stay in
 * the two coordinates of the drawing plane until FromPlane restores the third for OpenGL. A canvas
 * uses them directly.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/render/path_parser.h"
#include "document/measure/render/render_tools.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "render/primitives/line_primitives.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// The anchor's coordinates ordered so that the drawing plane comes first.
vectord3 InPlane(TXRPoint* p, int plane)
{
  const double x = p->GetX(), y = p->GetY(), z = p->GetZ();
  if (plane == 1) return {x, z, y};
  if (plane == 2) return {y, z, x};
  return {x, y, z};
}

// A placed point back in tracing coordinates; the third one is the first anchor's.
vector3 FromPlane(double u, double v, TXRPoint* a, int plane)
{
  if (plane == 1) return {float(u), float(a->GetY()), float(v)};
  if (plane == 2) return {float(a->GetX()), float(u), float(v)};
  return {float(u), float(v), float(a->GetZ())};
}

void DrawOnCanvas(TShapeCanvas& canvas, const std::vector<TFloatPoint>& placed, bool closed,
                  const TGraphicInfo& info)
{
  std::vector<TGPPointF> pts;
  for (const TFloatPoint& p : placed) pts.push_back(LogicalPoint(p.x, p.y));
  const auto count = static_cast<int32_t>(pts.size());
  if (closed)
    if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
      canvas.graphics->FillPolygon(brush.get(), pts.data(), count);
  const TGPPen pen = DrawingPen(info, true);
  if (closed) {
    canvas.graphics->DrawPolygon(&pen, pts.data(), count);
  } else {
    TGPGraphicsPath path(FillModeAlternate);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      path.AddLine(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y);
    canvas.graphics->DrawPath(&pen, &path);
  }
  // A single point makes no polyline, so a lone moveto adds nothing to the slide.
  if (placed.size() > 1)
    PresentationShape([&](TPresentationSlide& slide) {
      std::vector<TFloatPoint> slidePts;
      for (const TFloatPoint& p : placed) slidePts.push_back(SlidePoint(p.x, p.y));
      PPTApplyLineAndFill(slide.AddPolyline(slidePts).shape, info);
    });
}

}  // namespace

void TXRGraphic::RenderPath(TShapeCanvas* aCanvas, TGraphicInfo info, const std::string& pathText,
                            const vector3& eye) const
{
  const std::vector<PathSubpath> subpaths = ParsePath(pathText);
  if (subpaths.empty()) return;
  std::vector<TV2Array> outlines;
  for (const PathSubpath& s : subpaths) outlines.push_back(FlattenSubpath(s));
  // Slots pair up as (0, 1), (2, 3) and so on; an odd last point is unused.
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    TXRPoint* a = ValidPointRef(points[i]);
    TXRPoint* b = ValidPointRef(points[i + 1]);
    if (!a || !b) continue;
    const vectord3 A = InPlane(a, option1), B = InPlane(b, option1);
    // Only in-plane distance counts. Anchors that coincide in the plane give scale 0, which
    // collapses the path onto the first one.
    const double s = std::sqrt((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1])) / 100;
    const double phi = std::atan2(B[1] - A[1], B[0] - A[0]);
    const double c = std::cos(phi), sn = std::sin(phi);
    for (size_t k = 0; k < subpaths.size(); ++k) {
      std::vector<TFloatPoint> placed;
      for (const vector2& p : outlines[k])
        placed.push_back({A[0] + (p[0] * c - p[1] * sn) * s, A[1] + (p[0] * sn + p[1] * c) * s});
      const bool closed = subpaths[k].closed;
      if (aCanvas) {
        DrawOnCanvas(*aCanvas, placed, closed, info);
        continue;
      }
      TV3Array outline;
      for (const TFloatPoint& p : placed) outline.push_back(FromPlane(p.x, p.y, a, option1));
      // Here fillStyle alone decides the fill, for open subpaths too; DrawOnCanvas fills closed
      // ones only.
      if (fillStyle != bsClear) FillOutline3D(outline, info);
      GLDrawStyledPolyline(outline, info, eye, closed);
    }
  }
}
