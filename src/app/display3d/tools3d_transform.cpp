// The Translate and Rotate tools on the 3D view. A right drag on empty space, or a drag
// on the on-screen Translate or Rotate button, moves the current dataset's selection: in
// the camera plane, or turned about the rotation axis (from the rotation centre through
// its axis point) by a degree per pixel of horizontal travel. With the Digitizer the
// buttons move only the curve being digitized, turned about its own centre in the screen
// plane. A drag on a landmark's, a curve point's or an area's marker moves only that item; a
// translated item lands on the surface under the mouse (in the screen plane with Ctrl, or off the
// surfaces). Every step starts again from the coordinates of the press, so the steps never
// add up rounding, and the release records the whole drag as one movement (and matches
// an interactive warp again, as every step does, recording that match as a step of its own).

#include <cmath>

#include "app/commands/warp_commands.h"
#include "app/commands/tracing/object_placement.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/display3d/overlay_buttons.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/area_protocol.h"
#include "document/elements/movement.h"
#include "document/elements/xray_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_settings.h"

namespace {

// Landmark (10000 + i), curve point (20000 + i) and area (30000 + i) markers of the
// current dataset.
bool ItemHandle(int32_t code)
{
  return code >= 10000 && code < 40000;
}

bool CurvePointHandle(int32_t code)
{
  return code >= 20000 && code < 30000;
}

// The curve of a curve-point handle and the point's index among its active points; null
// for other codes and for an index past the template's curves.
TDigSnake* HandleCurve(TRadiograph& rad, int32_t code, size_t& point)
{
  if (!rad.xRType || !CurvePointHandle(code)) return nullptr;
  int32_t idx = code - 20000;
  TDigSnake* curve = rad.xRType->GetSnakePointFromIdx(idx);
  if (!curve || size_t(idx) >= curve->activePoints.size()) return nullptr;
  point = size_t(idx);
  return curve;
}

TXRayElement* HandleItem(TRadiograph& rad, int32_t code)
{
  if (!rad.xRType) return nullptr;
  if (CurvePointHandle(code)) {
    size_t point = 0;
    TDigSnake* curve = HandleCurve(rad, code, point);
    return curve ? curve->activePoints[point] : nullptr;
  }
  const TElementOwnList& list = code < 20000 ? rad.xRType->DigPoints : rad.xRType->Areas;
  const size_t i = size_t(code < 20000 ? code - 10000 : code - 30000);
  return i < list.size() ? list[i].get() : nullptr;
}

// The item's place: a landmark's point, or the mean of an area's valid points.
bool ItemPosition(TXRayElement& item, vectord3& p)
{
  if (auto* point = dynamic_cast<TXRPoint*>(&item)) {
    p = {point->GetX(), point->GetY(), point->GetZ()};
    return true;
  }
  auto* area = dynamic_cast<TArea*>(&item);
  return area && area->AverageOfPoints(p[0], p[1], p[2]);
}

vector3 Single(const vectord3& v)
{
  return {float(v[0]), float(v[1]), float(v[2])};
}

vectord3 Double(const vector3& v)
{
  return {v[0], v[1], v[2]};
}

// The displacement kept to the chosen axis (0 free, 1 x, 2 y, 3 z).
vectord3 Constrained(const vectord3& d, int32_t mode)
{
  if (mode < 1 || mode > 3) return d;
  vectord3 kept{0, 0, 0};
  kept[mode - 1] = d[mode - 1];
  return kept;
}

bool OnScreenButton(int32_t code)
{
  return code >= OverlayTranslateCode && code <= OverlayScaleCode;
}

}  // namespace

std::unique_ptr<TMovement> TView3D::RotationMovement(TRadiograph& rad, double degrees)
{
  TRotationSpec spec{.centre = Double(RotationCentre3D),
                     .axis = Double(RotationAxisPt3D),
                     .theta = degrees * M_PI / 180.0,
                     .axisIsDirection = false};
  // A curve turned by the Rotate button turns about its own centre in the screen plane.
  vectord3 centre{};
  if (buttonCurve_ && CurveCentre(*buttonCurve_, centre)) {
    const vector3& eye = camera_->cameraPos.eye;
    spec.centre = centre;
    spec.axis = {eye[0], eye[1], eye[2]};
    spec.axisIsDirection = true;
  }
  return TMovement::BuildRotation(mRot, &rad.currentArea, spec);
}

TRadiograph* TView3D::MovedDataset()
{
  TRadiograph* rad = open_.CurrentRadiograph;
  return rad && moveStart_->owner == rad ? rad : nullptr;
}

void TView3D::BeginSelectionMove(int32_t x, int32_t y)
{
  moveStart_->Clear();
  savedSelection_.reset();
  TRadiograph* rad = open_.CurrentRadiograph;
  if (!rad) return;
  translatePressWindow_ = {double(x), double(y)};
  buttonCurve_ = nullptr;
  if (OnScreenButton(PickedObj3D)) buttonCurve_ = ActiveCurve();
  if (buttonCurve_) {
    rad->TransferTo();
    savedSelection_ = rad->currentArea;
    rad->currentArea = {buttonCurve_};
  } else if (ItemHandle(PickedObj3D)) {
    rad->TransferTo();
    TXRayElement* item = HandleItem(*rad, PickedObj3D);
    vectord3 p0{};
    if (!item || !ItemPosition(*item, p0)) return;
    savedSelection_ = rad->currentArea;
    rad->currentArea = {item};
    DownPoint3D = LastPoint3D = Single(p0);
  }
  if (rad->currentArea.empty()) return;
  BuildRevertList(*rad, *moveStart_);
  rad->DirtyEnabled = false;
}

void TView3D::EndSelectionMove(TRadiograph& rad, TMovement& movement, bool moveWindowPoints)
{
  moveStart_->Clear();
  rad.DirtyEnabled = true;
  DoTheMovement(open_, movement, rad);
  if (moveWindowPoints && rad.Digitizing)
    links_.reactions.DigitizeWindowMoved(rad, movement.theMatrix);
  if (savedSelection_) rad.currentArea = *savedSelection_;
  savedSelection_.reset();
  // A moved curve, whole or by one of its points, holds digitized data again and the
  // dataset takes it back from the template.
  size_t point = 0;
  TDigSnake* curve = buttonCurve_ ? buttonCurve_ : HandleCurve(rad, PickedObj3D, point);
  if (curve) {
    curve->isDirty = true;
    rad.TransferFrom();
  }
  buttonCurve_ = nullptr;
  rad.UpdateMarkers();
}

vectord3 TView3D::TranslationOfDrag(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  const vectord3 screen =
      CameraPlaneDisplacement(x - translatePressWindow_[0], y - translatePressWindow_[1]);
  if (!ItemHandle(PickedObj3D) || keys.testFlag(Qt::ControlModifier)) return screen;
  // The item lands on the surface under the mouse; off the surfaces it stays in the
  // screen plane through its place at the press.
  if (!RequestSurfacePoint(x, y, SurfacePickRotationPoint)) return screen;
  const vectord3 p0 = Double(DownPoint3D);
  return {SurfacePoint3D[0] - p0[0], SurfacePoint3D[1] - p0[1], SurfacePoint3D[2] - p0[2]};
}

void TView3D::Translate3DDown(int32_t x, int32_t y)
{
  BeginSelectionMove(x, y);
}

void TView3D::Translate3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  const int32_t mode = links_.tools.TranslateAxisMode();
  const vectord3 d = Constrained(TranslationOfDrag(keys, x, y), mode);
  ResetFromRevertList(*rad, *moveStart_);
  auto m = TMovement::BuildTranslation(mTrans, &rad->currentArea, d[0], d[1], d[2]);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  LiveWarpMatch();
  if (ItemHandle(PickedObj3D))
    LastPoint3D = Single({DownPoint3D[0] + d[0], DownPoint3D[1] + d[1], DownPoint3D[2] + d[2]});
  const double f = LengthUnitFactor;
  links_.feedback.StatusText(
      Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
             {d[0] / f, d[1] / f, d[2] / f, std::hypot(d[0], d[1], d[2]) / f}));
  rad->UpdateMarkers();
}

void TView3D::Translate3DUp(int32_t x, int32_t y)
{
  MouseDown3D = false;
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  const int32_t mode = links_.tools.TranslateAxisMode();
  const vectord3 d = Constrained(
      ItemHandle(PickedObj3D)
          ? vectord3{LastPoint3D[0] - DownPoint3D[0], LastPoint3D[1] - DownPoint3D[1],
                     LastPoint3D[2] - DownPoint3D[2]}
          : CameraPlaneDisplacement(x - translatePressWindow_[0], y - translatePressWindow_[1]),
      mode);
  ResetFromRevertList(*rad, *moveStart_);
  auto m = TMovement::BuildTranslation(mTrans, &rad->currentArea, d[0], d[1], d[2]);
  EndSelectionMove(*rad, *m, true);
  LiveWarpMatchRecorded(*rad);
  rad->UpdateMarkers();
}

void TView3D::Rotate3DDown(int32_t x, int32_t y)
{
  BeginSelectionMove(x, y);
}

void TView3D::Rotate3DMove(int32_t x, int32_t)
{
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  const double degrees = x - translatePressWindow_[0];
  ResetFromRevertList(*rad, *moveStart_);
  auto m = RotationMovement(*rad, degrees);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  LiveWarpMatch();
  links_.feedback.StatusText(" angle: " + FormatFloat("0.##", degrees) + "°");
  rad->UpdateMarkers();
}

void TView3D::Rotate3DUp(int32_t x, int32_t)
{
  MouseDown3D = false;
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  ResetFromRevertList(*rad, *moveStart_);
  auto m = RotationMovement(*rad, x - translatePressWindow_[0]);
  EndSelectionMove(*rad, *m, true);
  LiveWarpMatchRecorded(*rad);
  rad->UpdateMarkers();
}
