/*
 * These helpers turn a drawing style and raw element references into what the renderers draw with.
 * Pen and brush come from the same TGraphicInfo, the canvas path through DrawingPen and
 * DrawingBrush and the OpenGL path through FillOutline3D. The coordinate helpers take tracing
 * units to either the canvas or a slide.
 */
#include "document/measure/render/render_tools.h"

#include "document/elements/presentation_slide.h"
#include "document/elements/xray_point.h"
#include "framework/graphics/drawing_defaults.h"
#include "platform/drawing_brush.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/primitives/vertex_primitives.h"
#include "render/shapes2d/plain_drawing.h"
#include "render/spline/poly_spline.h"

TXRPoint* ValidPointRef(const TXRayElement* ref)
{
  // The cast maps a null reference and an element of another type to null, so callers need one
  // test only.
  auto* p = dynamic_cast<TXRPoint*>(const_cast<TXRayElement*>(ref));
  return p && p->GetValid() ? p : nullptr;
}

TGPPen DrawingPen(const TGraphicInfo& info, bool roundJoins)
{
  TGPPen pen = MakeShapePen(info, true);
  // Dividing by the zoom cancels the later enlargement: at DisplayZoomPermille 2000 a width of 3
  // becomes 1.5 / MonitorPixelsPerMM.
  if (info.penUnits == 1)
    pen.SetWidth(float(info.penWidth * (1 / MonitorPixelsPerMM) / (DisplayZoomPermille / 1000.0)));
  if (roundJoins) pen.SetLineJoin(LineJoinRound);
  return pen;
}

std::unique_ptr<TGPBrush> DrawingBrush(const TGraphicInfo& info)
{
  if (!info.isFilled) return nullptr;
  if (info.brushType == BrushTypeSolidColor)
    return std::make_unique<TGPSolidBrush>(info.brushColor);
  if (info.brushType == BrushTypeHatchFill)
    return std::make_unique<TGPHatchBrush>(info.hatchStyle, info.brushColor, info.brushBackColor);
  return nullptr;
}

void FillOutline3D(const TV3Array& outline, const TGraphicInfo& info)
{
  // Other brush types leave before the pass scope opens, so no OpenGL state is touched for them.
  if (info.brushType != BrushTypeSolidColor && info.brushType != BrushTypeHatchFill) return;
  TDrawPassScope pass;
  const uint32_t c = info.brushColor;
  SetCurrentColor4ub(ARGBGetRed(c), ARGBGetGreen(c), ARGBGetBlue(c), ARGBGetAlpha(c));
  if (info.brushType == BrushTypeSolidColor)
    GLDrawVertices(GL_TRIANGLE_FAN, outline);
  else
    GLDrawHatchedVertices(GL_TRIANGLE_FAN, outline, info);
}

TGPPointF LogicalPoint(double x, double y)
{
  return {ShapeF(x), ShapeF(y)};
}

double SlideCoord(double v)
{
  return float(v * CanvasUnitScale) * PresentationPointsPerUnit;
}

TFloatPoint SlidePoint(double x, double y)
{
  return {SlideCoord(x), SlideCoord(y)};
}
