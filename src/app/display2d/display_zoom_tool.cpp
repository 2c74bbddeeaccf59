// The Zoom tool: a click zooms in one step about the click, a right click zooms out, a
// dragged rectangle is zoomed to fill the display.

#include <cmath>

#include "app/display2d/display_2d.h"
#include "app/display2d/display_canvas.h"
#include "app/display2d/display_tool.h"
#include "render/shapes2d/my_shape.h"

namespace {

int32_t NearestInt(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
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
  rubberShape_->pen = {0x000000, 0, false};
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
  TDisplayCanvas canvas(overlay, Mapping());
  rubberShape_->Draw(canvas.Canvas());
  BltDisplay(overlay);
}
