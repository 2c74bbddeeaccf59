// Navigation of the 3D view: zoom, pan and orbit steps, and the 3D mouse, which moves
// the view or, while the object widget is shown, the selected record as one undoable
// movement per burst of input.

#include "app/display3d/navigation.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/rotation_builders.h"
#include "platform/input/multiaxis_input.h"
#include "render/opengl_camera.h"

namespace {

// The comparison is exact, so even the smallest deflection counts as input.
bool IsZero(const vector3& v)
{
  return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// The sign is kept apart from the power, because an exponent of 2 would lose it and 2.5 of a
// negative number is not a number. Raw -175 with e 2 gives -0.25.
float Shape(int32_t raw, double e)
{
  const double v = raw / 350.0;
  return float((v > 0 ? 1 : v < 0 ? -1 : 0) * std::pow(std::abs(v), e));
}

// Shows the record's move without recording it: back to the held matrices, then the move.
void ShowMove(TQXPatient& patient, TRadChild& record, const TMatrix4d& move)
{
  // The move passed in covers the whole burst so far. Without going back first, each report would
  // add the earlier ones again.
  patient.ResetChildrenMatrices();
  patient.LoadChildrenTransformCoords(true);
  auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
  movement->theMatrix = move;
  movement->Redo(record);
}

// One wheel frame on in the direction against the step's sign, wrapped to 0..5.
void TurnWheel(int32_t& frame, double step)
{
  // Adding 6 keeps the left side of % from going negative: frame 0 with a positive step gives 5,
  // frame 5 with a negative one gives 0. A step of 0 would turn the wheel too, so callers test for
  // it first.
  frame = (frame - (step > 0 ? 1 : -1) + 6) % 6;
}

}  // namespace

void ShapeMultiaxisReport(const TMultiaxisReport& report, int32_t speed, vector3& transV,
                          vector3& rotV)
{
  // Settings below 0 act as 0 and those above 2 as 2. Larger exponents soften small deflections:
  // raw 175 gives 0.5, 0.25 or about 0.18.
  const double e = speed <= 0 ? 1.0 : speed == 1 ? 2.0 : 2.5;
  for (int k = 0; k < 3; ++k) {
    transV[k] = Shape(report.translation[k], e);
    rotV[k] = Shape(report.rotation[k], e);
  }
}

// The step is relative to the present zoom: delta 0.1 takes 200 to 220. At a limit the clamped
// value equals Zoom3D, so neither the caption nor the wheel changes.
void TView3D::ZoomIn3DMode(double delta)
{
  const float z = float(std::clamp(Zoom3D + delta * Zoom3D, 1.0, 5000.0));
  if (double(z) == Zoom3D) return;
  Zoom3D = z;
  links_.feedback.ZoomCaption(Format("%.2f×", {Zoom3DReference / Zoom3D}));
  if (delta != 0) {
    TurnWheel(WheelFrameZoom, -delta);
    links_.feedback.WheelFrame(TWheelImage::Zoom, WheelFrameZoom);
  }
}

void TView3D::PanIn3DMode(double dX, double dY, bool zoomAdjust)
{
  // With zoomAdjust the deltas are window pixels, scaled by the shorter side of the view: Zoom3D
  // 200 in an 800 by 600 view gives 400 / 600, about 0.67 per pixel. Otherwise they are already
  // scene lengths.
  const double a = zoomAdjust ? 2.0 * Zoom3D / std::min(ViewWidth(), ViewHeight()) : 1.0;
  camera_->Translate(float(-dX * a), float(dY * a), 0.0f);
  // A pan turns the wheels only while rotation is locked, and then with frames 6 to 11.
  // OrbitIn3DMode shows frames 0 to 5 of the same counters.
  if (!Rotation3DLocked) return;
  if (dX != 0) {
    TurnWheel(WheelFrameHorz, dX);
    links_.feedback.WheelFrame(TWheelImage::LeftRight, WheelFrameHorz + 6);
  }
  if (dY != 0) {
    TurnWheel(WheelFrameVert, dY);
    links_.feedback.WheelFrame(TWheelImage::UpDown, WheelFrameVert + 6);
  }
}

// With rotVector set the camera follows rotV alone, yet dX and dY still turn the wheels. The 3D
// mouse passes 0 for both and so leaves the wheels still.
void TView3D::OrbitIn3DMode(double dX, double dY, const vector3& rotV, bool rotVector)
{
  if (rotVector)
    camera_->OrbitVector(rotV);
  else
    camera_->Orbit(float(-dX), float(dY), std::min(ViewWidth(), ViewHeight()));
  if (dX != 0) {
    TurnWheel(WheelFrameHorz, dX);
    links_.feedback.WheelFrame(TWheelImage::LeftRight, WheelFrameHorz);
  }
  if (dY != 0) {
    TurnWheel(WheelFrameVert, dY);
    links_.feedback.WheelFrame(TWheelImage::UpDown, WheelFrameVert);
  }
}

void TView3D::Process3DMouseData(const vector3& transV, const vector3& rotV)
{
  if (!links_.reactions.Display3DMode()) return;
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  // A hidden or pinned record is not moved; the input then falls through to the view as if the
  // widget were hidden.
  if (WidgetVisible && patient && patient->Visible && record && record->visible() &&
      !record->IsLockPinned()) {
    // The first report of a burst takes the starting state, and MultiaxisObjectEnd clears the flag
    // again.
    if (!MultiaxisMoveActive) MultiaxisObjectBegin();
    MultiaxisObjectMove(transV, rotV);
    return;
  }
  bool moved = false;
  if (transV[1] != 0) {
    // The middle value zooms: 0.8 gives a delta of -0.1, which makes Zoom3D a tenth smaller.
    ZoomIn3DMode(-transV[1] / 8.0);
    moved = true;
  }
  if (transV[0] != 0 || transV[2] != 0) {
    PanIn3DMode(transV[0] / 0.01, transV[2] / 0.01, false);
    moved = true;
  }
  if (!Rotation3DLocked && !IsZero(rotV)) {
    OrbitIn3DMode(0, 0, vector3{-rotV[0] / 5, -rotV[1] / 5, rotV[2] / 5}, true);
    moved = true;
  }
  if (!moved) return;
  ViewMoving3D = 2;
  links_.reactions.DrawDisplay();
}

// Needs a current patient, which Process3DMouseData has tested. The matrices and coordinates held
// here are what each preview and the final movement start from.
void TView3D::MultiaxisObjectBegin()
{
  MultiaxisMoveActive = true;
  open_.CurrentPatient->HoldChildrenMatrices();
  open_.CurrentPatient->SaveChildrenTransformCoords(true);
  SavedPivotMatrix = GizmoMatrix;
  MultiaxisMoveMatrix = MatrixIdentity4x4D();
}

void TView3D::MultiaxisObjectMove(const vector3& transV, const vector3& rotV)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return;
  const TGLCameraPos& pos = camera_->cameraPos;
  vectord3 T{0, 0, 0};
  // The shift stays in the plane of the screen, so transV[1] has no effect on an object.
  if (!IsZero(transV))
    for (int k = 0; k < 3; ++k)
      T[k] = transV[0] / 0.01 * pos.side[k] - transV[2] / 0.01 * pos.up[k];
  TMatrix4d R = MatrixIdentity4x4D();
  // A zero rotation has to be skipped, since both points of the line would coincide and give no
  // axis.
  if (!IsZero(rotV)) {
    const vector3 r{rotV[0] / 5, rotV[1] / 5, rotV[2] / 5};
    // The turn goes through the current origin of the pivot or the record, so the centre travels
    // along during the burst.
    const TMatrix4d& source = ObjTransformMode == 1 ? GizmoMatrix : record->theMatrix;
    const vectord3 c{source[12], source[13], source[14]};
    // (r.x, -r.z, r.y) in the camera's axes, from the centre.
    TVector4f p1{float(c[0]), float(c[1]), float(c[2]), 1.0f}, p2{};
    for (int k = 0; k < 3; ++k)
      p2[k] = float(c[k] + r[0] * pos.side[k] - r[2] * pos.up[k] + r[1] * pos.eye[k]);
    p2[3] = 1.0f;
    // The length of r is the angle in radians, while its direction gives the axis: rotV (0, 0.5,
    // 0) turns by 0.1 about the eye direction.
    const double angle = std::sqrt(double(r[0]) * r[0] + double(r[1]) * r[1] + double(r[2]) * r[2]);
    R = MatrixRotationAboutLine4x4D(p1, p2, angle, false);
  }
  // The new turn and then the new shift follow all earlier ones. The shift comes last, so that the
  // turn still goes through the centre just read.
  MultiaxisMoveMatrix = MatrixMultiply4x4D(
      MatrixMultiply4x4D(MultiaxisMoveMatrix, R),
      MatrixTranslate4x4D(MatrixIdentity4x4D(), T[0], T[1], T[2], true));
  // Built from the saved pivot, because MultiaxisMoveMatrix already holds the whole burst.
  if (ObjTransformMode == 1 || ObjTransformMode == 2)
    GizmoMatrix = MatrixMultiply4x4D(SavedPivotMatrix, MultiaxisMoveMatrix);
  if (ObjTransformMode == 0 || ObjTransformMode == 2)
    ShowMove(*patient, *record, MultiaxisMoveMatrix);
  ViewMoving3D = 2;
  links_.reactions.DrawDisplay();
}

// Closes a burst by turning the preview into one undoable movement. In mode 1 only the flag is
// cleared, and the pivot stays where it was moved.
void TView3D::MultiaxisObjectEnd()
{
  MultiaxisMoveActive = false;
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record || (ObjTransformMode != 0 && ObjTransformMode != 2)) return;
  // The preview has already moved the record, so it must go back to the held state first, or the
  // movement would be applied twice.
  patient->ResetChildrenMatrices();
  patient->LoadChildrenTransformCoords(true);
  auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
  movement->theMatrix = MultiaxisMoveMatrix;
  DoTheMovement(open_, *movement, *record);
}
