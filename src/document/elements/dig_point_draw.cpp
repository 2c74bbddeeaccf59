// Highlight and symmetry line of landmarks.

#include "document/elements/dig_point.h"

#include "render/draw_color.h"
#include "render/primitives/line_primitives.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"

namespace {

constexpr uint32_t kGreen = 0x008000;  // 0x00BBGGRR

}  // namespace

void TDigPoint::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                              const vector3& eye)
{
  // The base class draws its highlight first, so the symmetry line comes on top of it in 2D.
  TXRPoint::DrawHighlight(aCanvas, aXR, deep, eye);
  if (GetValid())
    DrawSymmetry(aCanvas, eye);
}

void TDigPoint::DrawSymmetry(TShapeCanvas* aCanvas, const vector3& eye)
{
  // Checked here as well, so the method can also be called on its own. A missing or invalid
  // partner means there is no line to draw.
  if (!GetValid() || !symmetryPair || !symmetryPair->GetValid())
    return;
  const double x = GetX(), y = GetY(), z = GetZ();
  const double px = symmetryPair->GetX(), py = symmetryPair->GetY(), pz = symmetryPair->GetZ();
  // On a canvas the line uses x and y only, and the return keeps the 3D arrow from being drawn as
  // well.
  if (aCanvas) {
    TDotLine line;
    line.origin = {x, y};
    line.corner = {px, py};
    line.grInfo.penColor = ColorToARGB(kGreen);
    line.grInfo.penWidth = 1;
    line.pen = TShapePen{kGreen, 0, false};
    line.Draw(*aCanvas);
    return;
  }
  SetCurrentColorTColor(kGreen);
  // The size passed for the arrow grows with MarkerNormalSize: a setting of 0.5 gives 4.
  GLDrawArrowLine3D(float(x), float(y), float(z), float(px), float(py), float(pz),
                    float(8 * MarkerNormalSize), eye, false);
}
