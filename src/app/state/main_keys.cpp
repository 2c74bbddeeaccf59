/*
 * Turns the tool and drag state into decisions for Escape and the wheel, and wheel turns into zoom
 * values. The functions keep no state, so the caller applies each result.
 */
#include "app/state/main_keys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t SelectMoveTool = 1, TranslateTool = 3, RotateTool = 4, DigitizerTool = 8,
                  MagnificationTool = 9, OrbitTool = 11;
constexpr int32_t WheelZoomMin = 250, WheelZoomMax = 40000;  // 25 % ... 4000 %

// Rounds half to even, as the zoom's rounding does.
int32_t RoundEven(double value)
{
  // nearbyint follows the current rounding mode, by default half to even: 100.5 gives 100 and
  // 101.5 gives 102.
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

TEscapeCancels EscapeCancels(const TToolDragState& s)
{
  TEscapeCancels cancels;
  if (!s.toolDragActive) return cancels;
  const int32_t tool = s.currentTool;
  if (tool == TranslateTool || tool == RotateTool) cancels.translateRotate = true;
  if (tool == SelectMoveTool && (s.display3DMode || s.chooserDragKind > 1))
    cancels.translateRotate = true;
  if (tool == OrbitTool && s.moveWidgetOn) cancels.imageTrans = true;
  if (tool == DigitizerTool && s.datasetDigitizing) cancels.translateRotate = true;
  return cancels;
}

TWheelAction WheelAction(const TToolDragState& s)
{
  // Tested first so that a magnification drag takes the wheel on the 3D page too. Other drags
  // block the wheel in 2D but not in 3D.
  if (s.currentTool == MagnificationTool && s.toolDragActive) return TWheelAction::Magnification;
  if (!s.display3DMode) return s.toolDragActive ? TWheelAction::None : TWheelAction::Zoom2D;
  return TWheelAction::Zoom3D;
}

int32_t WheelZoom2D(int32_t zoom2D, int32_t wheelDelta)
{
  // One notch away turns 1000 into 1100; one notch back turns 260 into 234, which the clamp raises
  // to 250.
  const double zoom = zoom2D * (wheelDelta / 1200.0 + 1.0);
  return std::clamp(RoundEven(zoom), WheelZoomMin, WheelZoomMax);
}

int32_t ZoomPercent(int32_t zoom2D)
{
  return RoundEven(zoom2D / 10.0);
}

double WheelZoom3D(int32_t wheelDelta)
{
  return -wheelDelta / 800.0;
}

double MagnificationStep(int32_t wheelDelta)
{
  return 5.0 * ((wheelDelta > 0) - (wheelDelta < 0));
}
