// Drawing of curves: the spline, the highlight and the vertex markers and handles.

#include <cmath>

#include "document/construct/point_sets.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/presentation_slide.h"
#include "document/elements/tracing_markers_3d.h"
#include "document/elements/tracing_units.h"
#include "document/traced/dig_snake.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"

namespace {

// These are 0xAARRGGBB, the reverse byte order of red and blue to clGray, so the two kinds cannot
// be exchanged.
constexpr uint32_t kOpaqueRed = 0xFFFF0000u, kOpaqueYellow = 0xFFFFFF00u, kOpaqueGrey = 0xFF808080u;
constexpr uint32_t clGray = 0x808080;  // 0x00BBGGRR

// The ARGB colour that SetPickColor gives identifier id.
uint32_t PickARGB(uint32_t id)
{
  // The identifier has to fit into 24 bits, since the mask drops anything above; 20003 is 0x4E23
  // and passes unchanged. Full alpha keeps the marker opaque.
  return ColorToARGB(id & 0xFFFFFF, 255);
}

void SetCurrentColorARGB(uint32_t c)
{
  // Takes the bytes apart in the order red, green, blue, alpha: 0xFFFFFF00 gives 255, 255, 0, 255,
  // opaque yellow.
  SetCurrentColor4ub((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

// The grey start square (and, with last, the end triangle) of a highlighted curve in OpenGL.
void DrawEndMarkersGL(TXRPoint& first, TXRPoint* last)
{
  SetPickColor(0);
  TGraphicInfo info;
  info.penColor = kOpaqueGrey;
  info.penWidth = float(3 * CoordUnitsPerLengthUnit);
  info.penUnits = 1;
  info.penDashStyle = DashStyleSolid;
  info.penDashFactor = 1.0f;
  info.penDashPattern = 3;
  info.isFilled = false;
  info.isFlat = true;
  const auto size = float(6 * MarkerCurveSize);
  GLDrawMarker(float(first.GetX()), float(first.GetY()), float(first.GetZ()), size, oglmSquare,
               &info);
  if (last)
    GLDrawMarker(float(last->GetX()), float(last->GetY()), float(last->GetZ()), size, oglmTriangle,
                 &info);
}

}  // namespace

void TDigSnake::Draw(TShapeCanvas* aCanvas, const TGraphicInfo& grInfo, const vector3& eye)
{
  if (!isDirty) return;
  const std::unique_ptr<TPolySpline> spline = Polyspline();
  spline->grInfo = grInfo;
  // The OpenGL branch returns before the export bookkeeping, so a curve is counted or exported on
  // a canvas only.
  if (!aCanvas) {
    SetPickColor(0);
    spline->Draw(TShapeCanvas{}, eye);
    return;
  }
  spline->Draw(*aCanvas, eye);
  if (!DrawPass.PresentationSlide) return;
  // Both passes lie behind the same isDirty test, so the creating pass adds the curves that the
  // counting pass counted, provided the flag does not change in between.
  if (DrawPass.PassMode == 0)
    ++DrawPass.ShapeCount;
  else if (DrawPass.PassMode == 1)
    DrawPPT(*spline);  // steps the progress bar for the shape
}

void TDigSnake::DrawPlain(TShapeCanvas* aCanvas, const vector3& eye)
{
  const std::unique_ptr<TPolySpline> spline = Polyspline();
  TGraphicInfo& info = spline->grInfo;
  info.isFilled = false;
  info.penWidth = float(2 * CoordUnitsPerLengthUnit);
  info.penUnits = 1;
  info.penType = 0;
  info.penDashStyle = DashStyleSolid;
  // Here isDirty selects the colour and does not suppress the drawing, unlike in Draw, so a curve
  // not yet digitized remains visible.
  info.penColor = isDirty ? kOpaqueRed : kOpaqueYellow;
  if (aCanvas) {
    // The width was set in length units; the canvas needs it multiplied by its own scale, which
    // the OpenGL path does without.
    info.penWidth *= float(CanvasUnitScale);
    spline->Draw(*aCanvas, eye);
    return;
  }
  SetCurrentColorARGB(info.penColor);
  SetPickColor(0);
  spline->Draw(TShapeCanvas{}, eye);
}

void TDigSnake::DrawHighlight(TShapeCanvas* aCanvas, TElementHost*, bool, const vector3& eye)
{
  DrawPlain(aCanvas, eye);
  // A lone vertex has no direction to indicate, so it gets no start mark.
  if (activePoints.size() < 2) return;
  TXRPoint& first = *activePoints.front();
  if (!aCanvas) {
    DrawEndMarkersGL(first, activePoints.back());
    return;
  }
  TMarker m;
  m.FShapeType = oglmSquare;
  m.origin = {first.GetX(), first.GetY()};
  m.brush.clear = true;
  m.pen.color = clGray;
  m.size = 6 * MarkerCurveSize;
  m.Draw(*aCanvas);
}

void TDigSnake::DrawSelfAxis(TShapeCanvas* aCanvas)
{
  if (!isDirty) return;
  // SelfAxis leaves v1 alone when it has too few samples, so NaN serves as the mark for "no axis".
  // Zeros would not do, because an axis may really end at the origin.
  const float unset = std::nanf("");
  vector3 v0{}, v1{unset, unset, unset};
  SelfAxis(v0, v1);
  if (std::isnan(v1[0])) return;  // fewer than three samples: no axis
  if (aCanvas) {
    TArrow arrow;
    arrow.origin = {v0[0], v0[1]};
    arrow.corner = {v1[0], v1[1]};
    arrow.grInfo.penColor = kOpaqueRed;
    arrow.grInfo.penWidth = 1.0f;
    // The pen colour is in 0x00BBGGRR order, so 0x0000FF is the same red as kOpaqueRed.
    arrow.pen = TShapePen{0x0000FF, 0, false};
    arrow.Draw(*aCanvas);
    return;
  }
  SetCurrentColor4f(1, 0, 0, 1);
  glLineWidth(1.0f);
  const vector3 eye = MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
  GLDrawArrowLine3D(v0[0], v0[1], v0[2], v1[0], v1[1], v1[2], float(10 * MarkerNormalSize), eye,
                    false);
}

TMarkerList TDigSnake::CreateMarkers(TShapeCanvas* aCanvas, int32_t flag)
{
  TMarkerList list;
  // The vertex handles go into the list before the icons, and AboveMarker returns the first hit,
  // so a vertex wins where an icon overlaps it.
  for (size_t i = 0; i < activePoints.size(); ++i) {
    TXROwnedPoint* p = activePoints[i];
    auto m = std::make_unique<TMarkerExtended>();
    m->FShapeType = MarkerCurveShape;
    m->brush = {i == 0 ? MarkerNormalFill : MarkerCurveFill, false};
    m->pen.color = i == 0 ? MarkerNormalLine : MarkerCurveLine;
    m->size = 5 * MarkerCurveSize;
    m->origin = {p->GetX(), p->GetY()};
    m->FOwner = p;
    m->FCursor = 4;  // "SMALLMOVER"
    // The index in the action counts from 0, whereas the vertex's name counts from 1:
    // "TranslatePoint 0" moves "Point 1 on ...".
    m->FAction = "TranslatePoint " + std::to_string(i);
    list.push_back(std::move(m));
  }
  if (!aCanvas || !CurveIconsIn2D) return list;
  const std::vector<TXRPoint*> vertices(activePoints.begin(), activePoints.end());
  // A handle on the box of the valid vertices at box handle boxIdx, moved by (dw, dh)
  // times its own width and height on the canvas.
  auto addHandle = [&](int32_t bit, int boxIdx, int32_t image, int32_t cursor, const char* action,
                       double dw, double dh) {
    // Each bit is tested on its own, so flags can be added: 35 = 1 + 2 + 32 gives Translate,
    // Rotate and the two point-stepping handles.
    if (!(flag & bit)) return;
    double x = 0, y = 0;
    // Without a valid vertex there is no box, and the handle is left out.
    if (!BoundingMarkerPos2D(vertices, boxIdx, x, y)) return;
    auto m = std::make_unique<TMarkerExtended>();
    m->FShapeType = oglmImage;
    m->imageIdx = image;
    double w = 0, h = 0;
    // The size is measured once shape and image are set, and before the origin, which is offset by
    // multiples of it.
    m->MarkerSize(w, h, *aCanvas);
    m->origin = {x + dw * w, y + dh * h};
    m->FOwner = this;
    m->FCursor = cursor;
    m->FAction = action;
    list.push_back(std::move(m));
  };
  // The three icons share box handle 7 and are told apart by their offsets. With w = 16 and the
  // handle at x = 100, Rotate sits at 68, Translate at 100 and Scale at 132.
  addHandle(1, 7, 0, 7, "Translate", 0, 1);  // cursor "MOVER"
  addHandle(2, 7, 1, 2, "Rotate", -2, 1);  // "ROTATE"
  addHandle(64, 7, 12, 26, "Scale", 2, 1);  // "SCALE"
  addHandle(32, 5, 7, 0, "NextPoint", 1.5, 0);
  addHandle(32, 3, 6, 0, "PreviousPoint", -1.5, 0);
  return list;
}

std::unique_ptr<TMarkerExtended> TDigSnake::AboveMarker(double x, double y, TShapeCanvas* aCanvas,
                                                        int32_t flag)
{
  // The handles are built anew for each query, with the same canvas and flag as for drawing if the
  // hit is to match the display. The one returned passes to the caller; the others are freed with
  // the list.
  TMarkerList list = CreateMarkers(aCanvas, flag);
  const TShapeCanvas none;
  for (auto& m : list)
    if (m->Contains(x, y, aCanvas ? *aCanvas : none)) return std::move(m);
  return nullptr;
}

void TDigSnake::DrawMarkers(TShapeCanvas* aCanvas, int32_t flag, TElementHost* aHost)
{
  if (aCanvas) {
    for (const auto& m : CreateMarkers(aCanvas, flag)) m->Draw(*aCanvas);
    return;
  }
  // Counts the active vertices of the curves listed before this one. After curves of 4 and 6
  // vertices base is 10, so vertex 2 here gets identifier 20012. Changing an earlier curve's count
  // shifts the identifiers of the later ones.
  uint32_t base = 0;
  if (aHost)
    for (TXRayElement* c : aHost->TemplateElements(xrDigSnake)) {
      if (c == this) break;
      base += uint32_t(static_cast<TDigSnake&>(*c).activePoints.size());
    }
  TGraphicInfo info;
  info.isFlat = Marker3DFlat;
  info.isFilled = true;
  info.penWidth = float(MarkerCurveSize);
  info.penUnits = 0;
  info.penDashStyle = DashStyleSolid;
  info.brushType = BrushTypeSolidColor;
  const uint8_t alpha = Marker3DTransparent ? 127 : 255;
  for (size_t i = 0; i < activePoints.size(); ++i) {
    TXROwnedPoint& p = *activePoints[i];
    // The start square belongs to the visible drawing and has no identifier, so the picking pass
    // leaves it out.
    if (i == 0 && !DrawPass.PickingPass) DrawEndMarkersGL(p, nullptr);
    if (DrawPass.PickingPass) {
      // The identifier itself becomes the colour of pen and brush, so Marker3DTransparent has no
      // effect on the picking pass.
      info.penColor = info.brushColor = PickARGB(20000 + base + uint32_t(i));
    } else {
      info.penColor = ColorToARGB(MarkerCurveLine, alpha);
      info.brushColor = ColorToARGB(MarkerCurveFill, alpha);
    }
    DrawTracingMarker3D({p.GetX(), p.GetY(), p.GetZ()}, float(5 * MarkerCurveSize),
                        MarkerCurveShape, info);
  }
  // Resets the identifier so that whatever is drawn next does not inherit a vertex's.
  SetPickColor(0);
}
