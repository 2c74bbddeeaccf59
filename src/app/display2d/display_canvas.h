#pragma once

#include <memory>

#include "render/shapes2d/shape_canvas.h"

class Bitmap;
class TDisplayMapping;
class TGPGraphics;

// A drawing surface on a bitmap of the paint box's size whose world coordinates are
// the logical units of the display's mapping, for the tracings, markers and tools.
class TDisplayCanvas {
public:
  TDisplayCanvas(Bitmap& target, const TDisplayMapping& mapping, const TCanvasFont& font = {});
  ~TDisplayCanvas();
  TDisplayCanvas(const TDisplayCanvas&) = delete;
  TDisplayCanvas& operator=(const TDisplayCanvas&) = delete;

  TShapeCanvas& Canvas() { return canvas_; }
  TGPGraphics& Graphics() { return *graphics_; }

private:
  std::unique_ptr<TGPGraphics> graphics_;
  TShapeCanvas canvas_;
};
