/*
 * Turns mouse presses and moves on the 2D display into landmarks, curve points and curve edits.
 * Down and Move both ask WorkingCurve whether a curve is being worked on: if so, CurveDown starts
 * a handle drag or adds a point and MoveSnake carries the drag on; if not, MovePoint looks for an
 * image edge near the cursor and leaves the result in EdgeLockPoint. The drag state (ToolDragging,
 * MoveLastPt) lives in the shared TTools2D, while DigitizerMode says what the drag changes. Up
 * ends the drag.
 */
#include "app/display2d/tools/digitizer_tool.h"

#include <cmath>
#include <string>

#include "app/display2d/tools/tool_host.h"
#include "app/display2d/tools/tool_window_links.h"
#include "app/display2d/tools/tools_2d.h"
#include "app/settings/settings_values.h"
#include "app/state/open_patients.h"
#include "document/construct/point_constructions.h"
#include "document/construct/point_sets.h"
#include "document/elements/template_editor.h"
#include "document/measure/drawing.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"
#include "ui/digitize/digitize_form.h"
#include "ui/digitize/edge_search.h"

namespace {

constexpr int32_t DatasetHandles = 127, TemplateHandles = 67;

TFloatPoint Turned(double x, double y, double theta, TFloatPoint centre)
{
  RotatePoint2D(x, y, theta, centre);
  return {x, y};
}

// Takes the shape as a temporary, so a call can name the line style in place; the colour's top
// byte is dropped for the pen, and the width is one device pixel at the present zoom.
void DrawSegment(const TShapeCanvas& canvas, TMyShape&& shape, TFloatPoint a, TFloatPoint b,
                 uint32_t colour)
{
  shape.origin = a;
  shape.corner = b;
  shape.grInfo.penColor = colour;
  shape.grInfo.penWidth = float(canvas.logicalPerPixel);
  shape.pen.color = colour & 0xFFFFFFu;
  shape.Draw(canvas);
}

// The centre that rotation and scaling turn about, taken from the bounds of the curve's active
// points.
TFloatPoint BoxCentre(const TDigSnake& curve)
{
  std::vector<TXRPoint*> points(curve.activePoints.begin(), curve.activePoints.end());
  double x = 0, y = 0;
  BoundingMarkerPos2D(points, 4, x, y);
  return {x, y};
}

}  // namespace

TDigitizerTool::TDigitizerTool(TToolHost& host, TTools2D& tools, TDigitizerWindows& windows,
                               TStripSampler sampleImages)
    : host_(host), tools_(tools), windows_(windows), sampleImages_(std::move(sampleImages))
{}

// With a digitize window the window decides: there is a curve only in its curve mode, though flags
// is set either way. Without one, only a template can have a curve, and flags is left as it was
// when there is none.
TDigSnake* TDigitizerTool::WorkingCurve(TRadiograph& rad, TDigitizeForm* form, int32_t& flags)
{
  if (form) {
    flags = DatasetHandles;
    return form->DigMode() == xrDigSnake ? form->CurrentSnake() : nullptr;
  }
  TDigSnake* curve = dynamic_cast<TXRayType*>(&rad) ? rad.CurveCurrentlyActive() : nullptr;
  if (curve) flags = TemplateHandles;
  return curve;
}

void TDigitizerTool::Down(const TToolMouse& m)
{
  TRadiograph* rad = host_.Patients().CurrentRadiograph;
  if (!rad) return;
  // Alignment takes the click before anything else, so no landmark or curve point is placed while
  // it runs.
  if (rad->Aligning) {
    windows_.AlignmentPoint(*rad, m.x, m.y);
    host_.DrawDisplay();
    return;
  }
  auto* dataset = dynamic_cast<TXRay*>(rad);
  TDigitizeForm* form = dataset ? windows_.DigitizeWindow(*rad) : nullptr;
  // A dataset is digitized only through its window; without one the click is ignored.
  if (dataset && !form) return;
  int32_t flags = 0;
  if (TDigSnake* curve = WorkingCurve(*rad, form, flags)) {
    if (!CurveDown(*rad, *curve, flags, form, m)) return;
  } else if (dataset) {
    // Holding Ctrl places the landmark exactly under the mouse in spite of the lock.
    if (GeneralSettings.autoEdgeLock == 2 && !m.shift.ctrl) {
      // The lock of the click's own position: a click needs no move before it.
      MovePoint(form, m, false);
      dataset->DigitizePoint(EdgeLockPoint.x, EdgeLockPoint.y, 0, nullptr, false);
    } else {
      dataset->DigitizePoint(m.x, m.y, 0, nullptr, false);
    }
  } else if (auto* type = dynamic_cast<TXRayType*>(rad)) {
    type->DigitizePoint(m.x, m.y, 0, nullptr);
  }
  host_.DrawDisplay();
}

// Returns false when a handle drag has begun, in which case Down does not redraw; the moves that
// follow do. True means the click is finished, even on a handle whose action is not known here.
bool TDigitizerTool::CurveDown(TRadiograph& rad, TDigSnake& curve, int32_t flags,
                               TDigitizeForm* form, const TToolMouse& m)
{
  TShapeCanvas canvas = host_.DisplayCanvas();
  if (const std::unique_ptr<TMarkerExtended> handle = curve.AboveMarker(m.x, m.y, &canvas, flags)) {
    const std::string& action = handle->Action();
    const std::string pointAction = "TranslatePoint ";
    int32_t mode = -1;
    // The number after the prefix is the point's index, moved up by 3 to clear the three
    // whole-curve modes: "TranslatePoint 4" gives mode 7, which MoveSnake turns back into point 4.
    if (action.rfind(pointAction, 0) == 0)
      mode = std::stoi(action.substr(pointAction.size())) + 3;
    else if (action == "Translate")
      mode = 0;
    else if (action == "Rotate")
      mode = 1;
    else if (action == "Scale")
      mode = 2;
    if (mode >= 0) {
      DigitizerMode = mode;
      // On a template each drag is one step of the curves window's Undo.
      if (auto* type = dynamic_cast<TXRayType*>(&rad); type && !form && type->theLastActiveDlg)
        type->theLastActiveDlg->SaveToUndo();
      tools_.BeginCurveHandleDrag(rad);
      // MoveSnake measures its first step from here.
      tools_.MoveLastPt = {m.x, m.y};
      return false;
    }
    if (form && action == "NextPoint") form->NextButClick();
    if (form && action == "PreviousPoint") form->PreviousButClick();
    return true;
  }
  if (form) {
    // A dataset's curve is edited between TransferTo and TransferFrom, as in MoveSnake; a
    // template's points are edited directly.
    rad.TransferTo();
    int32_t idx = -1;
    vectord3 closest{};
    // Shift puts the new point in at the place on the curve nearest the click. When no such place
    // is found, or without Shift, AddPoint gets -1 for the index.
    if (m.shift.shift && !curve.ClosestToCurvePt(m.x, m.y, 0, closest, idx)) idx = -1;
    curve.AddPoint(m.x, m.y, 0, m.shift.shift ? idx : -1);
    curve.isDirty = true;
    rad.TransferFrom();
    form->CBPointsChange();
  } else if (auto* type = dynamic_cast<TXRayType*>(&rad)) {
    type->DigitizePoint(m.x, m.y, 0, nullptr);
  }
  return true;
}

void TDigitizerTool::Up(const TToolMouse&)
{
  host_.SetDisplayCursor(crDigitizer);
  tools_.EndCurveHandleDrag();
  tools_.ToolDragging = false;
}

void TDigitizerTool::Move(const TToolMouse& m)
{
  TRadiograph* rad = host_.Patients().CurrentRadiograph;
  if (!rad || rad->Aligning) return;
  auto* dataset = dynamic_cast<TXRay*>(rad);
  TDigitizeForm* form = dataset ? windows_.DigitizeWindow(*rad) : nullptr;
  if (dataset && !form) return;
  int32_t flags = 0;
  TDigSnake* curve = WorkingCurve(*rad, form, flags);
  if (curve)
    MoveSnake(*rad, *curve, flags, dataset != nullptr, m);
  else if (!dataset)
    EdgeLockPoint = {m.x, m.y};
  else
    MovePoint(form, m, true);
}

void TDigitizerTool::MoveSnake(TRadiograph& rad, TDigSnake& curve, int32_t flags, bool dataset,
                               const TToolMouse& m)
{
  if (!tools_.ToolDragging) {
    TShapeCanvas canvas = host_.DisplayCanvas();
    // With no drag under way the move changes only the cursor, which shows the handle a press
    // would take.
    const std::unique_ptr<TMarkerExtended> handle = curve.AboveMarker(m.x, m.y, &canvas, flags);
    host_.SetDisplayCursor(handle ? handle->Cursor() : crDigitizer);
    return;
  }
  const TFloatPoint last = tools_.MoveLastPt;
  const double dx = m.x - last.x, dy = m.y - last.y;
  // Each move applies only the step since the one before, so the last position must be renewed
  // every time or the steps would be counted twice.
  tools_.MoveLastPt = {m.x, m.y};
  if (dataset) rad.TransferTo();
  if (DigitizerMode >= 3) {
    const size_t n = size_t(DigitizerMode - 3);
    // The index comes from the handle pressed earlier, so it is checked against the points the
    // curve has now.
    if (n < curve.activePoints.size()) {
      TXROwnedPoint* p = curve.activePoints[n];
      p->SetX(p->GetX() + dx);
      p->SetY(p->GetY() + dy);
    }
  } else if (DigitizerMode == 0) {
    curve.Translate(dx, dy);
  } else {
    const TFloatPoint c = BoxCentre(curve);
    if (DigitizerMode == 1) {
      // The turn is the angle at the box centre between the previous and the present mouse
      // position.
      TXRPoint previous, current, centre;
      previous.SetXY(last.x, last.y);
      current.SetXY(m.x, m.y);
      centre.SetXY(c.x, c.y);
      curve.Rotate(c.x, c.y, AngleBetweenLines2D(&previous, &centre, &current, &centre));
    } else {
      // The exponential makes steps multiply evenly: 50 units to the right enlarge by exp(0.1),
      // about 1.105, and 50 back to the left undo it exactly. The factor can never reach zero or
      // turn negative.
      curve.Scale(c.x, c.y, std::exp((m.x - last.x) / 500.0));
    }
  }
  if (dataset) {
    curve.isDirty = true;
    rad.TransferFrom();
  } else {
    rad.SetDirty(true, d_ChangedSnake, curve.name);
  }
  // Points and variables derived from the curve are reset before the markers and bounds are worked
  // out anew, so that these follow the new shape.
  if (rad.xRType) {
    rad.xRType->ResetDerPoints();
    rad.xRType->ResetVariables();
  }
  rad.UpdateMarkers();
  rad.CalculateBoundingCoords();
  host_.DrawDisplay();
}

void TDigitizerTool::MovePoint(TDigitizeForm* form, const TToolMouse& m, bool drawCursor)
{
  const double x = m.x, y = m.y;
  // The plain mouse position is the answer until a search replaces it, so a zero search extent
  // places the landmark where the mouse is.
  EdgeLockPoint = {x, y};
  if (!form) return;
  constexpr int32_t N = EdgeLockSamples;
  const double e = form->PointEdgeExtent();
  const double theta = form->PointEdgeAngle(x, y);
  // The search line reaches e to both sides of the cursor, so one of its N samples is 2e / N data
  // units long.
  const double s = 2 * e / N;
  TEdgeLock lock;
  if (e > 0) {
    TEdgeSearchSettings settings;
    settings.transition = form->PointTransition();
    settings.lockBias = form->PointLockBias();
    settings.searchMode = EdgeSearchMode;
    // The other lock modes still run the search for the profile and the guide lines, but do not
    // ask for the position to be locked; a point that only gives an orientation is never locked.
    settings.lock = GeneralSettings.autoEdgeLock == 2 && !form->PointOrientOnly();
    const TLineEdge edge = SearchEdgeAlongLine(sampleImages_, x, y, e, theta, settings);
    lock = edge.lock;
    EdgeLockPoint = {edge.x, edge.y};
    form->SetIntensity(ProfileOfKind(edge.profile, form->BrightEdge), lock.peak1, lock.peak2,
                       lock.peakCenter);
  }
  // A click stops here: it needs EdgeLockPoint, not the cursor drawing.
  if (!drawCursor) return;
  const TShapeCanvas canvas = host_.BeginOverlay();
  if (e != 0 && GeneralSettings.autoEdgeLock != 0 && canvas.graphics) {
    const TFloatPoint c{x, y};
    const auto at = [&](double px, double py) { return Turned(px, py, theta, c); };
    DrawSegment(canvas, TDotLine(), at(x - e, y), at(x + e, y), 0xFF008000u);
    // Peaks are counted in samples from the cursor: with e at 40, a peakCenter of N / 4 lies 20
    // data units along the line.
    const double lx = x + lock.peakCenter * s;
    DrawSegment(canvas, TLine(), at(lx, y - e / 2), at(lx, y + e / 2), 0xFFFF0000u);
    if (EdgeSearchMode >= 2) {
      const double x1 = x + lock.peak1 * s, x2 = x + lock.peak2 * s;
      DrawSegment(canvas, TLine(), at(x1, y + e / 3), at(x1, y - e / 3), 0xFF008000u);
      DrawSegment(canvas, TLine(), at(x2, y + e / 3), at(x2, y - e / 3), 0xFF008000u);
    }
  }
  if (GeneralSettings.showHintGraphic && canvas.graphics) DrawHintGraphic(*form, canvas, x, y);
  host_.ShowOverlay();
}

void TDigitizerTool::DrawHintGraphic(TDigitizeForm& form, const TShapeCanvas& canvas, double x,
                                     double y)
{
  TDigPoint* point = form.CurrentPoint();
  auto* hint = point ? dynamic_cast<TXRGraphic*>(point->hintGraphic) : nullptr;
  if (!hint) return;
  // The guide as it would lie with the landmark under the mouse; the landmark and the
  // drawing's option are put back afterwards.
  const double sx = point->StoredX(), sy = point->StoredY(), sz = point->StoredZ();
  const bool valid = point->GetValid();
  const int32_t option = hint->drawOption;
  // The landmark now stands elsewhere, so derived points are reset before the hint is drawn, and
  // once more after the landmark is back, or they would keep the trial position.
  point->SetXYZ(x, y, 0);
  hint->drawOption = 0;
  TXRayType* type = form.theXRay().xRType;
  type->ResetDerPoints();
  // Draw takes a canvas it may change, so it gets a copy.
  TShapeCanvas target = canvas;
  hint->Draw(&target, nullptr, -1, MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1});
  hint->drawOption = option;
  point->SetXYZ(sx, sy, sz);
  // Validity is put back after the coordinates, so that nothing SetXYZ does to it remains.
  point->SetValid(valid);
  type->ResetDerPoints();
}
