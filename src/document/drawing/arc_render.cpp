/*
 * Draws an arc or a pie around a vertex point, between the directions to two other points. The
 * radius is either the graphic's own aux1 or the distance from the vertex to a fourth point.
 * Without a canvas the figure goes to the 3D primitives and the function ends there. With one it
 * is drawn on the canvas and then offered to the presentation export, which uses the same rounded
 * radius and angles.
 */
#include <cmath>
#include <numbers>

#include "document/construct/point_constructions.h"
#include "document/drawing/presentation_slide.h"
#include "document/drawing/render_kinds.h"
#include "document/drawing/render_tools.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "render/primitives/element_arcs.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// The direction from v to p as the canvas measures start and sweep angles: degrees
// clockwise on the screen, in (0, 360].
double CanvasAngle(TXRPoint* v, TXRPoint* p) { return 360 - LineAngle2D(v, p) * 180 / std::numbers::pi; }

vector3 Single(TXRPoint* p) { return {float(p->GetX()), float(p->GetY()), float(p->GetZ())}; }

// Null both for an index past the end and for an element that isn't a point, so callers need a
// single check.
TXRPoint* Slot(const TXRGraphic& g, size_t i) { return i < g.points.size() ? dynamic_cast<TXRPoint*>(g.points[i]) : nullptr; }

}  // namespace

void RenderArcOrPie(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info, const vector3& eye)
{
  if (!g.AllPointsValidEx())
    return;
  const TGraphicKind kind = g.GetGraphicKind();
  const bool pie = kind == gk_Pie || kind == gk_PieVar;
  TXRPoint* p0 = Slot(g, 0);
  TXRPoint* v = Slot(g, 1);
  TXRPoint* p2 = Slot(g, 2);
  if (!p0 || !v || !p2)
    return;
  double r = g.aux1;
  if (kind == gk_PieVar || kind == gk_ArcVar) {
    TXRPoint* rp = Slot(g, 3);
    if (!rp)
      return;
    r = PointDistance3D(rp, v);
  }
  if (!canvas) {
    // The point after the required ones is optional. When present and valid it is passed on as d,
    // otherwise d is (0, 0, -1).
    TXRPoint* ref = ValidPointRef(Slot(g, static_cast<size_t>(g.MinNumPoints())));
    const vector3 d = ref ? Single(ref) : vector3{0, 0, -1};
    if (pie)
      GLDrawAngleSector(Single(v), Single(p0), Single(p2), d, r, info, eye, g.fillStyle != bsClear);
    else
      GLDrawAngleArc(Single(v), Single(p0), Single(p2), d, r, info, eye);
    return;
  }
  const double R = std::nearbyint(r);
  // CanvasAngle reverses the sense of rotation, so the figure starts at p2 and ends at p0. With p0
  // at 0 and p2 at 90 degrees, start is 270, end 360 and sweep 90. With the two exchanged, sweep
  // is 270 - 360 = -90 and becomes 270.
  const double start = CanvasAngle(v, p2), end = CanvasAngle(v, p0);
  double sweep = end - start;
  if (sweep < 0)
    sweep += 360;
  const float x = ShapeF(v->GetX() - R), y = ShapeF(v->GetY() - R), w = ShapeF(2 * R);
  if (pie) {
    // Without a brush the pie gets its outline only.
    if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
      canvas->graphics->FillPie(brush.get(), x, y, w, w, float(start), float(sweep));
    const TGPPen pen = DrawingPen(info);
    canvas->graphics->DrawPie(&pen, x, y, w, w, float(start), float(sweep));
  } else {
    const TGPPen pen = DrawingPen(info);
    canvas->graphics->DrawArc(&pen, x, y, w, w, float(start), float(sweep));
  }
  PresentationShape([&](TPresentationSlide& slide) {
    const double vx = v->GetX(), vy = v->GetY();
    // The pie's box encloses the full circle, the arc's only its upper right quarter. For v =
    // (100, 100) and R = 20 the pie starts at (80, 80) with side 40, the arc at (100, 80) with
    // side 20, before SlideCoord converts them.
    TSlideEntry& e = pie ? slide.AddShape(msoShapePie, float(SlideCoord(vx - R)), float(SlideCoord(vy - R)),
                                          float(SlideCoord(2 * R)), float(SlideCoord(2 * R)))
                         : slide.AddShape(msoShapeArc, float(SlideCoord(vx)), float(SlideCoord(vy - R)),
                                          float(SlideCoord(R)), float(SlideCoord(R)));
    PPTApplyLineAndFill(e.shape, info);
    e.adjustments[2] = end;
    e.adjustments[1] = start;
  });
}
