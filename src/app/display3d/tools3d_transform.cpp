// The Translate and Rotate tools on the 3D view: a right drag moves the current dataset's
// selection in the camera plane, or turns it about the rotation axis (from the rotation
// centre through its axis point) by a degree per pixel of horizontal travel. Every step
// starts again from the coordinates of the press, so the steps never add up rounding, and
// the release records the whole drag as one movement.

#include <cmath>

#include "app/commands/tracing/object_placement.h"
#include "app/display2d/tools/movement_commit.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/tracing/radiograph.h"
#include "framework/text/format_settings.h"
#include "mesh/model/mesh_settings.h"

namespace {

// The dataset a drag moves: the current one, while its selection is not empty.
TRadiograph* MovedDataset(TOpenPatients& open)
{
  TRadiograph* rad = open.CurrentRadiograph;
  return rad && !rad->currentArea.empty() ? rad : nullptr;
}

std::unique_ptr<TMovement> RotationMovement(TRadiograph& rad, double degrees)
{
  return TMovement::BuildRotation(
      mRot, &rad.currentArea,
      {.centre = {RotationCentre3D[0], RotationCentre3D[1], RotationCentre3D[2]},
       .axis = {RotationAxisPt3D[0], RotationAxisPt3D[1], RotationAxisPt3D[2]},
       .theta = degrees * M_PI / 180.0,
       .axisIsDirection = false});
}

// The displacement of the drag from its press to (x, y), kept to the chosen axis.
vectord3 ConstrainedDisplacement(const vectord3& d, int32_t mode)
{
  if (mode < 1 || mode > 3) return d;
  vectord3 kept{0, 0, 0};
  kept[mode - 1] = d[mode - 1];
  return kept;
}

}  // namespace

void TView3D::Translate3DDown(int32_t, int32_t)
{
  TRadiograph* rad = MovedDataset(open_);
  if (!rad) return;
  BuildRevertList(*rad, *moveStart_);
  rad->DirtyEnabled = false;
}

void TView3D::Translate3DMove(int32_t x, int32_t y)
{
  TRadiograph* rad = MovedDataset(open_);
  if (!rad || moveStart_->owner != rad) return;
  const int32_t mode = links_.translateAxisMode ? links_.translateAxisMode() : 0;
  const vectord3 d = ConstrainedDisplacement(
      CameraPlaneDisplacement(x - DownPoint3D[0], y - DownPoint3D[1]), mode);
  ResetFromRevertList(*rad, *moveStart_);
  auto m = TMovement::BuildTranslation(mTrans, &rad->currentArea, d[0], d[1], d[2]);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  LastPoint3D = {float(x), float(y), 0.0f};
  const double f = LengthUnitFactor;
  links_.statusText(Format("dx: %.3f dy: %.3f dz: %.3f dist: %.3f (mm)",
                           {d[0] / f, d[1] / f, d[2] / f, std::hypot(d[0], d[1], d[2]) / f}));
  rad->UpdateMarkers();
}

void TView3D::Translate3DUp(int32_t x, int32_t y)
{
  MouseDown3D = false;
  TRadiograph* rad = MovedDataset(open_);
  if (!rad || moveStart_->owner != rad) return;
  const int32_t mode = links_.translateAxisMode ? links_.translateAxisMode() : 0;
  const vectord3 d = ConstrainedDisplacement(
      CameraPlaneDisplacement(x - DownPoint3D[0], y - DownPoint3D[1]), mode);
  ResetFromRevertList(*rad, *moveStart_);
  moveStart_->Clear();
  auto m = TMovement::BuildTranslation(mTrans, &rad->currentArea, d[0], d[1], d[2]);
  rad->DirtyEnabled = true;
  DoTheMovement(open_, *m, *rad);
  rad->UpdateMarkers();
}

void TView3D::Rotate3DDown(int32_t x, int32_t y)
{
  Translate3DDown(x, y);
}

void TView3D::Rotate3DMove(int32_t x, int32_t)
{
  TRadiograph* rad = MovedDataset(open_);
  if (!rad || moveStart_->owner != rad) return;
  const double degrees = x - DownPoint3D[0];
  ResetFromRevertList(*rad, *moveStart_);
  auto m = RotationMovement(*rad, degrees);
  m->Redo(*rad);
  AddHardSoftMoves(*m, *rad);
  links_.statusText(" angle: " + FormatFloat("0.##", degrees) + "°");
  rad->UpdateMarkers();
}

void TView3D::Rotate3DUp(int32_t x, int32_t)
{
  MouseDown3D = false;
  TRadiograph* rad = MovedDataset(open_);
  if (!rad || moveStart_->owner != rad) return;
  ResetFromRevertList(*rad, *moveStart_);
  moveStart_->Clear();
  auto m = RotationMovement(*rad, x - DownPoint3D[0]);
  rad->DirtyEnabled = true;
  DoTheMovement(open_, *m, *rad);
  rad->UpdateMarkers();
}
