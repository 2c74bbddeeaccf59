/*
 * Sets up a bitmap with graphics drawing into it for pixel tests, then scans its pixels by colour.
 */
#include "document/support/canvas_test.h"

#include <algorithm>

CanvasTest::~CanvasTest()
{
  graphics_.reset();
  CanvasUnitScale = savedScale_;
  MarkerNormalSize = savedMarker_;
}

void CanvasTest::NewPicture(int width, int height, uint32_t background)
{
  // The old graphics was built on picture_, so it goes before the bitmap is replaced.
  graphics_.reset();
  picture_ = Bitmap(width, height, background);
  graphics_ = std::make_unique<TGPGraphics>(picture_);
  canvas_ = TShapeCanvas{graphics_.get(), &picture_, 1.0, {}};
}

int CanvasTest::Count(uint32_t colour) const
{
  int n = 0;
  for (int y = 0; y < picture_.Height(); ++y)
    for (int x = 0; x < picture_.Width(); ++x) n += Px(x, y) == colour;
  return n;
}

std::array<int, 4> CanvasTest::InkBox(uint32_t background) const
{
  // Starts inside out, so a lone ink pixel at (3, 5) gives {3, 5, 3, 5}.
  std::array<int, 4> box{picture_.Width(), picture_.Height(), -1, -1};
  for (int y = 0; y < picture_.Height(); ++y)
    for (int x = 0; x < picture_.Width(); ++x)
      if (Px(x, y) != background)
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  return box;
}
