/*
 * Chooses the renderer for a graphic by its kind, after checking that it has enough points and is
 * meant for the current target. A null canvas means OpenGL throughout. Kinds without a case of
 * their own are looked up as tooth outlines, and a kind unknown there too draws nothing.
 */
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/render/render_kinds.h"
#include "document/measure/render/tooth_outlines.h"
#include "document/traced/dig_snake.h"
#include "render/shapes2d/shape_canvas.h"

void TXRGraphic::Render(TShapeCanvas* aCanvas, TGraphicInfo info, const vector3& eye) const
{
  if (static_cast<int>(points.size()) < MinNumPoints()) return;
  // 0 restricts the graphic to a canvas and 1 to OpenGL; other values draw on both.
  if ((!aCanvas && displayOption == 0) || (aCanvas && displayOption == 1)) return;
  switch (GetGraphicKind()) {
    case gk_Line:
    case gk_LineNoBreaks: RenderLines(*this, aCanvas, info, eye); break;
    case gk_LinePairs: RenderLinePairs(*this, aCanvas, info); break;
    case gk_Polygon: RenderPolygon(*this, aCanvas, info, eye); break;
    case gk_Spline:
      // A gap breaks the curve, so this kind falls back to broken lines; the other spline kinds
      // skip invalid points and curve across.
      if (!AllPointsValidEx()) {
        RenderLines(*this, aCanvas, info, eye);
        break;
      }
      [[fallthrough]];
    case gk_SplineNoBreaks:
    case gk_SplineClosed:
    case gk_SplineCyclic: RenderSpline(*this, aCanvas, info, eye); break;
    case gk_SnakeCurve:
      for (TXRayElement* e : points)
        if (auto* curve = dynamic_cast<TDigSnake*>(e)) curve->Draw(aCanvas, info, eye);
      break;
    case gk_Markers: {
      std::vector<TXRPoint*> refs;
      // A failed cast leaves a null in the list, which RenderMarkers skips.
      for (TXRayElement* e : points) refs.push_back(dynamic_cast<TXRPoint*>(e));
      RenderMarkers(*this, refs, aCanvas, info);
      break;
    }
    case gk_PCAConsensusMarkers:
    case gk_PCAJoinPoints: RenderShapeModel(*this, aCanvas, info); break;
    case gk_Pie:
    case gk_PieVar:
    case gk_Arc:
    case gk_ArcVar: RenderArcOrPie(*this, aCanvas, info, eye); break;
    case gk_CircleSeg: RenderCircleSectors(*this, aCanvas, info, eye); break;
    case gk_svgPath:
      // RenderPath reads option1 as the drawing plane, so on a canvas only plane 0 is drawn.
      if (!aCanvas || option1 == 0) RenderPath(aCanvas, info, auxTxt, eye);
      break;
    default:
      if (const TToothOutlines* tooth = ToothOutlinesOf(GetGraphicKind()))
        for (int t = 0; t < tooth->count; ++t)
          RenderToothOutline(aCanvas, info, tooth->tables[t].data(),
                             static_cast<int>(tooth->tables[t].size()), tooth->refLength, eye);
      break;
  }
}
