// Drags on the handles of the selected record in the 3D view: the pivot's manipulators
// and the object's widget box move the record (or the pivot) live from its held matrices,
// and the release records the whole drag as one movement; the clip box's faces move its
// clipping planes.

#include <algorithm>
#include <cmath>

#include "app/commands/object_reload.h"
#include "app/commands/tracing/object_placement.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/display3d/object_move_math.h"
#include "app/display3d/paint_box.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/text/format_settings.h"
#include "image/record/raw_image.h"
#include "math/geometry/matrix_decompose.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/pointcloud/point_cloud.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/opengl_camera.h"
#include "volume/record/raw_volume.h"

using namespace object_move;

namespace {

// The record placed by its initial coordinates and then the movement, unrecorded.
void ShowObjectMove(TQXPatient& patient, TRadChild& record, const TMatrix4d& move)
{
  // Every call starts again from the initial coordinates, because move holds the whole drag so
  // far. Applied to the pose of the previous call, the earlier steps would count twice.
  patient.ResetChildrenMatrices();
  patient.LoadChildrenTransformCoords(true);
  auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
  movement->theMatrix = move;
  movement->Redo(record);
}

// The signed angle (radians) from a to b around c, window pixels.
double SweptAngle(const vector3& c, const vector3& a, const vector3& b)
{
  const double a0 = std::atan2(double(a[1]) - c[1], double(a[0]) - c[0]);
  const double a1 = std::atan2(double(b[1]) - c[1], double(b[0]) - c[0]);
  double d = a1 - a0;
  // The difference is brought back within half a turn, so crossing the left side of the centre
  // gives no jump: from 170° to -170° the raw -340° becomes 20°.
  if (d > M_PI) d -= 2 * M_PI;
  if (d < -M_PI) d += 2 * M_PI;
  return d;
}

}  // namespace

// The shorter side of the view spans twice Zoom3D. With Zoom3D 100 in an 800 by 600 view, a pixel
// is 200 / 600, about 0.333 units. The lower limit of 1 prevents a division by zero in a view
// without size.
double TView3D::WorldPerPixel() const
{
  return 2.0 * Zoom3D / std::max(1, std::min(ViewWidth(), ViewHeight()));
}

vectord3 TView3D::CameraPlaneDisplacement(double dx, double dy) const
{
  const double s = WorldPerPixel();
  const TGLCameraPos& pos = camera_->cameraPos;
  vectord3 d{};
  // Window y grows downwards while the up vector points up, hence the minus sign.
  for (int k = 0; k < 3; ++k) d[k] = dx * s * pos.side[k] - dy * s * pos.up[k];
  return d;
}

// Each mouse event makes a small world-space step T from the picked handle and appends it to
// ObjectDragMatrix. The record and the pivot are then shown from their state at the press with
// that whole matrix.
void TView3D::Child3DMove(Qt::KeyboardModifiers keys, int32_t x, int32_t y)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return;
  // The pivot returns to its pose at the press before the handle frame is read, as the accumulated
  // drag is applied to it again further down.
  GizmoMatrix = GizmoMatrixAtDown;
  const int32_t code = PickedObj3D;
  const float dX = float(x) - LastPoint3D[0], dY = float(y) - LastPoint3D[1];
  const float s = float(WorldPerPixel());
  const float dXw = dX * s, dYw = -dY * s;
  const TGLCameraPos& pos = camera_->cameraPos;
  const vector3 m = Add(Scaled(pos.side, dXw), Scaled(pos.up, dYw));
  const float degree = float(kDegrees) / (keys.testFlag(Qt::ControlModifier) ? 10.0f : 1.0f);
  const THandleFrame frame = HandleFrameOf(*record, GizmoMatrix);
  const vector3& o = frame.pivotOrigin;
  const std::array<vector3, 3>& P = frame.pivotEnds;
  const std::array<vector3, 3>& A = frame.pivotAxes;
  const std::array<vector3, 3>& O = frame.recordAxes;
  const vector3 &c = frame.clipCentre, &cL = frame.clipCentreLocal;
  // This is a reference to the live matrix, so it must be used before ShowObjectMove changes the
  // record.
  const TMatrix4d& M0 = record->theMatrix;
  // Free rotation about a centre: the axis across the mouse point and its motion.
  auto freeRotation = [&](const vector3& centre) {
    double px = x, py = y, pz = 0;
    UnProjectCoords(px, py, pz, false);
    const vector3 p{float(px), float(py), float(pz)};
    // The angle grows with the length of the mouse step: 3 pixels across and 4 down turn by 5
    // times degree.
    const float angle = std::sqrt(dX * dX + dY * dY) * degree;
    return RotationAbout(centre, Normalise(Cross(Sub(p, centre), m)), angle);
  };
  auto planeMove = [&](const vector3& u, const vector3& v) {
    // Only the parts of the motion along the two axes are kept, so the record stays in their
    // plane.
    return Translation(Add(Scaled(u, Dot(m, u)), Scaled(v, Dot(m, v))));
  };
  TMatrix4d T = MatrixIdentity4x4D();
  if (code >= 1 && code <= 3) {
    // Only horizontal mouse motion counts here; a purely vertical drag leaves the record in place.
    T = Translation(Scaled(A[code - 1], dXw));
  } else if (code >= 4 && code <= 6) {
    // Code 4 moves along axes 0 and 1, code 5 along 0 and 2, code 6 along 1 and 2.
    const int u = code == 6 ? 1 : 0, v = code == 4 ? 1 : 2;
    T = Translation(Add(Scaled(A[u], dXw), Scaled(A[v], dYw)));
  } else if (code == 7) {
    T = Translation(m);
  } else if (code >= 8 && code <= 10) {
    T = RotationThrough(o, P[code - 8], dX * degree);
  } else if (code == 11) {
    T = freeRotation(o);
  } else if (code == 12) {
    T = RotationAbout(o, pos.eye, dX * degree);
  } else if (code == 13) {
    T = RotationAbout(c, Cross(pos.up, pos.eye), dY * degree);
  } else if (code == 14) {
    T = RotationAbout(c, pos.up, dX * degree);
  } else if (code == 15) {
    // The angle swept around the centre of the rotation manipulator's square at the bottom
    // middle, in window pixels as the mouse gives them (y downwards); a sweep
    // counter-clockwise on the screen is negative there, and the record turns with it.
    const int32_t w = ViewWidth(), h = ViewHeight();
    const vector3 centre{float(w) / 2.0f, float(h - std::nearbyint(std::min(w, h) / 8.0)), 0};
    const vector3 from{LastPoint3D[0], LastPoint3D[1], 0};
    const vector3 to{float(x), float(y), 0};
    T = RotationAbout(c, pos.eye, -float(SweptAngle(centre, from, to)));
  } else if (code == 16 || (code >= 40 && code <= 47)) {
    // A corner turns the record whatever the keys: a scale would not survive the
    // orthonormalisation below.
    T = freeRotation(c);
  } else if (code >= 48 && code <= 59) {
    // Codes 48 to 55 turn about x when even and y when odd; 56 to 59 keep z.
    vector3 axis{0, 0, 1};
    if (code <= 55) axis = code % 2 == 0 ? vector3{1, 0, 0} : vector3{0, 1, 0};
    // The axis is laid through the clip centre in the record's own coordinates and both its points
    // are projected, so it follows the record as it turns.
    T = RotationThrough(Project(cL, M0), Project(Add(cL, axis), M0), dX * degree);
  } else if (code == 60 || code == 62) {
    T = planeMove(O[0], O[2]);
  } else if (code == 61 || code == 63) {
    T = planeMove(O[1], O[2]);
  } else if (code == 64 || code == 65) {
    T = planeMove(O[0], O[1]);
  }
  // T comes second in the product, so it acts after the drag so far, in world axes.
  ObjectDragMatrix = MatrixMultiply4x4D(ObjectDragMatrix, T);
  // Many small products would slowly let the rotation drift into scale or shear; this keeps the
  // drag rigid.
  ReorthonormalizeRotationBlock(ObjectDragMatrix);
  // The manipulators (1 to 16) move the record in mode 0, the pivot in mode 1 and both in mode 2,
  // while Alt limits them to the pivot. The box handles move the record in any mode.
  const bool manipulator = code >= 1 && code <= 16;
  const bool alt = keys.testFlag(Qt::AltModifier);
  if (manipulator && (alt || ObjTransformMode == 1 || ObjTransformMode == 2))
    GizmoMatrix = MatrixMultiply4x4D(GizmoMatrix, ObjectDragMatrix);
  if (!manipulator || (!alt && (ObjTransformMode == 0 || ObjTransformMode == 2))) {
    ShowObjectMove(*patient, *record, ObjectDragMatrix);
    // The read-out comes from the accumulated matrix, so it shows the whole drag and not the last
    // step.
    const TMatrixComponents parts = MatrixDecompose4x4D(ObjectDragMatrix);
    const double r = 180.0 / M_PI;
    links_.feedback.StatusText(
        Format("Rx: %.2f Ry: %.2f Rz: %.2f (°) dx: %.2f dy: %.2f dz: %.2f (mm)",
               {parts.angles[0] * r, parts.angles[1] * r, parts.angles[2] * r,
                parts.translation[0] / LengthUnitFactor, parts.translation[1] / LengthUnitFactor,
                parts.translation[2] / LengthUnitFactor}));
    links_.reactions.ObjectPoseChanged();
  }
  LastPoint3D = {float(x), float(y), 0.0f};
  if (RulerIntersectionsShown) CalcRuler3DIntersections();
}

void TView3D::CommitObjectMove()
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  if (!record) return;
  // The live display has already moved the record, so the initial coordinates are loaded first;
  // otherwise the recorded movement would add the drag a second time.
  patient->ResetChildrenMatrices();
  patient->LoadChildrenTransformCoords(true);
  auto movement = TMovement::BuildGeneric(mRotAll, nullptr);
  movement->theMatrix = ObjectDragMatrix;
  DoTheMovement(open_, *movement, *record);
}

void TView3D::CancelObjectMove()
{
  if (!ObjectMoveDragging()) return;
  GizmoMatrix = GizmoMatrixAtDown;
  TQXPatient* patient = open_.CurrentPatient;
  // The press held the records only with a selected record.
  if (patient && patient->SelectedChild) {
    // Loading the initial coordinates removes the shown movement; as nothing was recorded during
    // the drag, nothing needs undoing.
    patient->ResetChildrenMatrices();
    patient->LoadChildrenTransformCoords(true);
    patient->DirtyEnableChildren(true);
  }
  // With the identity no part of the cancelled drag remains in the accumulated matrix.
  ObjectDragMatrix = MatrixIdentity4x4D();
  MouseDown3D = false;
  ViewMoving3D = 0;
  links_.feedback.StatusText("Movement cancelled");
  paintBox_->setToolTip(QStringLiteral("|Movement cancelled"));
  links_.reactions.ObjectPoseChanged();
  links_.reactions.DrawDisplay();
}

void TView3D::Clip3DMove(int32_t x, int32_t y)
{
  TQXPatient* patient = open_.CurrentPatient;
  TRadChild* record = patient ? patient->SelectedChild : nullptr;
  const int32_t code = PickedObj3D;
  if (!record || code < 20 || code > 25) return;
  auto* image = dynamic_cast<TRawImage*>(record);
  auto* volume = dynamic_cast<TRawVolume*>(record);
  if (image && code > 23) return;
  // The codes run in pairs, minimum then maximum, for each axis: 23 gives axis 1 and its maximum.
  // An image stops at 23, as it has no planes to move on axis 2.
  const int32_t axis = (code - 20) / 2;
  const bool isMax = (code - 20) % 2 == 1;
  const TClipAr& bounds = record->boundingCoords;
  const TMatrix4d modelView = MatrixMultiply4x4D(record->theMatrix, SceneModelView);
  const TGLViewport viewport{passViewport_[0], passViewport_[1], passViewport_[2],
                             passViewport_[3]};
  auto window = [&](double value) {
    vectord3 p{0, 0, 0};
    p[axis] = value;
    double wx = 0, wy = 0, wz = 0;
    GLProject(p[0], p[1], p[2], modelView, ProjectionStack->GetMatrix(), viewport, wx, wy, wz);
    return vectord2{wx, wy};
  };
  const vectord2 a = window(bounds[0][axis]), b = window(bounds[1][axis]);
  // This is the clip axis as seen in the window, from one bound to the other. The mouse motion is
  // projected onto it: with e = (200, 0), 50 pixels to the right give 50 * 200 / 40000 = 0.25 of
  // the bounds' extent.
  const vectord2 e{b[0] - a[0], b[1] - a[1]};
  const double e2 = e[0] * e[0] + e[1] * e[1];
  // An axis seen almost end-on is shorter than a pixel, and dividing by it would throw the plane
  // far away, so the plane keeps its place. The y difference is reversed because projected y grows
  // upwards.
  const double fa =
      e2 < 1.0 ? 0.0 : ((x - DownPoint3D[0]) * e[0] + (DownPoint3D[1] - y) * e[1]) / e2;
  // The value is counted from the press, not from the last event, so rounding and limits do not
  // add up during a drag.
  double value = ClipAtDown[isMax][axis] + fa * (bounds[1][axis] - bounds[0][axis]);
  TClipAr& clip = record->clip;
  const double other = clip[!isMax][axis];
  if (image || volume) value = std::nearbyint(value);
  // A plane may reach the opposite one but not pass it, so the minimum never exceeds the maximum
  // here.
  value = isMax ? std::max(value, other) : std::min(value, other);
  if (image) {
    // An image's clip is counted from 0 to its extent and a volume's from 0 to its voxel count,
    // whereas other records clip within their bounding coordinates.
    value = std::clamp(value, 0.0, bounds[1][axis] - bounds[0][axis]);
  } else if (volume) {
    const int32_t count[3] = {volume->xnum, volume->ynum, volume->znum};
    value = std::clamp(value, 0.0, double(count[axis]));
  } else {
    value = std::clamp(value, bounds[0][axis], bounds[1][axis]);
  }
  clip[isMax][axis] = value;
  if (dynamic_cast<TPointCloud*>(record)) record->SetRenderUpdate(nruFull);
  // The read-out in millimetres: a volume's voxels by their size, the others' model units.
  vectord3 size{};
  for (int k = 0; k < 3; ++k) {
    size[k] = std::abs(clip[1][k] - clip[0][k]) / LengthUnitFactor;
    if (volume) size[k] *= volume->PixelSize()[k];
  }
  links_.feedback.StatusText(
      Format("Clip size: x: %.3f y: %.3f z: %.3f (mm)", {size[0], size[1], size[2]}));
  if (RulerIntersectionsShown) CalcRuler3DIntersections();
}
