// The Edit Path tool on the selected volume slice: a right click places the control
// point "Set Point:" names where the surface under the mouse is, and the path's handles
// are dragged: a control point onto the surface (or in the camera plane off it), the up
// angle of a point or the global angle by 1 radian per 50 pixels, in whole degrees. A
// double click on an angle handle sets it to 0. A click on the background places nothing.
// While the tool is on, the scene and picking passes draw the selected slice by its
// handles.

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "app/display3d/view3d.h"
#include "app/display3d/tool3d_numbers.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/xray_point.h"
#include "document/patient/patient.h"
#include "document/patient/rad_dirty.h"
#include "framework/text/format_settings.h"
#include "math/geometry/matrix_ops.h"
#include "math/geometry/vector_ops.h"
#include "volume/slices/vol_slice.h"

namespace {

constexpr uint32_t SurfacePickSlicePath = 751;

// Which handle of the path a pick code names: a control point or its up angle (index k),
// or the global angle.
struct TPathHandle {
  enum TKind { none, point, upAngle, globalAngle } kind = none;
  int32_t k = -1;
};

TPathHandle PathHandle(const TVolSlice& slice, int32_t code)
{
  if (code == PathStartRingPickId) return {TPathHandle::globalAngle, -1};
  for (int32_t k = 0; k < int32_t(slice.pathPts.size()); ++k) {
    if (PathPointPickId(k) == code) return {TPathHandle::point, k};
    if (PathTwistPickId(k) == code) return {TPathHandle::upAngle, k};
  }
  return {};
}

// An angle turned by a mouse step: whole degrees, within one turn either way.
float TurnedAngle(float angle, double dx)
{
  const double degrees = std::nearbyint((angle + dx / 50.0) * 180.0 / std::numbers::pi);
  return float(
      std::clamp(degrees * std::numbers::pi / 180.0, -2 * std::numbers::pi, 2 * std::numbers::pi));
}

std::string AngleText(float angle)
{
  return Format("Angle: %.0f\u00B0", {angle * 180.0 / std::numbers::pi});
}

}  // namespace

TVolSlice* TView3D::SelectedSlice()
{
  TRadChild* selected = open_.CurrentPatient ? open_.CurrentPatient->SelectedChild : nullptr;
  return dynamic_cast<TVolSlice*>(selected);
}

TVolSlice* TView3D::PathEditedSlice()
{
  if (links_.tools.CurrentTool() != kEditPathTool) return nullptr;
  TQXPatient* patient = open_.CurrentPatient;
  TVolSlice* slice = SelectedSlice();
  return patient && patient->Visible && slice && slice->visible() ? slice : nullptr;
}

void TView3D::SlicePathDown(int32_t x, int32_t y)
{
  TVolSlice* slice = SelectedSlice();
  if (!slice || slice->pathPts.empty()) return;
  if (!RequestSurfacePoint(x, y, SurfacePickSlicePath)) return;
  const int32_t n = int32_t(slice->pathPts.size());
  const int32_t k = std::clamp(SlicePathPointToSet, 1, n) - 1;
  const vectord3 local =
      MatrixTransformPoint3D(SurfacePoint3D, MatrixInverse4x4D(slice->theMatrix));
  try {
    slice->SetPoint(k, float(local[0]), float(local[1]), float(local[2]));
  } catch (const std::out_of_range&) {
    return;
  }
  slice->SetLinkDirty(true, d_SlicePathMod, "");
  SlicePathPointToSet = k + 1 < n ? k + 2 : 1;
  links_.reactions.PropertiesChanged();
  links_.reactions.DrawDisplay();
}

void TView3D::SlicePathMove(int32_t x, int32_t y)
{
  TVolSlice* slice = SelectedSlice();
  if (!slice) return;
  const TPathHandle handle = PathHandle(*slice, PickedObj3D);
  const double dx = x - LastPoint3D[0], dy = y - LastPoint3D[1];
  if (handle.kind == TPathHandle::point) {
    TXRPoint& p = *slice->pathPts[size_t(handle.k)];
    vectord3 world{};
    if (RequestSurfacePoint(x, y, SurfacePickSlicePath)) {
      world = SurfacePoint3D;
    } else {
      const vectord3 now = MatrixTransformPoint3D({p.GetX(), p.GetY(), p.GetZ()}, slice->theMatrix);
      world = VectorAdd3D(now, CameraPlaneDisplacement(dx, dy));
    }
    const vectord3 local = MatrixTransformPoint3D(world, MatrixInverse4x4D(slice->theMatrix));
    slice->SetPoint(handle.k, float(local[0]), float(local[1]), float(local[2]));
    slice->SetLinkDirty(true, d_SlicePathMod, "");
    links_.reactions.PropertiesChanged();
  } else if (handle.kind != TPathHandle::none) {
    float& angle =
        handle.kind == TPathHandle::upAngle ? slice->pathUps[size_t(handle.k)] : slice->globalAngle;
    angle = TurnedAngle(angle, dx);
    slice->CalcPointsFrames();
    slice->SetLinkDirty(true, d_SlicePathMod, "");
    links_.feedback.StatusText(AngleText(angle));
  }
  LastPoint3D = {float(x), float(y), 0.0f};
}

void TView3D::SlicePathDblClick()
{
  TVolSlice* slice = SelectedSlice();
  if (!slice) return;
  const TPathHandle handle = PathHandle(*slice, PickedObj3D);
  if (handle.kind == TPathHandle::upAngle)
    slice->pathUps[size_t(handle.k)] = 0;
  else if (handle.kind == TPathHandle::globalAngle)
    slice->globalAngle = 0;
  else
    return;
  slice->CalcPointsFrames();
  slice->SetLinkDirty(true, d_SlicePathMod, "");
  links_.feedback.StatusText(AngleText(0));
  links_.reactions.DrawDisplay();
}
