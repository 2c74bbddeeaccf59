// The hint drawing of a measurement: a frame around its value text and, for a valid
// value, the construction it is measured by.

#include <cmath>
#include <memory>

#include "document/elements/tracing_windows.h"
#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "document/measure/kind_values.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/patient/rad_child.h"
#include "document/traced/dig_snake.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_pen.h"
#include "render/draw_color.h"
#include "render/gl_entry_points.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

// One offset takes a reference kind back to its plain kind, which holds only while both groups
// list their kinds in the same order.
constexpr int kReferenceKindOffset = vk_R_Angle_180 - vk_Angle_180;

TElementHost* ReferenceHost()
{
  return dynamic_cast<TElementHost*>(TracingContext().theReference());
}

vector3 MainEye()
{
  return MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
}

// The text frame: grey dots, 8 units wider on each side and 3 taller than textRect.
void DrawFrame(const TShapeCanvas& canvas, const TRect& r)
{
  TGPPen pen(0xFF808080u, 0);
  pen.SetDashStyle(DashStyleDot);
  const float f = float(CanvasUnitScale);
  // Width and height add both margins: a textRect of 100..150 by 20..30 gives a frame at 92, 17
  // that is 66 wide and 16 high, before scaling.
  canvas.graphics->DrawRectangle(&pen, float(r.Left - 8) * f, float(r.Top - 3) * f,
                                 float(r.Right - r.Left + 16) * f, float(r.Bottom - r.Top + 6) * f);
}

}  // namespace

// Reads the points in two passes, because flagged ones have to be copied after the reference's
// TransferTo and the rest before it. Without a reference, flagged points are copied like the
// others.
TPointList TXRVariable::HintPoints(TElementHost* aXR, int count)
{
  TPointList copies;
  copies.resize(size_t(count));
  // A slot that holds no TXRPoint still gets a default-made point, so the result has no null
  // entries; DrawPointHint dereferences them without a null test.
  auto copySlot = [&](size_t i) {
    copies[i] = std::make_unique<TXRPoint>();
    if (auto* p = dynamic_cast<TXRPoint*>(points.at(i))) copies[i]->CopyFrom(p);
  };
  bool anyFlagged = false;
  TElementHost* ref = ReferenceHost();
  // A slot left null marks a copy still to be made: flags 0, 1, 0, 0 fill slots 0, 2 and 3 here
  // and leave slot 1 for the second pass.
  for (size_t i = 0; i < size_t(count); ++i) {
    if (pointFlags.at(i) != 0 && ref)
      anyFlagged = true;
    else
      copySlot(i);
  }
  if (anyFlagged) {
    ref->TransferTo();
    for (size_t i = 0; i < size_t(count); ++i)
      if (!copies[i]) copySlot(i);
    if (aXR) aXR->TransferTo();
  }
  return copies;
}

void TXRVariable::DrawHintDrawing(TShapeCanvas* aCanvas, TElementHost* aXR, const vector3& eye)
{
  if (aCanvas) DrawFrame(*aCanvas, textRect);
  if (!GetValid()) return;
  const TVarKind kind = GetVarKind();
  // Caught before the mapping below, which would turn it into a plain kind. The shape is drawn as
  // it stands and again after the reference's TransferTo, then aXR is transferred back.
  if (kind == vk_R_Procrustes_Distance) {
    auto* model = dynamic_cast<TXRPCA*>(points[0]);
    if (!model) return;
    model->DrawPoints(aCanvas);
    if (TElementHost* ref = ReferenceHost()) {
      ref->TransferTo();
      model->DrawPoints(aCanvas);
      if (aXR) aXR->TransferTo();
    }
    return;
  }
  const TVarKind plain = kind >= vk_R_Angle_180 ? TVarKind(kind - kReferenceKindOffset) : kind;
  try {
    switch (plain) {
      case vk_Angle_180:
      case vk_Angle_360:
      case vk_3D_Angle_180:
      case vk_3D_Angle_90:
      // The kinds table gives the signed angle six points; the first four, which span the two
      // lines, are enough for DrawSpaceAngleGL.
      case vk_3D_AngleSigned:
      case vk_Distance3:
      case vk_Distance4: DrawPointHint(aCanvas, plain, HintPoints(aXR, 4), eye); break;
      case vk_Distance1: DrawPointHint(aCanvas, plain, HintPoints(aXR, 2), eye); break;
      case vk_Distance2: DrawPointHint(aCanvas, plain, HintPoints(aXR, 3), eye); break;
      case vk_Area:
      case vk_Length: DrawCurveHint(aCanvas, aXR); break;
      case vk_Centroid_Size:
      case vk_Normalized_Centroid_Size:
      case vk_Procrustes_Distance:
      case vk_Principal_Component:
      case vk_Principal_Component_z:
        if (auto* model = dynamic_cast<TXRPCA*>(points[0])) {
          model->DrawPoints(aCanvas);
          model->DrawConsensus(aCanvas);
          if (plain == vk_Principal_Component || plain == vk_Principal_Component_z)
            if (const std::optional<int> component = ComponentNumber(aux1))
              model->DrawLines(aCanvas, *component);
        }
        break;
      default: break;
    }
  } catch (const std::exception&) {
    // A construction that cannot be completed ends silently; what was drawn stays.
  }
}

void TXRVariable::DrawCurveHint(TShapeCanvas* aCanvas, TElementHost* aXR)
{
  TElementHost* ref = ReferenceHost();
  // The flag of slot 0 picks whose state the curve is drawn in: the reference's when flagged and
  // present, otherwise aXR's.
  if (pointFlags[0] != 0 && ref)
    ref->TransferTo();
  else if (aXR)
    aXR->TransferTo();
  if (auto* graphic = dynamic_cast<TXRGraphic*>(points[0])) {
    graphic->Draw(aCanvas, aXR, -3, MainEye());
    return;
  }
  auto* curve = dynamic_cast<TDigSnake*>(points[0]);
  if (!curve) return;
  TGraphicInfo pen;
  pen.penColor = 0xFFFF0000u;
  pen.penDashStyle = DashStyleSolid;
  if (aCanvas) {
    pen.penWidth = float(HintLineWidth * CanvasUnitScale);
    curve->Draw(aCanvas, pen, MainEye());
    return;
  }
  pen.penWidth = float(HintLineWidth);
  // The curve's line takes the current colour in OpenGL.
  SetCurrentColor4f(1, 0, 0, 1);
  glLineWidth(float(HintLineWidth));
  curve->Draw(nullptr, pen, MainEye());
  // Line width is OpenGL state that outlives this call, so it goes back to 1, the default.
  glLineWidth(1.0f);
}
