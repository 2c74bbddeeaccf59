// Hint constructions of the point measurements: distances, feet of perpendiculars and
// angles, on a canvas (GDI+ pens) or in the OpenGL view (line segments).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/construct/point_constructions.h"
#include "document/elements/tracing_units.h"
#include "document/elements/value_text.h"
#include "document/elements/xray_point.h"
#include "document/measure/variable.h"
#include "math/geometry/matrix_ops.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_frame.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "render/render_foundation.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr uint32_t kGL_LINES = 0x0001;
constexpr uint32_t kBlueARGB = 0xFF0000FFu, kRedARGB = 0xFFFF0000u;

using Pt = std::unique_ptr<TXRPoint>;

Pt MakePoint(double x, double y, double z)
{
  return TXRPoint::Build3D(x, y, z);
}

double Deg(double radians)
{
  return radians * 180 / std::numbers::pi;
}

// One segment of a construction; canvasOnly segments are left out in the 3D view.
struct THintSegment {
  // Borrowed pointers: the points must live until DrawSegments returns, which the callers ensure
  // by holding feet and vertices in local Pt variables.
  TXRPoint* a;
  TXRPoint* b;
  bool red;
  bool dotted;
  bool canvasOnly = false;
};

// Draws the segments: on a canvas each with its own pen, HintLineWidth wide, in order;
// in OpenGL the blue ones, then the red ones, as line segments HintLineWidth pixels wide.
void DrawSegments(TShapeCanvas* aCanvas, const std::vector<THintSegment>& segs)
{
  if (aCanvas) {
    const float f = float(CanvasUnitScale);
    TGPPen pen(kBlueARGB, float(TXRVariable::HintLineWidth) * f);
    for (const THintSegment& s : segs) {
      pen.SetColor(s.red ? kRedARGB : kBlueARGB);
      pen.SetDashStyle(s.dotted ? DashStyleDot : DashStyleSolid);
      aCanvas->graphics->DrawLine(&pen, float(s.a->GetX()) * f, float(s.a->GetY()) * f,
                                  float(s.b->GetX()) * f, float(s.b->GetY()) * f);
    }
    return;
  }
  // Sorted by colour so that a colour needs one draw call. Two vertices make one segment, and the
  // dotted flag plays no part on this path.
  TV3Array blue, red;
  for (const THintSegment& s : segs) {
    if (s.canvasOnly) continue;
    TV3Array& to = s.red ? red : blue;
    to.push_back({float(s.a->GetX()), float(s.a->GetY()), float(s.a->GetZ())});
    to.push_back({float(s.b->GetX()), float(s.b->GetY()), float(s.b->GetZ())});
  }
  glLineWidth(float(TXRVariable::HintLineWidth));
  if (!blue.empty()) {
    SetCurrentColor4f(0, 0, 1, 1);
    GLDrawVertices(kGL_LINES, blue);
  }
  if (!red.empty()) {
    SetCurrentColor4f(1, 0, 0, 1);
    GLDrawVertices(kGL_LINES, red);
  }
  glLineWidth(1.0f);
}

// Foot of P on line AB, or null when there is no line.
Pt Foot(TXRPoint* P, TXRPoint* A, TXRPoint* B)
{
  double x, y, z;
  if (!ProjectPointOnLine3D(P, A, B, x, y, z)) return nullptr;
  return MakePoint(x, y, z);
}

TValidPoint3D Valid3D(TXRPoint* p)
{
  return MakeValidPoint3D(p->GetX(), p->GetY(), p->GetZ());
}

// The blue dashed extension of line AB from V to the end it lies beyond, if any.
void ExtensionLines(TXRPoint* A, TXRPoint* B, TXRPoint* V, const vector3& eye)
{
  TGraphicInfo pen;
  pen.penColor = kBlueARGB;
  pen.penWidth = float(2 * CoordUnitsPerLengthUnit);
  pen.penUnits = 1;
  pen.penDashStyle = DashStyleDash;
  pen.penDashFactor = 1;
  const double dx = B->GetX() - A->GetX(), dy = B->GetY() - A->GetY(), dz = B->GetZ() - A->GetZ();
  auto along = [&](double x, double y, double z) { return dx * x + dy * y + dz * z; };
  const vector3 v{float(V->GetX()), float(V->GetY()), float(V->GetZ())};
  auto dashTo = [&](TXRPoint* p) {
    GLDrawStyledPolyline({v, {float(p->GetX()), float(p->GetY()), float(p->GetZ())}}, pen, eye,
                         false);
  };
  // With A at x = 0 and B at 10, V at -5 gives 10 * 5 = 50 and a dash to A, V at 15 a dash to B,
  // and V at 4 neither. Coinciding A and B make both products zero, so nothing is drawn.
  if (along(A->GetX() - V->GetX(), A->GetY() - V->GetY(), A->GetZ() - V->GetZ()) > 0) dashTo(A);
  if (along(V->GetX() - B->GetX(), V->GetY() - B->GetY(), V->GetZ() - B->GetZ()) > 0) dashTo(B);
}

// The two lines P1P2 and P3P4 as blue segments two pixels wide.
void BaseLines(const TPointList& p)
{
  // Needs at least four points; GL_LINES pairs them as 0-1 and 2-3, so the list order decides
  // which points are joined.
  TV3Array lines;
  for (size_t i = 0; i < 4; ++i)
    lines.push_back({float(p[i]->GetX()), float(p[i]->GetY()), float(p[i]->GetZ())});
  SetCurrentColor4f(0, 0, 1, 1);
  glLineWidth(2.0f);
  GLDrawVertices(kGL_LINES, lines);
  glLineWidth(1.0f);
}

// The measured angle as a red ring sector of radius r about the model-view origin.
void AngleRing(double r, double start, double sweep)
{
  // The band is a fifth of the radius, at most 20: r = 50 gives a ring from 40 to 50, r = 150 one
  // from 130 to 150. Start and sweep are in degrees.
  const double b = 0.2 * r >= 20 ? 20 : 0.2 * r;
  TDrawPassScope pass;
  SetCurrentColor4f(1, 0, 0, 1);
  pass->ShadingMode = 1;
  GLDrawArc(r - b, r, start, sweep, true);
}

}  // namespace

// Takes the sweep from the value text instead of measuring the drawn lines again, and turns its
// sign: 90 gives -90, while -30 first becomes 330 and gives -330. Text that is not a number gives
// a sweep of zero.
double TXRVariable::HintSweep() const
{
  double value = 0;
  if (!TryTextToValue(GetValue(), value)) value = 0;
  if (value < 0) value += 360;
  return -value;
}

void TXRVariable::DrawPointHint(TShapeCanvas* aCanvas, TVarKind kind, const TPointList& p,
                                const vector3& eye)
{
  // One invalid point stops the whole construction. The list must hold as many points as the kind
  // reads: two for vk_Distance1, three for vk_Distance2, four for the other kinds drawn.
  for (const Pt& q : p)
    if (!q->GetValid()) return;
  TXRPoint* P1 = p[0].get();
  TXRPoint* P2 = p[1].get();
  switch (kind) {
    case vk_Distance1: DrawSegments(aCanvas, {{P1, P2, true, false}}); return;
    // Distance from P1 to the line P2P3, in red. For P1 (3, 4), P2 (0, 0) and P3 (10, 0) the foot
    // is (3, 0) and the red line is 4 long.
    case vk_Distance2: {
      TXRPoint* P3 = p[2].get();
      const Pt F = Foot(P1, P2, P3);
      if (F)
        DrawSegments(aCanvas, {{P2, P3, false, false},
                               {P1, F.get(), true, false},
                               {P2, F.get(), false, true},
                               {F.get(), P3, false, true}});
      return;
    }
    // Distance between P1 and P2 measured along P3P4. For P3 (0, 0), P4 (10, 0), P1 (2, 5) and P2
    // (7, 3) the feet are (2, 0) and (7, 0), so the red line is 5 long.
    case vk_Distance3: {
      TXRPoint* P3 = p[2].get();
      TXRPoint* P4 = p[3].get();
      const Pt F1 = Foot(P1, P3, P4), F2 = Foot(P2, P3, P4);
      if (F1 && F2)
        DrawSegments(aCanvas, {{P3, P4, false, false},
                               {P1, F1.get(), false, true},
                               {P2, F2.get(), false, true},
                               {P3, F1.get(), false, true},
                               {P4, F1.get(), false, true, true},
                               {P4, F2.get(), false, true},
                               {F1.get(), F2.get(), true, false}});
      return;
    }
    // Distance between P1 and P2 measured at right angles to P3P4. With that line from (0, 0) to
    // (10, 0), P1 (2, 8) and P2 (6, 3), F1 is (2, 0), F2 is (2, 3) and the red line is 5 long.
    case vk_Distance4: {
      TXRPoint* P3 = p[2].get();
      TXRPoint* P4 = p[3].get();
      const Pt F1 = Foot(P1, P3, P4);
      double x, y, z;
      if (!F1 || !ProjectPointOnLineRec(Valid3D(P2), Valid3D(P1), Valid3D(F1.get()), x, y, z))
        return;
      const Pt F2 = MakePoint(x, y, z);
      DrawSegments(aCanvas, {{P3, P4, false, false},
                             {P2, F2.get(), false, true},
                             {P3, F1.get(), false, true},
                             {P4, F1.get(), false, true},
                             {P1, F1.get(), false, true},
                             {P1, F2.get(), true, false}});
      return;
    }
    case vk_Angle_180:
    case vk_Angle_360:
      if (aCanvas)
        DrawPlaneAngleCanvas(*aCanvas, p);
      else
        DrawPlaneAngleGL(p, eye);
      return;
    case vk_3D_Angle_180:
    case vk_3D_Angle_90:
    case vk_3D_AngleSigned:
      if (!aCanvas) DrawSpaceAngleGL(p, eye);
      return;
    default: return;
  }
}

void TXRVariable::DrawPlaneAngleCanvas(TShapeCanvas& canvas, const TPointList& p)
{
  double x, y, z, gap;
  if (!LineIntersection3D(p[0].get(), p[1].get(), p[2].get(), p[3].get(), false, false, x, y, z,
                          gap))
    return;
  const Pt V = MakePoint(x, y, z);
  // The calls share x, y and z as output, so a result is stored as a point before the next call
  // overwrites it.
  if (!OffsetPointAlongLine(150, p[0].get(), p[1].get(), V.get(), x, y, z)) return;
  const Pt E1 = MakePoint(x, y, z);
  if (!OffsetPointAlongLine(150, p[2].get(), p[3].get(), V.get(), x, y, z)) return;
  const Pt E2 = MakePoint(x, y, z);
  // The arc goes through the point nearest to the vertex, but its radius stays at 120 or more: a
  // nearest distance of 200 gives 200, one of 90 gives 120.
  double r = PointDistance3D(p[0].get(), V.get());
  for (size_t i = 1; i < 4; ++i) r = std::min(r, PointDistance3D(p[i].get(), V.get()));
  r = std::max(r, 120.0);
  TXRPoint* v = V.get();
  DrawSegments(&canvas, {{p[0].get(), p[1].get(), false, false},
                         {p[2].get(), p[3].get(), false, false},
                         {p[1].get(), v, false, true},
                         {p[0].get(), v, false, true},
                         {p[3].get(), v, false, true},
                         {p[2].get(), v, false, true},
                         {E1.get(), v, false, true},
                         {E2.get(), v, false, true}});
  const float f = float(CanvasUnitScale);
  TGPPen pen(kRedARGB, float(3 * HintLineWidth) * f);
  // GDI+ counts arc angles clockwise, hence 360 minus the line angle. Lines at 70 and 30 degrees
  // give a start of 290 and a sweep of 330 - 290 = 40; at 30 and 70 the difference is -40 and
  // wraps to 320.
  const double a1 = 360 - Deg(LineAngle2D(p[0].get(), p[1].get()));
  double sweep = 360 - Deg(LineAngle2D(p[2].get(), p[3].get())) - a1;
  if (sweep < 0) sweep += 360;
  canvas.graphics->DrawArc(&pen, float((v->GetX() - r) * f), float((v->GetY() - r) * f),
                           float(2 * r * f), float(2 * r * f), float(a1), float(sweep));
}

void TXRVariable::DrawPlaneAngleGL(const TPointList& p, const vector3& eye)
{
  TPointList flat;
  // Depth is dropped first, so lines that pass each other in space can still meet in the xy plane.
  for (const Pt& q : p) flat.push_back(MakePoint(q->GetX(), q->GetY(), 0));
  double x, y, z, gap;
  if (!LineIntersection3D(flat[0].get(), flat[1].get(), flat[2].get(), flat[3].get(), false, false,
                          x, y, z, gap))
    return;
  const Pt V = MakePoint(x, y, 0);
  double r = 0;
  for (const Pt& q : flat) r += PointDistance3D(q.get(), V.get()) / 4;
  SetCurrentColor4f(0, 0, 1, 1);
  ExtensionLines(flat[0].get(), flat[1].get(), V.get(), eye);
  ExtensionLines(flat[2].get(), flat[3].get(), V.get(), eye);
  BaseLines(flat);
  // The ring is drawn about the origin, so the origin moves to V. The lines use absolute
  // coordinates and have to be drawn before this.
  const TModelViewPush push;
  ModelViewStack->Translate(V->GetX(), V->GetY(), 0);
  AngleRing(r, Deg(LineAngle2D(flat[0].get(), flat[1].get())) + 90, HintSweep());
}

void TXRVariable::DrawSpaceAngleGL(const TPointList& p, const vector3& eye)
{
  double x, y, z, gap;
  if (!LineIntersection3D(p[0].get(), p[1].get(), p[2].get(), p[3].get(), false, false, x, y, z,
                          gap))
    return;
  // The two lines need not meet in space, so V is projected onto both, and radius and extensions
  // are measured from those feet.
  const Pt V = MakePoint(x, y, z);
  const Pt E1 = Foot(V.get(), p[0].get(), p[1].get());
  const Pt E2 = Foot(V.get(), p[2].get(), p[3].get());
  if (!E1 || !E2 || !OffsetPointAlongLine(150, p[0].get(), p[1].get(), E1.get(), x, y, z)) return;
  const vectord3 toX{x - E1->GetX(), y - E1->GetY(), z - E1->GetZ()};
  const double r = (PointDistance3D(p[0].get(), E1.get()) + PointDistance3D(p[1].get(), E1.get()) +
                    PointDistance3D(p[2].get(), E2.get()) + PointDistance3D(p[3].get(), E2.get())) /
                   4;
  SetCurrentColor4f(0, 0, 1, 1);
  ExtensionLines(p[0].get(), p[1].get(), E1.get(), eye);
  ExtensionLines(p[2].get(), p[3].get(), E2.get(), eye);
  BaseLines(p);

  auto dir = [&](size_t a, size_t b) {
    return vectord3{p[b]->GetX() - p[a]->GetX(), p[b]->GetY() - p[a]->GetY(),
                    p[b]->GetZ() - p[a]->GetZ()};
  };
  // The cross product is the normal of the plane the ring lies in. Parallel lines give length
  // zero, and then the ring is left out while the lines already drawn stay.
  const vectord3 d1 = dir(0, 1), d2 = dir(2, 3);
  vectord3 n{d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2],
             d1[0] * d2[1] - d1[1] * d2[0]};
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (len == 0) return;
  for (double& c : n) c /= len;
  // Turn the z axis onto n (about z x n), then move the origin to V.
  const double tilt = std::acos(std::clamp(n[2], -1.0, 1.0));
  // For n = (0, 0, -1) the axis z x n has no length, so the half turn goes about x. For n = (1, 0,
  // 0) the tilt is 90 degrees about (0, 1, 0). The clamp above keeps acos from returning NaN when
  // rounding puts n[2] past 1.
  const bool flipped = n[0] == 0 && n[1] == 0 && n[2] < 0;
  TMatrix4d M = flipped ? MatrixRotationAxis4x4D(tilt, 1, 0, 0)
                        : MatrixRotationAxis4x4D(tilt, -n[1], n[0], 0);
  const vectord3 xAxis = MatrixTransformDirection3D({100, 0, 0}, M);
  M = MatrixTranslate4x4D(M, V->GetX(), V->GetY(), V->GetZ(), true);
  const vectord3 c{xAxis[1] * toX[2] - xAxis[2] * toX[1], xAxis[2] * toX[0] - xAxis[0] * toX[2],
                   xAxis[0] * toX[1] - xAxis[1] * toX[0]};
  // Signed angle about n from the turned x axis to the first line, with the sine part from the
  // cross product and the cosine part from the dot product. For xAxis (100, 0, 0), toX (0, 150, 0)
  // and n (0, 0, 1) it is atan2(15000, 0), 90 degrees. The lengths 100 and 150 scale both parts
  // and cancel.
  const double turn = std::atan2(c[0] * n[0] + c[1] * n[1] + c[2] * n[2],
                                 xAxis[0] * toX[0] + xAxis[1] * toX[1] + xAxis[2] * toX[2]);
  const TModelViewPush push;
  ModelViewStack->MultMatrix(M);
  AngleRing(r, -Deg(turn), HintSweep());
}
