/*
 * Turns requests about a record's position, rotation, scale or axes into movements, and sends them
 * through one path that applies, records and refreshes. CommitMovement is the core of that path,
 * DoTheMovement adds the refreshes, and KeepTheMovement serves movements that have already
 * happened. The alignment functions work out an axis and a signed angle from the 3D ruler and
 * leave the turning to TurnSelected, which can play it in frames first. The pivot functions touch
 * no record; they write the shared GizmoMatrix and PivotPoint and redraw.
 */
#include "app/commands/tracing/object_placement.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/commands/movement_form.h"
#include "app/commands/tracing/tracing_state.h"
#include "app/state/open_patients.h"
#include "document/elements/hard_soft.h"
#include "document/elements/movement.h"
#include "document/elements/tracing_windows.h"
#include "document/patient/display_defaults.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/radiograph.h"
#include "document/tracing/xray_type.h"
#include "framework/program/services.h"
#include "math/geometry/matrix_decompose.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"

namespace {

// An identity delta stops here, before a movement exists, so asking for the position a record
// already has leaves no empty step on its undo list.
void ApplyWholeObject(TOpenPatients& open, TRadChild& aChild, TMovementType type,
                      const TMatrix4d& m)
{
  if (MatrixIsIdentity4x4D(m)) return;
  auto mov = TMovement::BuildGeneric(type, nullptr);
  mov->theMatrix = m;
  DoTheMovement(open, *mov, aChild);
}

// A unit vector perpendicular to the unit axis e (one of the world axes).
vectord3 PerpendicularTo(const vectord3& e)
{
  // A world axis has a single component of 1, so testing x is enough: x gets y as its
  // perpendicular, while y and z both get x.
  return std::abs(e[0]) > 0.5 ? vectord3{0.0, 1.0, 0.0} : vectord3{1.0, 0.0, 0.0};
}

// The angle is in radians, and the direction passes through the given centre.
std::unique_ptr<TMovement> TurnAbout(const vectord3& centre, const vectord3& direction,
                                     double angle)
{
  TRotationSpec spec;
  spec.centre = centre;
  spec.axis = direction;
  spec.theta = angle;
  spec.axisIsDirection = true;
  return TMovement::BuildRotation(mRotAll, nullptr, spec);
}

// Computes both ruler ends from the kept positions, not from the current ones, so repeated calls
// during an animation don't add up. The fourth component of 1 lets the matrix's translation act on
// the points.
void MoveRuler(std::array<float, 6>& ruler, const std::array<float, 6>& kept, const TMatrix4d& m)
{
  for (size_t p = 0; p < 2; ++p) {
    const TVector4f moved =
        MatrixProjectVector4S({kept[3 * p], kept[3 * p + 1], kept[3 * p + 2], 1.0f}, m);
    for (size_t k = 0; k < 3; ++k) ruler[3 * p + k] = moved[k];
  }
}

// Turns the selected object by -theta about the direction through its clip centre,
// showing a frame per whole 7 degrees first, and moves the ruler points with it.
bool TurnSelected(TOpenPatients& open, const vectord3& direction, double theta,
                  std::array<float, 6>& ruler, const TAnimationFrame& frame)
{
  TQXPatient* patient = open.CurrentPatient;
  TRadChild* sel = patient ? patient->SelectedChild : nullptr;
  if (!sel) return false;
  // Taken once, before any frame, so that each frame and the final movement turn about the same
  // point.
  const TVector4f c = sel->ObjectClipCenter(true);
  const vectord3 centre{c[0], c[1], c[2]};
  const std::array<float, 6> kept = ruler;
  constexpr double step = 7 * M_PI / 180;
  // A turn of 23 degrees gives floor(23 / 7) = 3 frames, at 0, 7 and 14 degrees, and then the
  // recorded movement covers the full 23. An empty frame function skips the animation.
  const int frames = frame ? static_cast<int>(std::floor(std::abs(theta) / step)) : 0;
  if (frames > 0) {
    // Saves the pose that every frame is restored to; needed only when frames will disturb it.
    patient->HoldChildrenMatrices();
    patient->SaveChildrenTransformCoords(true);
  }
  const double sign = theta < 0 ? -1.0 : 1.0;
  for (int i = 0; i < frames; ++i) {
    auto turn = TurnAbout(centre, direction, -i * step * sign);
    // Redo applies the turn without recording it, so frames leave nothing on the undo list.
    turn->Redo(*sel);
    MoveRuler(ruler, kept, turn->theMatrix);
    frame();
    // Each frame's angle is counted from the starting pose, so the object must return there before
    // the next frame and before the recorded movement. Otherwise the turns would pile up.
    patient->ResetChildrenMatrices();
    patient->LoadChildrenTransformCoords(true);
  }
  auto mov = TurnAbout(centre, direction, -theta);
  MoveRuler(ruler, kept, mov->theMatrix);
  DoTheMovement(open, *mov, *sel);
  MainServices().DrawDisplay();
  return true;
}

// Subtracts in double to keep the precision of close points. The result is false for ends that
// practically coincide, as they give no direction.
bool RulerDirection(const std::array<float, 6>& ruler, vectord3& d)
{
  d = {double(ruler[3]) - ruler[0], double(ruler[4]) - ruler[1], double(ruler[5]) - ruler[2]};
  return VectorLength3D(d) >= 1e-12;
}

// Gives an unsigned angle from 0 to pi, so callers must supply the turning sense themselves. A
// zero vector yields 0 instead of a division by zero.
double AngleBetween(const vectord3& a, const vectord3& b)
{
  const double la = VectorLength3D(a), lb = VectorLength3D(b);
  if (la == 0 || lb == 0) return 0;
  const double cosine = (a[0] * b[0] + a[1] * b[1] + a[2] * b[2]) / (la * lb);
  // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return NaN.
  return std::acos(std::clamp(cosine, -1.0, 1.0));
}

}  // namespace

std::vector<std::unique_ptr<TMovement>> SoftTissueMovements(TRadiograph& aRad, TMovement& aMov)
{
  std::vector<std::unique_ptr<TMovement>> moves;
  if (!AutoVTO || !aRad.xRType) return moves;
  const std::vector<TXRayElement*> selection = aRad.CollectPoints();
  for (const auto& element : aRad.xRType->HardSofts)
    for (auto& move : static_cast<TXRHardSoft&>(*element).MovementFor(selection, aMov))
      moves.push_back(std::move(move));
  return moves;
}

// Works by identity: the soft-tissue step runs only if aChild is the very object passed as the
// current dataset. Its movements are derived after aMov has been applied, and the whole list is
// built before the first of them is, so they don't influence one another's calculation.
void CommitMovement(TMovement& aMov, TRadChild& aChild, TRadiograph* currentRadiograph)
{
  aMov.RedoAndKeep(aChild);
  if (!currentRadiograph || &aChild != currentRadiograph) return;
  for (auto& follow : SoftTissueMovements(*currentRadiograph, aMov))
    follow->RedoAndKeep(*currentRadiograph);
}

// Leaves the redraw to the caller; TurnSelected and SetZero, for example, redraw themselves once
// they are done.
void DoTheMovement(TOpenPatients& open, TMovement& aMov, TRadChild& aChild)
{
  CommitMovement(aMov, aChild, open.CurrentRadiograph);
  TextAnalysisDisplay().RefreshTextAnalysis(aChild);
  MainServices().UpdateActionsAndMenus();
  MainServices().UpdateIconArea();
}

void KeepTheMovement(TMovement& aMov, TRadChild& aChild)
{
  // Keep without Redo, because the record already stands at its new place and applying the
  // movement again would double it.
  aMov.Keep(aChild);
  aChild.SetDirty(true, d_Radiograph_PointTransform, "");
  TextAnalysisDisplay().RefreshTextAnalysis(aChild);
  TMovementForm::RefreshShown();
  MainServices().UpdateActionsAndMenus();
}

// The coordinates are a target, not an offset: a record at x = 5 sent to x = 8 is moved by 3. The
// rotation and scale functions below follow the same pattern.
void TranslateObject(TOpenPatients& open, TRadChild* aChild, float x, float y, float z)
{
  if (!aChild) return;
  ApplyWholeObject(open, *aChild, mTransAll,
                   MatrixSetPositionDelta4x4D(aChild->theMatrix, x, y, z));
}

void RotateObject(TOpenPatients& open, TRadChild* aChild, double x, double y, double z)
{
  if (!aChild) return;
  ApplyWholeObject(open, *aChild, mRotAll, MatrixSetRotationDelta4x4D(aChild->theMatrix, x, y, z));
}

void ScaleObject(TOpenPatients& open, TRadChild* aChild, double x, double y, double z)
{
  if (!aChild) return;
  ApplyWholeObject(open, *aChild, mScale, MatrixSetScaleDelta4x4D(aChild->theMatrix, x, y, z));
}

void ScaleAnyChild(TOpenPatients& open, TRadChild* aChild, double sx, double sy, double sz)
{
  if (!aChild) return;
  if (auto* dataset = dynamic_cast<TRadiograph*>(aChild)) {
    dataset->TransferTo();
    vectord3 centre{0.0, 0.0, 0.0};
    int32_t valid = 0;
    if (dataset->xRType)
      for (const auto& element : dataset->xRType->DigPoints) {
        auto& point = static_cast<TDigPoint&>(*element);
        if (!point.GetValid()) continue;
        centre = {centre[0] + point.GetX(), centre[1] + point.GetY(), centre[2] + point.GetZ()};
        ++valid;
      }
    // Two valid landmarks at (0, 0, 0) and (10, 4, 0) give the centre (5, 2, 0). The check also
    // prevents a division by zero.
    if (valid > 0) centre = {centre[0] / valid, centre[1] / valid, centre[2] / valid};
    auto mov = TMovement::BuildScale(mScale, nullptr, sx, sy, sz, centre[0], centre[1], centre[2]);
    DoTheMovement(open, *mov, *dataset);
    return;
  }
  const TVector4f c = aChild->ObjectClipCenter(false);
  auto mov = TMovement::BuildGeneric(mScale, nullptr);
  mov->theMatrix = MatrixScaleAboutPointDelta4x4D(aChild->theMatrix, float(sx), float(sy),
                                                  float(sz), c[0], c[1], c[2]);
  DoTheMovement(open, *mov, *aChild);
  aChild->SetLinkDirty(true, d_ObjectResized, "");
}

void SetZero(TOpenPatients& open, TRadChild* aChild, bool isImage)
{
  if (!aChild) return;
  TranslateObject(open, aChild, 0, 0, 0);
  RotateObject(open, aChild, 0, 0, 0);
  if (isImage) {
    // The scale has to be read before the matrix is overwritten below. Only the three diagonal
    // elements, 0, 5 and 10, are put back.
    const TMatrixComponents parts = MatrixDecompose4x4D(aChild->theMatrix);
    aChild->theMatrix = MatrixIdentity4x4D();
    aChild->theMatrix[0] = parts.scale[0];
    aChild->theMatrix[5] = parts.scale[1];
    aChild->theMatrix[10] = parts.scale[2];
  } else {
    ScaleObject(open, aChild, 1, 1, 1);
    aChild->theMatrix = MatrixIdentity4x4D();
  }
  MainServices().DrawDisplay();
}

// Takes the axis perpendicular to both e and the ruler and turns back by the angle between them.
// For tag 0 and a ruler from (0, 0, 0) to (0, 2, 0), theta is 90 degrees and the direction is z;
// the turn by -90 degrees lays the ruler along x.
bool AlignAxis(TOpenPatients& open, int32_t tag, std::array<float, 6>& ruler,
               const TAnimationFrame& frame)
{
  vectord3 d;
  if (tag < 0 || tag > 2 || !RulerDirection(ruler, d)) return false;
  vectord3 e{0.0, 0.0, 0.0};
  e[tag] = 1.0;
  const double theta = AngleBetween(e, d);
  // A ruler along the axis, or exactly against it, gives no cross product: any axis
  // perpendicular to e turns d onto e (by 0 or by half a turn).
  vectord3 direction = VectorCross3D(e, d);
  // The cross product's length is the ruler's length times the sine of the angle, so scaling the
  // threshold by the length makes the test independent of how long the ruler is.
  if (VectorLength3D(direction) <= 1e-12 * VectorLength3D(d))
    direction = PerpendicularTo(e);
  else
    direction = VectorNormalize3D(direction);
  return TurnSelected(open, direction, theta, ruler, frame);
}

// The normal n of the plane through the turn axis and the ruler is turned onto r, the normal of
// the target plane. For tag 0 and a ruler direction of (1, 1, 0), n is (-1, 1, 0), which is 45
// degrees from r = (0, 1, 0). The sign comes out as +1, and turning by -45 degrees about z puts
// the ruler on x, inside the Z-X plane.
bool AlignAxisToPlane(TOpenPatients& open, int32_t tag, std::array<float, 6>& ruler,
                      const TAnimationFrame& frame)
{
  // In each row a is the axis of the turn, r the normal that n must reach, and c the index of a's
  // nonzero component.
  struct TPlaneRow {
    vectord3 a, r;
    int c;
  };
  static constexpr TPlaneRow rows[] = {{{0, 0, 1}, {0, 1, 0}, 2},  {{0, 0, 1}, {-1, 0, 0}, 2},
                                       {{1, 0, 0}, {0, -1, 0}, 0}, {{1, 0, 0}, {0, 0, 1}, 0},
                                       {{0, 1, 0}, {1, 0, 0}, 1},  {{0, 1, 0}, {0, 0, -1}, 1}};
  vectord3 d;
  if (tag < 0 || tag > 5 || !RulerDirection(ruler, d)) return false;
  const TPlaneRow& row = rows[tag];
  const vectord3 n = VectorCross3D(row.a, d);
  const vectord3 s = VectorCross3D(row.r, n);
  // The cross product of r and n lies along the turn axis, so component c tells the sense of the
  // turn. It is 0 when n is parallel to r or is zero, and in both cases the ruler already lies in
  // the plane and theta becomes 0.
  const double sign = s[row.c] > 0 ? 1.0 : (s[row.c] < 0 ? -1.0 : 0.0);
  const double theta = sign * AngleBetween(row.r, n);
  return TurnSelected(open, row.a, theta, ruler, frame);
}

void PivotReset()
{
  GizmoMatrix = MatrixIdentity4x4D();
  MainServices().DrawDisplay();
}

bool PivotAlignObject(TOpenPatients& open, int32_t tag)
{
  TRadChild* sel = open.CurrentPatient ? open.CurrentPatient->SelectedChild : nullptr;
  if (!sel) return false;
  TMatrixComponents parts = MatrixDecompose4x4D(sel->theMatrix);
  // Drops the object's scale so that the gizmo takes over its rotation and position but not its
  // size.
  parts.scale = {1.0, 1.0, 1.0};
  GizmoMatrix = MatrixCompose4x4D(parts);
  if (tag == 1) {
    const TVector4f c = sel->ObjectClipCenter(true);
    PivotPoint = {c[0], c[1], c[2]};
  }
  MainServices().DrawDisplay();
  return true;
}

bool PivotAlignRotAxis(const vector3& first, const vector3& second)
{
  const vectord3 d{double(second[0]) - first[0], double(second[1]) - first[1],
                   double(second[2]) - first[2]};
  if (VectorLength3D(d) < 1e-12) return false;
  const vectord3 x{1.0, 0.0, 0.0};
  vectord3 axis = VectorCross3D(x, d);
  // A rotation axis along x, in either sense, has no cross product with x; y then serves for the
  // turn by 0 or 180 degrees.
  if (VectorLength3D(axis) <= 1e-12 * VectorLength3D(d)) axis = PerpendicularTo(x);
  // Points (0, 0, 0) and (0, 2, 0) give a quarter turn about z, which brings the gizmo's x onto
  // the line, and the pivot point (0, 1, 0).
  GizmoMatrix = MatrixRotationAxis4x4D(AngleBetween(x, d), axis[0], axis[1], axis[2]);
  PivotPoint = {(double(first[0]) + second[0]) / 2, (double(first[1]) + second[1]) / 2,
                (double(first[2]) + second[2]) / 2};
  MainServices().DrawDisplay();
  return true;
}
