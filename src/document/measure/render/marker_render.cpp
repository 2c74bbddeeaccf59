/*
 * Draws point markers and the shape-model kinds built on them. RenderMarkers sends each valid
 * point to OpenGL, or to CanvasMarker and, through PresentationShape, to SlideMarker, which
 * repeats the shape in slide coordinates. RenderShapeModel fetches the consensus points and either
 * passes them to RenderMarkers or joins them to the model's landmarks by index. Marker sizes are
 * half extents: r reaches from the centre to the side of a square.
 */
#include <cmath>
#include <vector>

#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/render/render_kinds.h"
#include "document/measure/render/render_tools.h"
#include "document/measure/shape_model.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "render/gl_entry_points.h"
#include "render/primitives/point_markers.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// Half heights of the canvas triangles: the centroid sits on the point.
constexpr double kTriBase = 0.8163972286374134, kTriApex = 1.6327944572748267;

void FillAndOutline(TShapeCanvas& canvas, const std::vector<TGPPointF>& pts,
                    const TGraphicInfo& info)
{
  const auto n = static_cast<int32_t>(pts.size());
  // A null brush means no fill; the outline is still drawn, and after the fill so that it stays on
  // top.
  if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
    canvas.graphics->FillPolygon(brush.get(), pts.data(), n);
  const TGPPen pen = DrawingPen(info);
  canvas.graphics->DrawPolygon(&pen, pts.data(), n);
}

void CanvasMarker(TShapeCanvas& canvas, float x, float y, float r, int type,
                  const TGraphicInfo& info)
{
  switch (type) {
    case oglmCross: {
      const TGPPen pen = DrawingPen(info);
      canvas.graphics->DrawLine(&pen, x - r, y, x + r, y);
      canvas.graphics->DrawLine(&pen, x, y - r, x, y + r);
      break;
    }
    case oglmSquare:
      FillAndOutline(canvas, {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}},
                     info);
      break;
    case oglmCircle: {
      if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
        canvas.graphics->FillEllipse(brush.get(), x - r, y - r, 2 * r, 2 * r);
      const TGPPen pen = DrawingPen(info);
      canvas.graphics->DrawEllipse(&pen, x - r, y - r, 2 * r, 2 * r);
      break;
    }
    case oglmDiamond: {
      // The half diagonal of a square with side 2r, so the diamond is the square marker turned by
      // 45 degrees: r = 10 gives 14.14.
      const float d = float(1.414 * r);
      FillAndOutline(canvas, {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}}, info);
      break;
    }
    case oglmTriangle:
    case oglmInvTriangle: {
      // For r = 10 the base lies 8.16 to one side of y and the apex 16.33 to the other, so the
      // three offsets sum to zero. A negative sgn mirrors the triangle about y.
      const float w = float(1.414 * r), sgn = type == oglmTriangle ? 1.0f : -1.0f;
      const float base = float(sgn * kTriBase * r), apex = float(sgn * kTriApex * r);
      FillAndOutline(canvas, {{x - w, y + base}, {x + w, y + base}, {x, y - apex}}, info);
      break;
    }
    case oglmDot: {
      // The dot is filled in the pen colour with no outline, and r is its diameter here, not its
      // radius.
      const TGPSolidBrush brush(info.penColor);
      canvas.graphics->FillEllipse(&brush, x - r / 2, y - r / 2, r, r);
      break;
    }
    default: break;
  }
}

// The presentation shapes of one marker; x, y, r in presentation points.
void SlideMarker(TPresentationSlide& slide, double x, double y, double r, int type,
                 const TGraphicInfo& info)
{
  // Returning the entry by reference lets the inverted triangle set its flip on the entry that
  // AddShape handed back.
  auto shape = [&](int32_t kind, double left, double top, double w, double h) -> TSlideEntry& {
    TSlideEntry& e = slide.AddShape(kind, float(left), float(top), float(w), float(h));
    PPTApplyLineAndFill(e.shape, info);
    return e;
  };
  switch (type) {
    case oglmCross:
      PPTApplyLineStyle(slide.AddLine(float(x - r), float(y), float(x + r), float(y)).shape, info);
      PPTApplyLineStyle(slide.AddLine(float(x), float(y - r), float(x), float(y + r)).shape, info);
      break;
    case oglmSquare: shape(msoShapeRectangle, x - r, y - r, 2 * r, 2 * r); break;
    case oglmCircle: shape(msoShapeOval, x - r, y - r, 2 * r, 2 * r); break;
    case oglmDiamond: shape(msoShapeDiamond, x - r, y - r, 2 * r, 2 * r); break;
    case oglmTriangle:
      // The centroid lies two thirds down from the apex: with r = 10 the box runs from y - 10 to y
      // + 5, and y - 10 + 10 is y.
      shape(msoShapeIsoscelesTriangle, x - 0.87 * r, y - r, 2 * 0.87 * r, 3 * r / 2);
      break;
    case oglmInvTriangle:
      // Flipped, the centroid is one third down from the top edge, so the box starts at y - r / 2
      // instead.
      shape(msoShapeIsoscelesTriangle, x - 0.87 * r, y - r / 2, 2 * 0.87 * r, 3 * r / 2)
          .flippedVertically = true;
      break;
    case oglmDot: shape(msoShapeOval, x - r / 2, y - r / 2, r, r); break;
    default: break;
  }
}

}  // namespace

void RenderMarkers(const TXRGraphic& g, const std::vector<TXRPoint*>& pts, TShapeCanvas* canvas,
                   const TGraphicInfo& info)
{
  const int type = g.markerType;
  if (!canvas) {
    // OpenGL turns a type outside 0 to 5 into a dot, whereas CanvasMarker draws nothing for a type
    // it has no case for.
    const TOGLMarkerType glType = type >= 0 && type <= 5 ? TOGLMarkerType(type) : oglmDot;
    for (TXRPoint* p : pts)
      if (p && p->GetValid())
        GLDrawMarker(float(p->GetX()), float(p->GetY()), float(p->GetZ()), float(g.aux1), glType,
                     &info);
    return;
  }
  // Only canvas markers get a whole-number size, rounded before scaling; in the default rounding
  // mode 2.5 becomes 2 and 3.5 becomes 4. OpenGL uses aux1 as it is.
  const double r = std::nearbyint(g.aux1);
  for (TXRPoint* p : pts) {
    if (!p || !p->GetValid()) continue;
    CanvasMarker(*canvas, ShapeF(p->GetX()), ShapeF(p->GetY()), ShapeF(r), type, info);
    if (type >= 0 && type <= 6)
      PresentationShape([&](TPresentationSlide& slide) {
        SlideMarker(slide, SlideCoord(p->GetX()), SlideCoord(p->GetY()), SlideCoord(r), type, info);
      });
  }
}

void RenderShapeModel(const TXRGraphic& g, TShapeCanvas* canvas, const TGraphicInfo& info)
{
  // An empty list, a null entry and a reference of another type all end as a null model, and
  // nothing is drawn.
  auto* model = g.points.empty() ? nullptr : dynamic_cast<TXRPCA*>(g.points[0]);
  if (!model) return;
  // This list has to outlive the raw pointers taken from it below, so keep it in scope until
  // drawing is done.
  const TPointList consensus = model->ConsensusPoints();
  std::vector<TXRPoint*> fitted;
  for (const auto& p : consensus) fitted.push_back(p.get());
  if (g.GetGraphicKind() == gk_PCAConsensusMarkers) {
    RenderMarkers(g, fitted, canvas, info);
    return;
  }
  std::vector<std::pair<TXRPoint*, TXRPoint*>> joins;
  // Fitted point i belongs to landmark i. The loop ends with the shorter list, and a pair with an
  // invalid side is left out without shifting the rest.
  for (size_t i = 0; i < fitted.size() && i < model->points.size(); ++i) {
    TXRPoint* landmark = ValidPointRef(model->points[i]);
    if (fitted[i] && fitted[i]->GetValid() && landmark) joins.emplace_back(fitted[i], landmark);
  }
  if (!canvas) {
    TV3Array vertices;
    // GL_LINES reads vertices in twos, so both ends of a join must be added together.
    for (const auto& [a, b] : joins)
      for (TXRPoint* p : {a, b})
        vertices.push_back({float(p->GetX()), float(p->GetY()), float(p->GetZ())});
    if (!vertices.empty()) GLDrawVertices(GL_LINES, vertices);
    return;
  }
  const TGPPen pen = DrawingPen(info);
  for (const auto& [a, b] : joins) {
    canvas->graphics->DrawLine(&pen, ShapeF(a->GetX()), ShapeF(a->GetY()), ShapeF(b->GetX()),
                               ShapeF(b->GetY()));
    PresentationShape([&, a = a, b = b](TPresentationSlide& slide) {
      PPTApplyLineStyle(slide
                            .AddLine(float(SlideCoord(a->GetX())), float(SlideCoord(a->GetY())),
                                     float(SlideCoord(b->GetX())), float(SlideCoord(b->GetY())))
                            .shape,
                        info);
    });
  }
}
