// The Zoom tool: a click zooms in one step about the click, a right click zooms out, a
// dragged rectangle is zoomed to fill the display.

#include <algorithm>
#include <cmath>

#include "app/display2d/display_2d.h"
#include "app/display2d/display_tool.h"
#include "platform/bitmap.h"
#include "render/shapes2d/my_shape.h"

namespace {

int32_t NearestInt(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

// A dotted frame from (x0, y0) to (x1, y1), device pixels: every second pixel along the
// outline inverted, so that it shows black on white and white on dark images.
void InvertDottedFrame(Bitmap& bitmap, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  int32_t step = 0;
  const auto dot = [&](int32_t x, int32_t y) {
    if (step++ % 2 != 0) return;
    if (x < 0 || y < 0 || x >= bitmap.Width() || y >= bitmap.Height()) return;
    bitmap.ScanLine(y)[x] ^= 0x00FFFFFFu;
  };
  for (int32_t x = x0; x <= x1; ++x) dot(x, y0);
  for (int32_t y = y0 + 1; y <= y1; ++y) dot(x1, y);
  if (y1 > y0)
    for (int32_t x = x1 - 1; x >= x0; --x) dot(x, y1);
  if (x1 > x0)
    for (int32_t y = y1 - 1; y > y0; --y) dot(x0, y);
}

}  // namespace

void TDisplay2D::ZoomInDown(const TDisplayMouse& mouse)
{
  if (mouse.button == Qt::RightButton) {
    ZoomOut();
    ZoomCenterInDisplay(Zoom2D(), NearestInt(mouse.X), NearestInt(mouse.Y));
    return;
  }
  rubberShape_ = std::make_unique<TRectangle>();
  rubberShape_->origin = rubberShape_->corner = {mouse.X, mouse.Y};
  ToolState.toolDragging = true;
}

void TDisplay2D::ZoomInMove(const TDisplayMouse& mouse)
{
  // The band is the drag's own state: a redraw in between resets the shared tool state.
  if (!rubberShape_) return;
  rubberShape_->corner = {mouse.X, mouse.Y};
  DrawRubberBand();
}

void TDisplay2D::ZoomInUp(const TDisplayMouse& mouse)
{
  if (!rubberShape_) return;
  ToolState.toolDragging = false;
  rubberShape_->corner = {mouse.X, mouse.Y};
  const std::unique_ptr<TRectangle> band = std::move(rubberShape_);
  BltDisplay(DisplayBitmap());
  if (std::abs(band->Width()) < 2 && std::abs(band->Height()) < 2) {
    ZoomIn();
    ZoomCenterInDisplay(Zoom2D(), NearestInt(mouse.X), NearestInt(mouse.Y));
    return;
  }
  ZoomRect(NearestInt(band->origin.x), NearestInt(band->origin.y), NearestInt(band->corner.x),
           NearestInt(band->corner.y));
}

// The rubber band over the last composed frame, shown through the overlay bitmap.
void TDisplay2D::DrawRubberBand()
{
  Bitmap& overlay = OverlayBitmap();
  overlay = DisplayBitmap();
  const TFloatPoint a = Mapping().DataToDevice(rubberShape_->origin.x, rubberShape_->origin.y);
  const TFloatPoint b = Mapping().DataToDevice(rubberShape_->corner.x, rubberShape_->corner.y);
  InvertDottedFrame(overlay, NearestInt(a.x), NearestInt(a.y), NearestInt(b.x), NearestInt(b.y));
  BltDisplay(overlay);
}
