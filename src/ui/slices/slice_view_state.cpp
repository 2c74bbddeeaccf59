/*
 * Turns mouse input into corner and zoom changes.
 */
#include "ui/slices/slice_view_state.h"

#include <algorithm>

namespace {

double Clamped(double zoom)
{
  return std::clamp(zoom, 10.0, 600.0);
}

}  // namespace

void TSliceViewState::Reset()
{
  ox = oy = 0;
  zoom = 100;
}

void TSliceViewState::Pan(int dx, int dy)
{
  // At zoom 200, dx 10 moves ox by -20.
  ox -= dx * zoom / 100;
  oy -= dy * zoom / 100;
}

void TSliceViewState::ZoomDrag(int dx, int minSide)
{
  // With minSide 200, dx 50 takes zoom 100 to 75.
  if (minSide > 0) zoom = Clamped(zoom - double(dx) / minSide * zoom);
}

void TSliceViewState::Wheel(int delta)
{
  zoom = Clamped(zoom - zoom * delta / 480.0);
}
