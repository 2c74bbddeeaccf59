/*
 * Ties a drawing surface to a bitmap through a transform from the mapping's logical units to
 * pixels, so painting code passes logical coordinates unchanged.
 */
#include "app/display2d/display_canvas.h"

#include "app/display2d/display_mapping.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"

TDisplayCanvas::TDisplayCanvas(Bitmap& target, const TDisplayMapping& mapping,
                               const TCanvasFont& font)
    : graphics_(std::make_unique<TGPGraphics>(target))
{
  const double sx = double(mapping.width) / mapping.WindowExtentX();
  const double sy = double(mapping.height) / mapping.WindowExtentY();
  // The offset is in pixels: at scale 0.1, origin 500 gives -50, so logical 500 lands on pixel 0.
  graphics_->SetTransform(TGPMatrix(float(sx), 0, 0, float(sy),
                                    float(-mapping.WindowOriginX() * sx),
                                    float(-mapping.WindowOriginY() * sy)));
  canvas_ = {graphics_.get(), &target, mapping.LogicalPerPixel(), font};
}

// Defined here because the header only forward-declares TGPGraphics, which unique_ptr must see
// complete to delete.
TDisplayCanvas::~TDisplayCanvas() = default;
