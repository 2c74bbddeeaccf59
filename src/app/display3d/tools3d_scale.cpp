// The Scale button of the Digitizer on the 3D view: a horizontal drag scales the curve
// being digitized about the centre of its bounding box, by e for every 500 pixels to the
// right and by 1/e for every 500 to the left. Every step starts again from the
// coordinates of the press and the release records the whole drag as one movement.

#include <cmath>

#include "app/display2d/tools/movement_commit.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/tracing/radiograph.h"

namespace {

// The scale of a drag of dx pixels to the right.
double ScaleFactor(double dx)
{
  return std::exp(dx / 500.0);
}

}  // namespace

std::unique_ptr<TMovement> TView3D::CurveScaleMovement(TRadiograph& rad, double dx)
{
  vectord3 centre{};
  if (buttonCurve_) CurveCentre(*buttonCurve_, centre);
  const double f = ScaleFactor(dx);
  return TMovement::BuildScale(mScalePart, &rad.currentArea, f, f, f, centre[0], centre[1],
                               centre[2]);
}

void TView3D::Scale3DDown(int32_t x, int32_t y)
{
  moveStart_->Clear();
  buttonCurve_ = nullptr;
  // A curve without a valid vertex has no centre to scale about.
  TDigSnake* curve = ActiveCurve();
  if (!curve) return;
  open_.CurrentRadiograph->TransferTo();
  vectord3 centre{};
  if (!CurveCentre(*curve, centre)) return;
  BeginSelectionMove(x, y);
}

void TView3D::Scale3DMove(int32_t x, int32_t)
{
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  ResetFromRevertList(*rad, *moveStart_);
  CurveScaleMovement(*rad, x - translatePressWindow_[0])->Redo(*rad);
  rad->UpdateMarkers();
}

void TView3D::Scale3DUp(int32_t x, int32_t)
{
  MouseDown3D = false;
  TRadiograph* rad = MovedDataset();
  if (!rad) return;
  ResetFromRevertList(*rad, *moveStart_);
  auto m = CurveScaleMovement(*rad, x - translatePressWindow_[0]);
  EndSelectionMove(*rad, *m, false);
}
