// Plain drawing, highlight and symmetry line of landmarks.

#include <cmath>

#include "document/construct/curve_constructions.h"
#include "document/elements/element_view_settings.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "math/geometry/angles.h"
#include "render/draw_color.h"
#include "render/opengl_camera.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/solid_shapes.h"
#include "render/shapes2d/marker.h"
#include "render/shapes2d/my_shape.h"
#include "render/shapes2d/plain_drawing.h"

namespace {

// Colour values 0x00BBGGRR.
constexpr uint32_t kGreen = 0x008000, kAzure = 0xFF7F00, kBlue = 0xFF0000, kRed = 0x0000FF;

// Without a main camera the eye falls back to (0, 0, 1), so the arrows still get a view point.
vector3 MainEye()
{
  return MainCamera ? MainCamera->cameraPos.eye : vector3{0, 0, 1};
}

// A line shape of the 2D aids: pen colour and width 1 in its drawing record.
template <class TShape>
void DrawAid(const TShapeCanvas& canvas, TFloatPoint from, TFloatPoint to, uint32_t color)
{
  TShape line;
  line.origin = from;
  line.corner = to;
  line.grInfo.penColor = ColorToARGB(color);
  line.grInfo.penWidth = 1;
  line.pen = TShapePen{color, 0, false};
  line.Draw(canvas);
}

void ArrowGL(const vectord3& from, const vectord3& to, double head, const vector3& eye)
{
  GLDrawArrowLine3D(float(from[0]), float(from[1]), float(from[2]), float(to[0]), float(to[1]),
                    float(to[2]), float(head), eye, false);
}

}  // namespace

void TDigPoint::DrawPlain(TShapeCanvas* aCanvas, bool lineFlag, int32_t extras)
{
  if (!GetValid()) return;
  const double m = MarkerNormalSize;
  const double x = GetX(), y = GetY(), z = GetZ();
  if (aCanvas) {
    const double r = 2.5 * m;
    PlainEllipse(*aCanvas, TShapePen{0, CanvasUnitScale, false}, TShapeBrush{kAzure, false},
                 {ShapeL(x - r), ShapeL(y - r)}, {ShapeL(x + r), ShapeL(y + r)});
  } else {
    // This is kAzure in floats: blue 0xFF is 1, green 0x7F about 0.5, red 0.
    SetCurrentColor4f(0, 0.5f, 1, 1);
    GLDrawSphere(float(x), float(y), float(z), float(3 * m));
    vectord3 s{};
    // The extras bits are tested separately, so 3 asks for both aids; the canvas branch ignores
    // them. When the two direction points coincide, s is zero and both ends of the arrow fall on
    // the landmark.
    if ((extras & 1) && calcSurfaceDir(s)) {
      const double L = 0.3 * Default3DViewScale;
      SetCurrentColor4f(0, 0, 1, 1);
      ArrowGL({x, y, z}, {x + L * s[0], y + L * s[1], z + L * s[2]}, 0.1 * L, MainEye());
    }
    if (extras & 2) DrawSymmetry(nullptr, MainEye());
  }
  if (!lineFlag) return;
  if (edgeExtent != 0) {
    // The line starts out horizontal, reaching edgeExtent to each side, and is then turned about
    // the landmark. At (50, 20) with an extent of 10 the ends before the turn are (40, 20) and
    // (60, 20).
    TVd2Array ends{{x - edgeExtent, y}, {x + edgeExtent, y}};
    RotateFloatPoints2D(ends, TotalEdgeAngle(x, y), x, y);
    const TFloatPoint p1{ends[0][0], ends[0][1]};
    const TFloatPoint p2{ends[1][0], ends[1][1]};
    if (aCanvas) {
      if (orientOnly)
        DrawAid<TDotLine>(*aCanvas, p1, p2, kBlue);
      else
        DrawAid<TArrow>(*aCanvas, p1, p2, kBlue);
    } else {
      SetCurrentColor4f(0, 0, 1, 1);
      ArrowGL({p1.x, p1.y, 0}, {p2.x, p2.y, 0}, 8 * m, MainEye());
    }
  }
  DrawReferenceArrows(aCanvas);
}

void TDigPoint::DrawReferenceArrows(TShapeCanvas* aCanvas)
{
  const TDigPointKind kind = GetKind();
  double dx = 0, dy = 0, dz = 0, length = 0, head = 0;
  // Here slots 3 and 4 hold the reference direction, while slot 0 just decides whether an arrow is
  // wanted. If it is empty, control falls through to the last branch and nothing is drawn.
  if ((kind == dk_Extreme || kind == dk_FirstExtreme) && points[0]) {
    if (!RotatedReferenceDirection(dynamic_cast<TXRPoint*>(points[3]),
                                   dynamic_cast<TXRPoint*>(points[4]), aux1, dx, dy, dz))
      return;
    length = 100;
    head = 10 * MarkerNormalSize;
  } else if (kind == dk_SelfExtreme || kind == dk_SelfFirstExtreme) {
    auto* curve = dynamic_cast<TDigSnake*>(points[0]);
    if (!curve) return;
    curve->DrawSelfAxis(aCanvas);
    // SelfAxis writes v1 only when its fit succeeds, so NaN marks it as unset; 0 could not, being
    // a possible coordinate.
    const float unset = std::nanf("");
    vector3 v0{}, v1{unset, unset, unset};
    curve->SelfAxis(v0, v1);
    if (std::isnan(v1[0])) return;
    // RotatedReferenceDirection takes points, so the two axis positions are wrapped in local ones
    // that live just for this branch.
    TXRPoint a, b;
    a.SetXYZ(v0[0], v0[1], v0[2]);
    b.SetXYZ(v1[0], v1[1], v1[2]);
    if (!RotatedReferenceDirection(&a, &b, aux1, dx, dy, dz)) return;
    length = 70;
    head = 8 * MarkerNormalSize;
  } else {
    return;
  }
  const double x = GetX(), y = GetY(), z = GetZ();
  if (aCanvas) {
    // The canvas drops dz, so a direction tilted out of the plane looks shorter: (0.6, 0, 0.8)
    // with length 100 gives an arrow 60 long.
    DrawAid<TArrow>(*aCanvas, {x, y}, {x + length * dx, y + length * dy}, kRed);
    return;
  }
  SetCurrentColor4f(1, 0, 0, 1);
  ArrowGL({x, y, z}, {x + length * dx, y + length * dy, z + length * dz}, head, MainEye());
}

void TDigPoint::DrawHighlight(TShapeCanvas* aCanvas, TElementHost* aXR, bool deep,
                              const vector3& eye)
{
  TXRPoint::DrawHighlight(aCanvas, aXR, deep, eye);
  if (GetValid()) DrawSymmetry(aCanvas, eye);
}

void TDigPoint::DrawSymmetry(TShapeCanvas* aCanvas, const vector3& eye)
{
  // The null test has to precede the read of the counterpart. Reading this landmark's validity
  // also runs a pending computation, so a construction that turns out invalid draws no line.
  if (!GetValid() || !symmetryPair || !symmetryPair->GetValid()) return;
  const double x = GetX(), y = GetY(), z = GetZ();
  const double px = symmetryPair->GetX(), py = symmetryPair->GetY(), pz = symmetryPair->GetZ();
  if (aCanvas) {
    DrawAid<TDotLine>(*aCanvas, {x, y}, {px, py}, kGreen);
    return;
  }
  SetCurrentColorTColor(kGreen);
  ArrowGL({x, y, z}, {px, py, pz}, 8 * MarkerNormalSize, eye);
}
