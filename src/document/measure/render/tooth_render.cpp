/*
 * Places a built-in tooth table on pairs of landmarks by scaling, turning and optionally mirroring
 * it. The placed outline then goes either to the canvas, with a copy for the presentation, or to
 * OpenGL, with a copy for the recorder when one is active.
 */
#include <cmath>
#include <vector>

#include "document/construct/point_constructions.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "document/measure/render/render_tools.h"
#include "document/measure/render/tooth_outlines.h"
#include "platform/drawing_brush.h"
#include "platform/drawing_graphics.h"
#include "render/primitives/line_primitives.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/shape_canvas.h"

void TXRGraphic::RenderToothOutline(TShapeCanvas* aCanvas, TGraphicInfo info,
                                    const TToothPoint* table, int count, int refLength,
                                    const vector3& eye) const
{
  // refLength is a divisor below, and a single point gives the tooth no axis.
  if (refLength < 1 || points.size() < 2) return;
  // A sigma of -1 negates the table's y, which mirrors the tooth across its own axis while both
  // landmarks stay in place.
  const double sigma = option1 == 0 ? 1 : -1;
  // Points are read as pairs (0, 1), (2, 3) and so on; an unpaired last point is ignored, and an
  // invalid pair is skipped without stopping the others.
  for (size_t i = 0; i + 1 < points.size(); i += 2) {
    TXRPoint* p1 = ValidPointRef(points[i]);
    TXRPoint* p2 = ValidPointRef(points[i + 1]);
    if (!p1 || !p2) continue;
    // With refLength 1000 and landmarks 20 apart k is 0.02, so table point (1000, 0) lands 20 from
    // p1 along the axis.
    const double k = PointDistance3D(p1, p2) / refLength;
    // The tables run in the image's own orientation (y down), so the screen angle turns back.
    const double u = -LineAngle2D(p1, p2);
    const double c = std::cos(u), s = std::sin(u);
    const double x1 = p1->GetX(), y1 = p1->GetY();
    TV3Array placed;
    for (int j = 0; j < count; ++j) {
      const double tx = table[j].x, ty = table[j].y;
      placed.push_back({float(x1 + (tx * c - sigma * ty * s) * k),
                        float(y1 + (tx * s + sigma * ty * c) * k), 0});
    }
    if (aCanvas) {
      std::vector<TGPPointF> pts;
      for (const vector3& p : placed) pts.push_back(LogicalPoint(p[0], p[1]));
      if (const std::unique_ptr<TGPBrush> brush = DrawingBrush(info))
        aCanvas->graphics->FillPolygon(brush.get(), pts.data(), count);
      const TGPPen pen = DrawingPen(info, true);
      aCanvas->graphics->DrawPolygon(&pen, pts.data(), count);
      if (count >= 2)
        PresentationShape([&](TPresentationSlide& slide) {
          std::vector<TFloatPoint> slidePts;
          for (const vector3& p : placed) slidePts.push_back(SlidePoint(p[0], p[1]));
          PPTApplyLineAndFill(slide.AddPolyline(slidePts).shape, info);
        });
      // The canvas case is complete here; the OpenGL and recorder steps below belong to the other
      // target.
      continue;
    }
    // FillOutline3D looks only at brushType, so an unfilled tooth has to be stopped here.
    if (fillStyle != bsClear) FillOutline3D(placed, info);
    GLDrawStyledPolyline(placed, info, eye, true);
    if (DrawPass.vdRecording && DrawPass.vdCanvas) {
      DrawPass.vdCanvas->BeginLineLoop();
      for (const vector3& p : placed) DrawPass.vdCanvas->Vertex(p[0], p[1], float(p1->GetZ()));
      DrawPass.vdCanvas->EndDraw();
    }
  }
}
