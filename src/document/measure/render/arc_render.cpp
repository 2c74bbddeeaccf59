/*
 * Draws arcs, pies and circle sectors, on a 2D canvas when one is given and through the GL
 * routines when the canvas is null. Arcs and pies read one fixed set of points, while circle
 * sectors read the point list in groups of six. In both cases the radius is the drawing's own
 * number unless a radius point replaces it. The canvas paths work in degrees clockwise and also
 * describe the same figure as a presentation shape, while the 3D paths pass on points and normals.
 */
#include <cmath>
#include <numbers>

#include "document/calc/measurement_primitives.h"
#include "document/construct/point_constructions.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/render/render_kinds.h"
#include "document/measure/render/render_tools.h"
#include "math/geometry/vector_ops.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "render/primitives/element_arcs.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// The direction from v to p as the canvas measures start and sweep angles: degrees
// clockwise on the screen, in (0, 360].
double CanvasAngle(TXRPoint* v, TXRPoint* p)
{
  // Line angles run the other way round, so they are subtracted from the full turn: 90 degrees
  // becomes 270, and 0 becomes 360, not 0.
  return 360 - LineAngle2D(v, p) * 180 / std::numbers::pi;
}

vector3 Single(TXRPoint* p)
{
  return {float(p->GetX()), float(p->GetY()), float(p->GetZ())};
}

TXRPoint* Slot(const TXRGraphic& g, size_t i)
{
  // A slot past the end and an element that is not a point both give null, so callers need one
  // test only.
  return i < g.points.size() ? dynamic_cast<TXRPoint*>(g.points[i]) : nullptr;
}

}  // namespace

void RenderArcOrPie(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                    const vector3& eye)
{
  if (!g.AllPointsValidEx()) return;
  const TGraphicKind kind = g.GetGraphicKind();
  const bool pie = kind == gk_Pie || kind == gk_PieVar;
  TXRPoint* p0 = Slot(g, 0);
  TXRPoint* v = Slot(g, 1);
  TXRPoint* p2 = Slot(g, 2);
  if (!p0 || !v || !p2) return;
  double r = g.aux1;
  if (kind == gk_PieVar || kind == gk_ArcVar) {
    TXRPoint* rp = Slot(g, 3);
    if (!rp) return;
    // The variable kinds measure the radius from the vertex in slot 1 to the point in slot 3, and
    // aux1 is ignored.
    r = PointDistance3D(rp, v);
  }
  if (!canvas) {
    // The slot just past the required points may hold one more point that sets the direction for
    // the 3D routines. Without a valid one, the negative z axis is used.
    TXRPoint* ref = ValidPointRef(Slot(g, static_cast<size_t>(g.MinNumPoints())));
    const vector3 d = ref ? Single(ref) : vector3{0, 0, -1};
    if (pie)
      GLDrawAngleSector(Single(v), Single(p0), Single(p2), d, r, info, eye, g.fillStyle != bsClear);
    else
      GLDrawAngleArc(Single(v), Single(p0), Single(p2), d, r, info, eye);
    return;
  }
  // Only the canvas and the slide use the rounded radius; the 3D output above keeps the exact one.
  const double R = std::nearbyint(r);
  const double start = CanvasAngle(v, p2), end = CanvasAngle(v, p0);
  double sweep = end - start;
  // Both angles lie in (0, 360], so adding one turn is enough. A start of 300 and an end of 30
  // give -270, which becomes a sweep of 90 through the zero direction.
  if (sweep < 0) sweep += 360;
  const float x = ShapeF(v->GetX() - R), y = ShapeF(v->GetY() - R), w = ShapeF(2 * R);
  if (pie) {
    // A null brush means no fill. The fill comes first so that the outline is drawn over it.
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
    // The pie's box is the square around the full circle, but the arc's box is only the quarter
    // from the centre to the right, between vy - R and vy. For a centre of (100, 100) and R = 20,
    // the pie starts at (80, 80) with side 40 and the arc at (100, 80) with side 20, before
    // SlideCoord.
    TSlideEntry& e =
        pie ? slide.AddShape(msoShapePie, float(SlideCoord(vx - R)), float(SlideCoord(vy - R)),
                             float(SlideCoord(2 * R)), float(SlideCoord(2 * R)))
            : slide.AddShape(msoShapeArc, float(SlideCoord(vx)), float(SlideCoord(vy - R)),
                             float(SlideCoord(R)), float(SlideCoord(R)));
    PPTApplyLineAndFill(e.shape, info);
    e.adjustments[2] = end;
    e.adjustments[1] = start;
  });
}

namespace {

// A slot of a group that exists in the list and is set.
TXRayElement* GroupSlot(const TXRGraphic& g, size_t i)
{
  // Returns the element unchecked, unlike Slot, so that callers can tell an empty slot, which
  // selects a default, from a filled slot whose point is unusable.
  return i < g.points.size() ? g.points[i] : nullptr;
}

// The canvas output of one circle sector group.
void CanvasSector(TShapeCanvas& canvas, int mode, TXRPoint* c, double r, double start, double sweep,
                  const TGraphicInfo& info)
{
  // The modes are the option positions of the table row: 0 arc, 1 pie, 2 chord. Any other value
  // draws nothing.
  if (mode < 0 || mode > 2) return;
  const float x = ShapeF(c->GetX() - r), y = ShapeF(c->GetY() - r), w = ShapeF(2 * r);
  const float a = float(start), s = float(sweep);
  if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info)) {
    // Filling the open arc of a chord fills the segment it cuts off.
    TGPGraphicsPath fill(FillModeAlternate);
    if (mode == 2)
      fill.AddArc(x, y, w, w, a, s);
    else
      fill.AddPie(x, y, w, w, a, s);
    canvas.graphics->FillPath(brush.get(), &fill);
  }
  TGPGraphicsPath outline(FillModeAlternate);
  if (mode == 1) {
    outline.AddPie(x, y, w, w, a, s);
  } else {
    outline.AddArc(x, y, w, w, a, s);
    // Closing the figure adds the straight line between the ends of the arc, which is what turns
    // it into a chord.
    if (mode == 2) outline.CloseFigure();
  }
  const TGPPen pen = DrawingPen(info);
  canvas.graphics->DrawPath(&pen, &outline);
  PresentationShape([&](TPresentationSlide& slide) {
    const double cx = c->GetX(), cy = c->GetY();
    const float l = float(SlideCoord(cx - r)), t = float(SlideCoord(cy - r)),
                d = float(SlideCoord(2 * r));
    TSlideEntry& e = mode == 1   ? slide.AddShape(msoShapePie, l, t, d, d)
                     : mode == 2 ? slide.AddShape(msoShapeChord, l, t, d, d)
                                 : slide.AddShape(msoShapeArc, float(SlideCoord(cx)), t,
                                                  float(SlideCoord(r)), float(SlideCoord(r)));
    PPTApplyLineAndFill(e.shape, info);
    e.adjustments[1] = a;
    // The shape is set by its start and end angles, not by a sweep, so the sweep is added back to
    // the start.
    e.adjustments[2] = start + sweep;
  });
}

}  // namespace

namespace {

// The 3D output of one circle sector group; a group with a missing normal point, coincident
// normal points or a zero-length ray draws nothing.
void CircleSector3D(const TXRGraphic& g, TXRPoint* c, TXRPoint* s, TXRPoint* e,
                    TXRayElement* n1Slot, TXRayElement* n2Slot, double r, const TGraphicInfo& info,
                    const vector3& eye)
{
  // The z axis serves as the normal unless both normal slots are filled; a single filled slot is
  // ignored.
  vector3 n{0, 0, 1};
  if (n1Slot && n2Slot) {
    TXRPoint* n1 = ValidPointRef(n1Slot);
    TXRPoint* n2 = ValidPointRef(n2Slot);
    if (!n1 || !n2) return;
    n = VectorSub3S(Single(n2), Single(n1));
    // Compares the squared length, so points closer than about 1e-6 are refused before the
    // normalisation would divide by almost nothing.
    if (VectorDot3S(n, n) <= 1e-12) return;
    n = VectorNormalize3S(n);
  }
  const vector3 C = Single(c), S = Single(s);
  vector3 m = n;
  // Without an end point the angle is aux2 as entered, and the turn is about n itself.
  double alpha = g.aux2;
  if (e) {
    const vector3 E = Single(e);
    if (!SignedAngle3S(C, S, C, E, vector3{0, 0, 0}, n, alpha)) return;
    const vector3 cross = VectorCross3S(VectorSub3S(S, C), VectorSub3S(E, C));
    if (VectorDot3S(cross, cross) > 0) {
      m = VectorNormalize3S(cross);
    } else if (VectorDot3S(VectorSub3S(S, C), VectorSub3S(E, C)) < 0) {
      // An end point opposite the start spans no plane and has no signed angle: the half
      // circle turns about the normal, as the canvas draws it.
      alpha = 180;
    }
    // The cross product may point against the chosen normal. Flipping it keeps the turn on the
    // side of n, which is the side the signed angle was measured from; a signed angle of -90 then
    // becomes 270 below.
    if (VectorDot3S(m, n) < 0) m = VectorScale3S(m, -1);
    if (alpha < 0) alpha += 360;
  }
  GLDrawCircleSegment(g.option1, C, S, m, n, r, alpha, info, eye, g.fillStyle != bsClear);
}

}  // namespace

void RenderCircleSectors(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                         const vector3& eye)
{
  if (g.points.size() < 2) return;
  // Rounds up, so a last group that is cut short still counts: 8 points give (8 + 5) / 6 = 2
  // groups. GroupSlot returns null for the slots the second group lacks.
  const size_t groups = (g.points.size() + 5) / 6;
  for (size_t grp = 0; grp < groups; ++grp) {
    const size_t b = 6 * grp;
    TXRPoint* c = ValidPointRef(GroupSlot(g, b));
    TXRPoint* s = ValidPointRef(GroupSlot(g, b + 1));
    // A group without a usable centre or start is skipped alone, and the groups after it are still
    // drawn.
    if (!c || !s) continue;
    double r = g.aux1;
    if (TXRayElement* re = GroupSlot(g, b + 5)) {
      TXRPoint* rp = ValidPointRef(re);
      // A radius slot that is filled but unusable drops the group instead of falling back to aux1,
      // which would show a wrong size.
      if (!rp) continue;
      r = PointDistance3D(rp, c);
    }
    TXRayElement* ee = GroupSlot(g, b + 2);
    TXRPoint* e = ValidPointRef(ee);
    // An empty end slot means that aux2 gives the sweep, but a filled slot with an unusable point
    // must not be mistaken for that case.
    if (ee && !e) continue;
    if (!canvas) {
      CircleSector3D(g, c, s, e, GroupSlot(g, b + 3), GroupSlot(g, b + 4), r, info, eye);
      continue;
    }
    const double start = CanvasAngle(c, s);
    double sweep = g.aux2;
    if (e) {
      sweep = CanvasAngle(c, e) - start;
      // Keeps the sweep running clockwise from start to end: a start of 350 and an end of 20 give
      // -330, which becomes 30. A sweep taken from aux2 is passed on unchanged.
      if (sweep < 0) sweep += 360;
    }
    CanvasSector(*canvas, g.option1, c, r, start, sweep, info);
  }
}
