// The on-screen buttons of the 3D view over the scene and in the picking pass, and the
// curve that the Digitizer's buttons move.

#include "app/display3d/overlay_buttons.h"
#include "app/display3d/tool3d_numbers.h"
#include "app/display3d/view3d.h"
#include "app/state/open_patients.h"
#include "document/construct/point_sets.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/radiograph.h"

TDigSnake* TView3D::ActiveCurve()
{
  if (links_.tools.CurrentTool() != kDigitizerTool) return nullptr;
  return open_.CurrentRadiograph ? open_.CurrentRadiograph->CurveCurrentlyActive() : nullptr;
}

bool TView3D::CurveCentre(TDigSnake& curve, vectord3& centre)
{
  const std::vector<TXRPoint*> points(curve.activePoints.begin(), curve.activePoints.end());
  return BoundingMarkerPos3D(points, 13, centre[0], centre[1], centre[2]);
}

void TView3D::DrawOverlayButtons(int32_t w, int32_t h)
{
  const TRadiograph* dataset = open_.CurrentRadiograph;
  const bool hasSelection = dataset && !dataset->currentArea.empty();
  overlayButtons_->Draw(
      OverlayButtonPlaces(links_.tools.CurrentTool(), hasSelection, ActiveCurve() != nullptr, w, h,
                          TOverlayButtons3D::Side),
      w, h);
}
