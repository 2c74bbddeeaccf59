/*
 * Measures lengths and angles with rubber shapes drawn on an overlay over the display. The ruler
 * lives for one drag: RulerDown creates it, RulerMove stretches and labels it, and RulerUp reads
 * its length and deletes it. The protractor takes two drags, one for each arm, and gives its angle
 * during the second. The magnification tool is the ruler with magnifying_ set, and on release it
 * also asks for a magnification.
 */
#include <cmath>

#include "app/display2d/tools/ruler_readouts.h"
#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/tracing/radiograph.h"
#include "platform/drawing_graphics.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/ruler_double_arrow.h"

namespace {

double Length(const TMyShape& s)
{
  return std::hypot(s.Width(), s.Height());
}

// A protractor arm's pen: half a millimetre on the screen at every zoom.
float ArmPenWidth(double zoom2D)
{
  // Dividing by the zoom cancels the enlargement on screen: at twice the zoom the pen is half as
  // wide in data units.
  return float(5000 / zoom2D * CanvasUnitScale);
}

}  // namespace

void TTools2D::DrawRubberLabel(const std::string& text, TFloatPoint a, TFloatPoint b)
{
  TShapeCanvas canvas = host_.BeginOverlay();
  // The display font's face at 1.4 times the window font's height.
  if (!ViewSettings.font.name.empty()) canvas.font.name = ViewSettings.font.name;
  // Turns pixels into points at 96 per inch: a 12 pixel window font gives 16.8 pixels, or 12.6
  // points, before logicalPerPixel. The product is a double by the time it meets 72 / 96; in
  // brackets that integer division would give 0.
  canvas.font.size = 1.4 * host_.WindowFontPixels() * canvas.logicalPerPixel * 72 / 96;
  // Even with nothing to draw on, BeginOverlay is matched by ShowOverlay.
  if (!canvas.graphics) return host_.ShowOverlay();
  if (RubberShape) RubberShape->Draw(canvas);
  if (ProtractorArm1) ProtractorArm1->Draw(canvas);
  if (ProtractorArm2) ProtractorArm2->Draw(canvas);
  const TFloatPoint anchor =
      LabelAnchor(a, b, host_.DesignPixelsToData(30), ViewSettings.rulerSide);
  const TTextCell cell = TGPGraphics::MeasureText(canvas.font, text);
  // Half the text's width and height are taken off so that the label is centred on its anchor.
  if (canvas.graphics && !text.empty())
    canvas.graphics->TextOut(canvas.font, float(anchor.x * CanvasUnitScale - cell.width / 2),
                             float(anchor.y * CanvasUnitScale - cell.height / 2), text,
                             0xFFFFFFFFu);
  host_.ShowOverlay();
}

void TTools2D::RulerDown(TMouseButton button, double x, double y)
{
  // During a drag the right button moves the label to its next side. Replaying the last corner
  // through RulerMove redraws it without the pointer moving.
  if (button == mbRight) {
    if (!ToolDragging || !RubberShape) return;
    ViewSettings.rulerSide = NextRulerSide(ViewSettings.rulerSide);
    RulerMove(RubberShape->corner.x, RubberShape->corner.y);
    return;
  }
  if (button != mbLeft) return;
  // Fixed at the press, so the drag ends as the kind it began as even if the tool changes
  // meanwhile.
  magnifying_ = Selection.Tool2D == toolMagn;
  RubberShape = std::make_unique<TRulerDoubleArrow>();
  RubberShape->ticks = ViewSettings.rulerTicks || magnifying_;
  RubberShape->magnify = magnifying_;
  RubberShape->origin = RubberShape->corner = {x, y};
  RubberShape->grInfo.penColor = ColorToARGB(ViewSettings.rulerColor);
  RubberShape->grInfo.penWidth = 0;
  ToolDragging = true;
  host_.SetDisplayCursor(-1);
}

void TTools2D::RulerMove(double x, double y)
{
  if (!ToolDragging || !RubberShape) return;
  const TFloatPoint device = host_.DataToDevice(x, y);
  const double width = host_.DisplayWidth(), height = host_.DisplayHeight();
  // How far to pan to bring a pointer outside the display back to its edge. In a display 800 wide,
  // x = 815 gives -15 and x = -6 gives 6; inside it is 0.
  const double dx = device.x > width ? width - device.x : device.x < 0 ? -device.x : 0;
  const double dy = device.y > height ? height - device.y : device.y < 0 ? -device.y : 0;
  if (dx != 0 || dy != 0) host_.PanDisplay(int32_t(std::lround(dx)), int32_t(std::lround(dy)));
  RubberShape->corner = {x, y};
  // The conversion drops the fraction, so an offset of 2.7 is kept as 2 here while the label gets
  // the full value.
  RulerMagnifyExtra = int32_t(RulerCalibrationOffset);
  const double length = Length(*RubberShape);
  DrawRubberLabel(RulerLabel(length, magnifying_, RulerCalibrationOffset, UserFormat()),
                  RubberShape->origin, RubberShape->corner);
  host_.SetStatus(0, DistanceReadout(RubberShape->Width(), RubberShape->Height(), UserFormat()));
}

void TTools2D::MagnificationAdjust(double step)
{
  if (!ToolDragging || !RubberShape || !magnifying_) return;
  // The offset adds up over calls and RulerUp does not clear it. RulerMove is called only to
  // refresh the label.
  RulerCalibrationOffset += step;
  RulerMove(RubberShape->corner.x, RubberShape->corner.y);
}

void TTools2D::RulerUp()
{
  if (!ToolDragging || !RubberShape) return;
  host_.ShowDisplayBitmap();
  // Must be read before the shape is deleted on the next line.
  RulerLength = Length(*RubberShape);
  RubberShape.reset();
  ToolDragging = false;
  host_.SetDisplayCursor(Selection.Cursor2D());
  const std::string readout = host_.Status(0);
  host_.SetDisplayHint("|" + readout);
  host_.PostToConsole(readout, 0);
  if (!magnifying_) return;
  TRadiograph* rad = host_.Patients().CurrentRadiograph;
  double magnification = 0;
  // The dialog gets the length in millimetres with at most two decimals. If it returns false the
  // radiograph keeps its magnification.
  if (rad && host_.AskMagnification(FormatFloat("0.##", RulerLength / DataUnitsPerMM, UserFormat()),
                                    magnification)) {
    rad->SetMagn(magnification);
    // The dataset's page shows the new magnification.
    host_.UpdateActions();
    host_.DrawDisplay();
  }
}

// The first left press creates arm one, which outlives its release; the next creates arm two.
// Right presses count only during a drag, when at least arm one exists, so the dereference below
// holds.
void TTools2D::ProtractorDown(TMouseButton button, double x, double y)
{
  if (button == mbRight) {
    if (!ToolDragging) return;
    ViewSettings.rulerSide = NextRulerSide(ViewSettings.rulerSide);
    TLine& arm = ProtractorArm2 ? *ProtractorArm2 : *ProtractorArm1;
    ProtractorMove(arm.corner.x, arm.corner.y);
    return;
  }
  if (button != mbLeft) return;
  auto arm = std::make_unique<TLine>();
  arm->origin = arm->corner = {x, y};
  arm->grInfo.penColor = ColorToARGB(ViewSettings.rulerColor);
  arm->grInfo.penDashStyle = DashStyleDash;
  arm->grInfo.penWidth = ArmPenWidth(host_.Zoom2D());
  ToolDragging = true;
  if (!ProtractorArm1) {
    ProtractorArm1 = std::move(arm);
  } else {
    ProtractorArm2 = std::move(arm);
    host_.SetDisplayCursor(-1);
  }
}

void TTools2D::ProtractorMove(double x, double y)
{
  if (!ToolDragging || !ProtractorArm1) return;
  TLine& arm = ProtractorArm2 ? *ProtractorArm2 : *ProtractorArm1;
  arm.corner = {x, y};
  // Worked out again at each move, because the zoom may have changed since the press.
  arm.grInfo.penWidth = ArmPenWidth(host_.Zoom2D());
  // One arm gives no angle yet, so it is drawn without a label or read-out.
  if (!ProtractorArm2) {
    const TShapeCanvas canvas = host_.BeginOverlay();
    if (canvas.graphics) ProtractorArm1->Draw(canvas);
    host_.ShowOverlay();
    return;
  }
  const double a = ProtractorAngle(ProtractorArm1->origin, ProtractorArm1->corner,
                                   ProtractorArm2->origin, ProtractorArm2->corner);
  DrawRubberLabel(ProtractorLabel(a, UserFormat()), ProtractorArm2->origin, {x, y});
  host_.SetStatus(0, ProtractorReadout(a, UserFormat()));
}

void TTools2D::ProtractorUp()
{
  if (!ToolDragging || !ProtractorArm1) return;
  // Only the second release ends the measurement. After the first, arm one must stay, as its
  // presence tells the next press to create arm two.
  if (ProtractorArm2) {
    FreeProtractorArms();
    host_.DrawDisplay();
    host_.PostToConsole(host_.Status(0), 0);
    host_.SetDisplayCursor(Selection.Cursor2D());
  } else {
    host_.DrawDisplay();
  }
  ToolDragging = false;
  host_.SetDisplayHint("|" + host_.Status(0));
}

// Both arms go together, so the next left press starts a new measurement with arm one.
void TTools2D::FreeProtractorArms()
{
  ProtractorArm1.reset();
  ProtractorArm2.reset();
}
