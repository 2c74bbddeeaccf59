/*
 * Draws the line, line pair, polygon and spline kinds from a graphic's reference points. Each
 * renderer first gathers the valid points in double precision, applies any extension there, and
 * converts to the target's coordinates last. With a canvas the shape is drawn on its graphics and
 * offered to the presentation slide; without one it goes to OpenGL, and the line and polygon
 * renderers also write it to the recorder while a recording runs. DrawPass holds that shared
 * recorder and slide state.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/elements/presentation_slide.h"
#include "document/measure/drawing.h"
#include "document/measure/render/render_kinds.h"
#include "document/measure/render/render_tools.h"
#include "document/traced/dig_snake.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_path.h"
#include "render/gl_entry_points.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/vertex_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/shape_canvas.h"
#include "render/spline/poly_spline.h"

namespace {

using Run = std::vector<vectord3>;

vector3 Single(const vectord3& p)
{
  return {float(p[0]), float(p[1]), float(p[2])};
}

TV3Array Singles(const Run& run)
{
  TV3Array out;
  out.reserve(run.size());
  for (const vectord3& p : run) out.push_back(Single(p));
  return out;
}

double Distance(const vectord3& a, const vectord3& b)
{
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// Moves end away from its neighbour by length; a zero distance leaves it.
void Extend(vectord3& end, const vectord3& neighbour, double length)
{
  const double d = Distance(end, neighbour);
  if (d == 0) return;
  // The offset is scaled to the given length: an end at 10 with its neighbour at 4 and length 3
  // moves by 6 * 3 / 6 to 13.
  for (int k = 0; k < 3; ++k) end[k] += (end[k] - neighbour[k]) * length / d;
}

// Option 0 extends both ends, 1 the start alone and 2 the end alone; other values extend neither.
bool ExtendsStart(int option)
{
  return option == 0 || option == 1;
}
bool ExtendsEnd(int option)
{
  return option == 0 || option == 2;
}

std::vector<TFloatPoint> SlidePoints(const Run& run)
{
  std::vector<TFloatPoint> out;
  for (const vectord3& p : run) out.push_back(SlidePoint(p[0], p[1]));
  return out;
}

std::vector<TGPPointF> LogicalPoints(const Run& run)
{
  std::vector<TGPPointF> out;
  for (const vectord3& p : run) out.push_back(LogicalPoint(p[0], p[1]));
  return out;
}

// Invalid references are dropped without leaving a gap, so the points on either side of one become
// neighbours.
Run ValidRun(const TXRGraphic& g)
{
  Run run;
  for (TXRayElement* e : g.points)
    if (TXRPoint* p = ValidPointRef(e)) run.push_back(PointCoords(p));
  return run;
}

}  // namespace

void RenderLines(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                 const vector3& eye)
{
  std::vector<Run> runs;
  bool open = false;
  for (TXRayElement* e : g.points) {
    TXRPoint* p = ValidPointRef(e);
    if (!p) {
      // An invalid point only ends the current run. The next valid one opens a new run, so several
      // invalid points in a row leave no empty runs behind.
      open = false;
      continue;
    }
    if (!open) runs.emplace_back();
    open = true;
    runs.back().push_back(PointCoords(p));
  }
  // Joining the runs in order bridges the gaps: runs {a, b} and {c} become {a, b, c}, with a
  // segment from b to c.
  if (g.GetGraphicKind() == gk_LineNoBreaks && runs.size() > 1) {
    for (size_t i = 1; i < runs.size(); ++i)
      runs.front().insert(runs.front().end(), runs[i].begin(), runs[i].end());
    runs.resize(1);
  }
  // This has to come before the extension, which reads the first two and last two points of a run.
  // It also means that the outer ends are those of the remaining runs.
  std::erase_if(runs, [](const Run& r) { return r.size() < 2; });
  if (!runs.empty() && g.aux1 > 0) {
    if (ExtendsStart(g.option1)) Extend(runs.front()[0], runs.front()[1], g.aux1);
    // With a single run of two points the start has already moved here, but only along the line,
    // so the direction holds: 0 and 10 extended by 2 become -2 and 12.
    if (ExtendsEnd(g.option1)) {
      Run& last = runs.back();
      Extend(last[last.size() - 1], last[last.size() - 2], g.aux1);
    }
  }
  if (canvas) {
    for (const Run& run : runs) {
      const TGPPen pen = DrawingPen(info);
      TGPGraphicsPath path(FillModeAlternate);
      const std::vector<TGPPointF> pts = LogicalPoints(run);
      for (size_t i = 0; i + 1 < pts.size(); ++i)
        path.AddLine(pts[i].X, pts[i].Y, pts[i + 1].X, pts[i + 1].Y);
      canvas->graphics->DrawPath(&pen, &path);
      PresentationShape([&](TPresentationSlide& slide) {
        PPTApplyLineStyle(slide.AddPolyline(SlidePoints(run)).shape, info);
      });
    }
    return;
  }
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    DrawPass.vdCanvas->BeginLines();
    // The recorder takes separate segments, so inner points are written twice: a, b, c goes out as
    // a, b, b, c.
    for (const Run& run : runs)
      for (size_t i = 0; i + 1 < run.size(); ++i)
        for (const vectord3& p : {run[i], run[i + 1]})
          DrawPass.vdCanvas->Vertex(float(p[0]), float(p[1]), float(p[2]));
    DrawPass.vdCanvas->EndDraw();
  }
  for (const Run& run : runs) GLDrawStyledPolyline(Singles(run), info, eye, false);
}

void RenderLinePairs(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info)
{
  std::vector<std::pair<vector3, vector3>> segments;
  // Stepping by two keeps the pairing fixed by slot. An invalid point drops its own pair without
  // shifting later ones, and an odd last point is ignored.
  for (size_t i = 0; i + 1 < g.points.size(); i += 2) {
    TXRPoint* a = ValidPointRef(g.points[i]);
    TXRPoint* b = ValidPointRef(g.points[i + 1]);
    if (!a || !b) continue;
    vectord3 A = PointCoords(a), B = PointCoords(b);
    const double length = Distance(A, B);
    // The length test also guards the division below; a pair of coinciding points stays as it is.
    if (g.aux1 > 0 && length > 0) {
      // Both ends move along the segment as it was, each by aux1.
      vectord3 step;
      // The step points from B to A, hence the plus for A and the minus for B. With A at 0, B at
      // 10 and aux1 2 it is -2, giving -2 and 12.
      for (int k = 0; k < 3; ++k) step[k] = (A[k] - B[k]) * g.aux1 / length;
      for (int k = 0; k < 3; ++k) {
        if (ExtendsStart(g.option1)) A[k] += step[k];
        if (ExtendsEnd(g.option1)) B[k] -= step[k];
      }
    }
    segments.push_back({Single(A), Single(B)});
  }
  if (canvas) {
    const TGPPen pen = DrawingPen(info);
    for (const auto& [a, b] : segments) {
      canvas->graphics->DrawLine(&pen, ShapeF(a[0]), ShapeF(a[1]), ShapeF(b[0]), ShapeF(b[1]));
      PresentationShape([&, a = a, b = b](TPresentationSlide& slide) {
        PPTApplyLineStyle(slide
                              .AddLine(float(SlideCoord(a[0])), float(SlideCoord(a[1])),
                                       float(SlideCoord(b[0])), float(SlideCoord(b[1])))
                              .shape,
                          info);
      });
    }
    return;
  }
  TV3Array vertices;
  for (const auto& [a, b] : segments) {
    vertices.push_back(a);
    vertices.push_back(b);
  }
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    DrawPass.vdCanvas->BeginLines();
    for (const vector3& v : vertices) DrawPass.vdCanvas->Vertex(v[0], v[1], v[2]);
    DrawPass.vdCanvas->EndDraw();
  }
  if (!vertices.empty()) GLDrawVertices(GL_LINES, vertices);
}

void RenderPolygon(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                   const vector3& eye)
{
  const Run polygon = ValidRun(g);
  // Past this point the outline has at least one point, which the slide's ring.front() relies on.
  if (polygon.empty()) return;
  if (canvas) {
    const std::vector<TGPPointF> pts = LogicalPoints(polygon);
    const auto count = static_cast<int32_t>(pts.size());
    if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
      canvas->graphics->FillPolygon(brush.get(), pts.data(), count);
    const TGPPen pen = DrawingPen(info);
    canvas->graphics->DrawPolygon(&pen, pts.data(), count);
    PresentationShape([&](TPresentationSlide& slide) {
      std::vector<TFloatPoint> ring = SlidePoints(polygon);
      // A slide polyline does not close itself here, so the first point is repeated at the end;
      // DrawPolygon above needs no such repeat.
      ring.push_back(ring.front());
      PPTApplyLineAndFill(slide.AddPolyline(ring).shape, info);
    });
    return;
  }
  const TV3Array outline = Singles(polygon);
  // The fill goes first so that the outline is drawn over it.
  if (g.fillStyle != bsClear) FillOutline3D(outline, info);
  GLDrawStyledPolyline(outline, info, eye, true);
  if (DrawPass.vdRecording && DrawPass.vdCanvas) {
    DrawPass.vdCanvas->BeginLineLoop();
    for (const vector3& v : outline) DrawPass.vdCanvas->Vertex(v[0], v[1], v[2]);
    DrawPass.vdCanvas->EndDraw();
  }
}

void RenderSpline(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info,
                  const vector3& eye)
{
  const TGraphicKind kind = g.GetGraphicKind();
  TPolySpline spline;
  // Cyclic and closed are separate settings: a cyclic spline changes the end conditions, while a
  // closed one sets the closed flag and is filled whatever info says.
  if (kind == gk_SplineCyclic) spline.endConditions = cbec_cyclic;
  spline.closed = kind == gk_SplineClosed;
  spline.brush.clear = g.fillStyle == bsClear;
  spline.grInfo = info;
  if (kind == gk_SplineClosed) spline.grInfo.isFilled = true;
  std::vector<TXRPoint*> valid;
  for (TXRayElement* e : g.points)
    if (TXRPoint* p = ValidPointRef(e)) valid.push_back(p);
  spline.vertices = SplineVerticesOf(valid);
  if (!canvas) {
    // The spline takes its canvas by reference, so a default one stands in for OpenGL.
    spline.Draw(TShapeCanvas{}, eye);
    return;
  }
  spline.Draw(*canvas, eye);
  if (!DrawPass.PresentationSlide) return;
  // Pass mode 0 only counts the shape and mode 1 adds it to the slide, so a change to what is
  // drawn must keep the count in step.
  if (DrawPass.PassMode == 0)
    ++DrawPass.ShapeCount;
  else if (DrawPass.PassMode == 1)
    DrawPPT(spline);
}
