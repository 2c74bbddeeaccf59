// Highlight and construction aids of derived points.

#include <cmath>

#include "document/construct/curve_constructions.h"
#include "document/derived/der_point.h"
#include "document/traced/dig_snake.h"
#include "render/draw_color.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR

}  // namespace

// The referenced elements are called with deep false, so highlighting goes one level down and does
// not spread along a chain of derived points. The point's own marker comes last, over its
// construction aid.
void TDerPoint::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                              const vector3& eye)
{
  if (!GetValid()) return;
  if (deep)
    for (TXRayElement* e : points)
      if (e) e->DrawHighlight(aCanvas, aXR, false, eye);
  DrawPlain(aCanvas, true);
  TXRPoint::DrawHighlight(aCanvas, aXR, false, eye);
}

void TDerPoint::DrawPlain(TShapeCanvas* aCanvas, bool lineFlag)
{
  // Tested here as well, since this method can be called without DrawHighlight.
  if (!lineFlag || !GetValid()) return;
  const TDerPointKind kind = GetKind();
  if ((kind == ek_Extreme || kind == ek_FirstExtreme) && points[0]) {
    double dx = 0, dy = 0, dz = 0;
    // Without a reference direction there is nothing to show, so the aid is left out.
    if (!RotatedReferenceDirection(dynamic_cast<TXRPoint*>(points[3]),
                                   dynamic_cast<TXRPoint*>(points[4]), aux1, dx, dy, dz))
      return;
    const double len = 50 * MarkerNormalSize;
    const double x = GetX(), y = GetY(), z = GetZ();
    // With a canvas the arrow is a flat shape and dz is ignored; without one it is drawn in 3D
    // through OpenGL.
    if (aCanvas) {
      TArrow arrow;
      arrow.origin = {std::nearbyint(x), std::nearbyint(y)};
      // Rounded from the exact x, not from the rounded origin: x 10.4 with an offset of 20.3 ends
      // at 31, while starting from 10 would give 30.
      arrow.corner = {std::nearbyint(x + dx * len), std::nearbyint(y + dy * len)};
      arrow.grInfo.penColor = ColorToARGB(kRed);
      arrow.grInfo.penWidth = 1;
      arrow.pen = TShapePen{kRed, 0, false};
      arrow.Draw(*aCanvas);
      return;
    }
    SetCurrentColor4f(1, 0, 0, 1);
    // Without a main camera, an eye on the positive z axis stands in.
    const vector3 eye = MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
    GLDrawArrowLine3D(float(x), float(y), float(z), float(x + len * dx), float(y + len * dy),
                      float(z + len * dz), float(5 * MarkerNormalSize), eye, false);
  } else if (kind == ek_SelfExtreme || kind == ek_SelfFirstExtreme) {
    // A null canvas is passed on, and a slot holding no TDigSnake draws nothing.
    if (auto* curve = dynamic_cast<TDigSnake*>(points[0])) curve->DrawSelfAxis(aCanvas);
  }
}
