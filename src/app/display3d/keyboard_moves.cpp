// Arrow-key steps on the 3D page: the active handle of the object widget moves the
// selected record, the pivot or both by one step, each step its own undoable movement.

#include <cmath>

#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/object_move_math.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "render/opengl_camera.h"

using namespace object_move;

// Returns with key untouched when no handle it serves is active or the key is no arrow. After a
// step it sets key to 0, once the view is redrawn, so the caller can tell a used key from an
// ignored one.
void TView3D::KeyboardMove(int& key, Qt::KeyboardModifiers shift)
{
  if (!((PickedObj3D >= 1 && PickedObj3D <= 16) || (PickedObj3D >= 40 && PickedObj3D <= 65)))
    return;
  double dx = 0, dy = 0, dtheta = 0;
  switch (key) {
    case Qt::Key_Left: dx = -10, dtheta = -1; break;
    case Qt::Key_Up: dy = -10, dtheta = -1; break;
    case Qt::Key_Right: dx = 10, dtheta = 1; break;
    case Qt::Key_Down: dy = 10, dtheta = 1; break;
    default: return;
  }
  // Ctrl is tested first and so wins when Shift is held too. Right alone gives dx 10 and 1 degree,
  // with Ctrl 1 and 0.1 degree, with Shift 100 and 10 degrees.
  const double f = shift.testFlag(Qt::ControlModifier) ? 0.1
                   : shift.testFlag(Qt::ShiftModifier) ? 10.0
                                                       : 1.0;
  Child3DMoveKeyboard(dx * f, dy * f, dtheta * f);
  links_.reactions.DrawDisplay();
  key = 0;
}

// Turns the step into one scene matrix chosen by PickedObj3D, then applies that same matrix to the
// pivot, the record or both. dtheta comes in degrees and is used in radians. Without a selected
// record nothing changes, not even the pivot.
void TView3D::Child3DMoveKeyboard(double dx, double dy, double dtheta)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return;
  SavedPivotMatrix = GizmoMatrix;
  const float fdx = float(dx), fdy = float(dy), a = float(dtheta * kDegrees);
  const TGLCameraPos& pos = camera_->cameraPos;
  const vector3 s = Add(Scaled(pos.side, fdx), Scaled(pos.up, fdy));
  // Taken before GizmoMatrix changes below, so the axes and centres describe the state before this
  // step.
  const THandleFrame frame = HandleFrameOf(*record, GizmoMatrix);
  const vector3& o = frame.pivotOrigin;
  const std::array<vector3, 3>& P = frame.pivotEnds;
  const std::array<vector3, 3>& A = frame.pivotAxes;
  const std::array<vector3, 3>& O = frame.recordAxes;
  const vector3 &c = frame.clipCentre, &cL = frame.clipCentreLocal;
  const TMatrix4d& M0 = record->theMatrix;
  // The window point (dx, dy) at depth 0 taken into the scene.
  auto screenPoint = [&] {
    double x = dx, y = dy, z = 0;
    UnProjectCoords(x, y, z, false);
    return vector3{float(x), float(y), float(z)};
  };
  // Keeps the part of s that lies in the plane of u and v and drops the rest. Both must be unit
  // vectors, or the dot products would scale the move: s (10, 0, 0) on u (0.6, 0.8, 0) gives 6,
  // hence (3.6, 4.8, 0).
  auto planeMove = [&](const vector3& u, const vector3& v) {
    return Translation(Add(Scaled(u, Dot(s, u)), Scaled(v, Dot(s, v))));
  };
  const int32_t state = PickedObj3D;
  TMatrix4d M = MatrixIdentity4x4D();
  if (state >= 1 && state <= 3) {
    // Only dx counts along a single axis, so Up and Down give a zero translation here.
    M = Translation(Scaled(A[state - 1], fdx));
  } else if (state >= 4 && state <= 6) {
    // The two axes of the plane: 4 gives 0 and 1, 5 gives 0 and 2, 6 gives 1 and 2.
    const int u = state == 6 ? 1 : 0, v = state == 4 ? 1 : 2;
    M = Translation(Add(Scaled(A[u], fdx), Scaled(A[v], fdy)));
  } else if (state == 7) {
    M = Translation(s);
  } else if (state >= 8 && state <= 10) {
    M = RotationThrough(o, P[state - 8], a);
  } else if (state == 11) {
    // The axis is perpendicular both to the line from the pivot to the window point and to the
    // step.
    M = RotationAbout(o, Normalise(Cross(Sub(screenPoint(), o), s)), a);
  } else if (state == 12) {
    M = RotationAbout(o, pos.eye, a);
  } else if (state == 13) {
    M = RotationAbout(c, Cross(pos.up, pos.eye), a);
  } else if (state == 14) {
    M = RotationAbout(c, pos.up, a);
  } else if (state == 15) {
    M = RotationAbout(c, pos.eye, a);
  } else if (state == 16 || (state >= 40 && state <= 47)) {
    M = RotationAbout(c, Normalise(Cross(Sub(screenPoint(), c), s)), a);
  } else if (state >= 48 && state <= 59) {
    // 48 to 55 alternate between x for even and y for odd numbers, 56 to 59 keep z: 50 turns about
    // x, 53 about y, 57 about z. The axis is laid through the clip centre in the record's own
    // coordinates and both points go through M0, so it follows the record's orientation.
    vector3 axis{0, 0, 1};
    if (state <= 55) axis = state % 2 == 0 ? vector3{1, 0, 0} : vector3{0, 1, 0};
    M = RotationThrough(Project(cL, M0), Project(Add(cL, axis), M0), a);
  } else if (state == 60 || state == 62) {
    M = planeMove(O[0], O[2]);
  } else if (state == 61 || state == 63) {
    M = planeMove(O[1], O[2]);
  } else if (state == 64 || state == 65) {
    M = planeMove(O[0], O[1]);
  }
  MultiaxisMoveMatrix = M;
  ReorthonormalizeRotationBlock(MultiaxisMoveMatrix);
  // ObjTransformMode matters for handles 1 to 16 alone: 0 moves the record, 1 the pivot, 2 both.
  // The handles from 40 up move the record in whatever mode and leave the pivot where it is.
  const bool handle = state >= 1 && state <= 16;
  if (handle && (ObjTransformMode == 1 || ObjTransformMode == 2))
    GizmoMatrix = MatrixMultiply4x4D(GizmoMatrix, MultiaxisMoveMatrix);
  if (!handle || ObjTransformMode == 0 || ObjTransformMode == 2) {
    auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
    movement->theMatrix = MultiaxisMoveMatrix;
    DoTheMovement(open_, *movement, *record);
    // The status line shows this step's matrix, not the record's total placement. A pivot-only
    // step records no movement and leaves the text as it was.
    const TMatrixComponents parts = MatrixDecompose4x4D(MultiaxisMoveMatrix);
    const double r = 180.0 / M_PI;
    links_.feedback.StatusText(
        Format("Rx: %.2f Ry: %.2f Rz: %.2f (°) dx: %.2f dy: %.2f dz: %.2f (mm)",
               {parts.angles[0] * r, parts.angles[1] * r, parts.angles[2] * r,
                parts.translation[0] / LengthUnitFactor, parts.translation[1] / LengthUnitFactor,
                parts.translation[2] / LengthUnitFactor}));
  }
}
