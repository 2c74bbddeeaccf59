/*
 * Prepares the pen and drawing state of one graphic, then leaves the geometry to Render. Draw
 * starts from GraphicInfo, lets the position code override it when a host is given, and sets up
 * either the canvas pen width or the current OpenGL colour. While a recording runs, Render is
 * wrapped in a named object that has to be closed afterwards. DrawGhost sets up a neutral look
 * only and draws nothing itself.
 */
#include "document/measure/drawing.h"
#include "document/measure/render/position_styles.h"
#include "document/measure/variable.h"
#include "math/geometry/matrix_ops.h"
#include "platform/drawing_types.h"
#include "render/draw_color.h"
#include "render/recorder/vdraw_canvas.h"
#include "render/shapes2d/shape_canvas.h"

void TXRGraphic::DrawWhateverItsOption(TShapeCanvas* aCanvas, TElementHost* aXR, int aPos,
                                       const vector3& eye)
{
  // The destructor puts the old option back however Draw ends, including by an exception.
  struct TRestore {
    TXRGraphic& g;
    int32_t saved;
    ~TRestore() { g.drawOption = saved; }
  } restore{*this, drawOption};
  drawOption = 0;
  Draw(aCanvas, aXR, aPos, eye);
}

void TXRGraphic::Draw(TShapeCanvas* aCanvas, TElementHost* aXR, int aPos, const vector3& eye)
{
  if (drawOption == 1) return;
  TGraphicInfo info = GraphicInfo();
  if (aXR) {
    if (aPos == -3) {
      info.penColor = 0xFFFF0000u;
      info.penWidth = 5;
      info.penDashStyle = DashStyleSolid;
    } else if (aPos == -2) {
      info.penColor = 0xFF000000u;
      info.penWidth = 0;
      info.penDashStyle = DashStyleDot;
    } else if (aPos >= 0 && aPos <= 9) {
      const TPositionStyle& ps = PositionStyles[static_cast<size_t>(aPos)];
      info.penColor = ColorToARGB(ps.color);
      info.brushColor = info.penColor;
      info.penWidth = static_cast<float>(ps.width);
      info.penDashStyle = ps.dashStyle;
    } else if (aPos == -1) {
      if (linkVar) info.penColor = ColorToARGB(linkVar->TextDrawColor(aXR));
    } else {
      // Codes below -3 or above 9 draw nothing, but only with a host; a null aXR skips this choice
      // and keeps the graphic's own pen.
      return;
    }
  }
  const uint32_t c = info.penColor;
  if (aCanvas)
    info.penWidth *= static_cast<float>(CanvasUnitScale);
  else
    SetCurrentColor4ub(ARGBGetRed(c), ARGBGetGreen(c), ARGBGetBlue(c), ARGBGetAlpha(c));
  const bool recording = DrawPass.vdRecording && DrawPass.vdCanvas;
  if (recording) {
    DrawPass.vdCanvas->AddObject(name, MatrixIdentity4x4D());
    DrawPass.vdCanvas->Color(ARGBGetRed(c) / 255.0f, ARGBGetGreen(c) / 255.0f,
                             ARGBGetBlue(c) / 255.0f, 1);
  }
  Render(aCanvas, info, eye);
  if (recording) DrawPass.vdCanvas->Close();
}

bool TXRGraphic::DrawGhost(TShapeCanvas* aCanvas, TGraphicInfo& ghostPen) const
{
  if (drawOption == 1) return false;
  // ghostPen is written for a canvas only; for OpenGL the current colour carries the look.
  if (aCanvas) {
    ghostPen = TGraphicInfo{};
    ghostPen.penColor = 0xFF000000u;
    ghostPen.penWidth = 0;
    ghostPen.penDashStyle = DashStyleDot;
    ghostPen.isFilled = false;
  } else {
    SetCurrentColor4f(0.5f, 0.5f, 0.5f, 1);
  }
  return true;
}
