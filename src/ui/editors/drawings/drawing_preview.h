#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/drawing_types.h"

class Bitmap;

// The pictures of the drawings editor: line-style samples and the preview of a drawing
// kind, drawn onto bitmaps with the program's own 2D graphics.

// The on/off patterns of the line styles Solid, Dash, Dot, Dash-Dot and Dash-Dot-Dot,
// read from the highest set bit down.
inline constexpr std::array<uint16_t, 5> kStandardDashPatterns{3, 14, 2, 58, 234};

// The pattern a line style stands for: the style's standard one, or `custom`.
uint16_t LineStylePattern(DashStyle style, uint16_t custom);

// A line 2 pixels wide from x + 2 to x + 47 across the middle of the row (x, y, height),
// in `argb`, dashed by the style (the custom pattern at scale 1).
void DrawLineStyleSample(Bitmap& target, int x, int y, int height, DashStyle style,
                         uint16_t customPattern, uint32_t argb);

// What the preview draws besides the kind (Part of the editor's state).
struct TKindPreviewInput {
  int kind = 0;  // TGraphicKind
  int markerType = 0;
  int option = 0;  // the kind's option (ignored for the path)
  std::string auxTxt;  // the path of "Path"
};

// The sample drawing of the kind in a window of 100 x 100 logical units mapped
// isotropically onto the bitmap (its top-left corner). Curves and shapes show nothing.
void DrawKindPreview(Bitmap& target, const TKindPreviewInput& input);
