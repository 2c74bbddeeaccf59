// Transfer-function widgets painted over the histogram pane, in their colours or, in the
// picking pass, in the pick codes of their parts.
#include <cmath>
#include <numbers>

#include "render/draw_color.h"
#include "render/draw_pass.h"
#include "render/gl_entry_points.h"
#include "render/gl_projection.h"
#include "render/matrix_stack.h"
#include "render/primitives/draw_settings.h"
#include "render/primitives/line_primitives.h"
#include "render/primitives/round_shapes.h"
#include "render/primitives/solid_shapes.h"
#include "render/primitives/vertex_primitives.h"
#include "volume/render/transfer_widget.h"

float WidgetFillOpacity = 0.5f;

namespace {

// Sub-part codes of the pick colours.
enum : int32_t {
  // Cursor and SetDragMode use these values as plain numbers, so a change here has to be made
  // there as well. Each code must stay below 256, since the widget index sits above it in the pick
  // code.
  spLeft = 1,
  spRight = 2,
  spTop = 3,
  spBottom = 4,
  spFirstColor = 5,
  spTransparency = 6,
  spRamp0 = 7,
  spRamp1 = 8,
  spInnerRadius = 9,
  spOuterRadius = 10,
  spBody = 11,
  spStartEdge = 12,
  spEndEdge = 13,
  spSecondColor = 14,
  // The point's list index is added to this base. The limit of MaxControlPoints keeps colour codes
  // in 100..149, clear of the opacity points that start at 150.
  spColorPoint = 100,
  spOpacityPoint = 150
};

constexpr float HandleRadius = 3.0f;
// Lifts handles above their own widget by less than the step of 1 between consecutive widget
// indices.
constexpr float HandleDepth = 0.1f;

void White() { SetCurrentColor4f(1, 1, 1, 1); }
void Blue() { SetCurrentColor4f(0, 0, 1, 1); }
void SetOpaqueColour(const tagRGBTRIPLE& c) { SetCurrentColor4ub(c.rgbtRed, c.rgbtGreen, c.rgbtBlue, 255); }

v4Byte WithAlpha(const tagRGBTRIPLE& c, uint8_t alpha) { return {c.rgbtRed, c.rgbtGreen, c.rgbtBlue, alpha}; }

// Puts back the light settings and the model-view matrix of the caller.
class TWidgetFrame {
public:
  // light_ takes its copy in the initialiser list, before the body overwrites LightSettings.
  explicit TWidgetFrame(int32_t index) : light_(LightSettings)
  {
    LightSettings = DefaultLightSettings;  // the light of handles drawn on top
    ModelViewStack->PushMatrix();
    ModelViewStack->Translate(0, 0, index);
  }
  // Runs on each way out of Draw, including the early returns for boxes and twtOneD, and the pop
  // also drops translations Draw added later.
  ~TWidgetFrame()
  {
    ModelViewStack->PopMatrix();
    LightSettings = light_;
  }
  TWidgetFrame(const TWidgetFrame&) = delete;
  TWidgetFrame& operator=(const TWidgetFrame&) = delete;

private:
  TLightSettings light_;
};

// Two triangles of the quad x0..x1 x y0..y1 with the colours of its left and right
// (horizontal) or bottom and top (vertical) sides.
void AddQuad(TV3Array& v, TV4ByteArray& c, float x0, float y0, float x1, float y1,
             v4Byte first, v4Byte second, bool alongY)
{
  const vector3 rightTop{x1, y1, 0}, leftTop{x0, y1, 0}, leftBottom{x0, y0, 0}, rightBottom{x1, y0, 0};
  // The colour of each corner: left/right for a horizontal ramp, bottom/top for a vertical one.
  const v4Byte rt = second, lt = alongY ? second : first, lb = first, rb = alongY ? first : second;
  // The triangles share the diagonal from right top to left bottom. The colours below must follow
  // the same corner order, because the two arrays are matched by position.
  v.insert(v.end(), {rightTop, leftTop, leftBottom, rightTop, leftBottom, rightBottom});
  c.insert(c.end(), {rt, lt, lb, rt, lb, rb});
}

}  // namespace

void TTransferWidget::Draw() const
{
  // Has to be a named local: a temporary would restore the matrix and the light at the end of this
  // statement.
  const TWidgetFrame frame(index);
  // The body of widget 2, for example, gets 2 * 256 + 11 = 523.
  const int32_t code = index * 256;
  uint8_t A = 1;
  // Fill opacity 0.5 and transparency 0.5 give 63.75, rounded to 64.
  if (!drawOutlineOnly)
    A = uint8_t(std::min(255.0, std::nearbyint(double(WidgetFillOpacity) * transparency * 255)));
  const float L = selected ? 3.0f : 1.0f;
  const auto ox = float(origin.x), oy = float(origin.y), w = float(width), h = float(height);
  // Sets only the pick code; the visible colour is whatever was current before the call, so
  // callers choose it first. The same holds for sphere.
  auto line = [&](int32_t sub, float x1, float y1, float x2, float y2) {
    SetPickColor(code + sub);
    GLDrawThickLine2D(x1, y1, x2, y2, L);
  };
  auto sphere = [&](int32_t sub, float x, float y, float depth = HandleDepth) {
    SetPickColor(code + sub);
    GLDrawSphere(x, y, depth, HandleRadius);
  };
  auto edges = [&] {
    Blue();
    line(spLeft, ox, oy, ox, oy + h);
    line(spRight, ox + w, oy, ox + w, oy + h);
    line(spBottom, ox, oy, ox + w, oy);
    line(spTop, ox, oy + h, ox + w, oy + h);
  };

  if (kind == twtBoxHorz || kind == twtBoxVert) {
    const bool alongY = kind == twtBoxVert;
    auto lerp = [&](float f, uint8_t alpha) {
      auto mix = [f](uint8_t a, uint8_t b) { return uint8_t(std::nearbyint(a * (1.0 - f) + b * double(f))); };
      return v4Byte{mix(color.rgbtRed, secondColor.rgbtRed), mix(color.rgbtGreen, secondColor.rgbtGreen),
                    mix(color.rgbtBlue, secondColor.rgbtBlue), alpha};
    };
    const float extent = alongY ? h : w, start = alongY ? oy : ox;
    // The same four stops that FillLUT uses for its passes: start 87, extent 80, aux 0.2 and 0.8
    // give 87, 103, 151 and 167.
    const float p[4] = {start, start + aux[0] * extent, start + aux[1] * extent, start + extent};
    // Alpha is 0 at both outer stops and A at the inner ones, so the fill shows the rise, plateau
    // and fall of the opacity. From white to yellow, the stop at 0.2 has blue 255 * 0.8 = 204.
    const v4Byte c[4] = {WithAlpha(color, 0), lerp(aux[0], A), lerp(aux[1], A), WithAlpha(secondColor, 0)};
    TV3Array vertices;
    TV4ByteArray fill;
    for (int k = 0; k < 3; ++k) {
      if (alongY)
        AddQuad(vertices, fill, ox, p[k], ox + w, p[k + 1], c[k], c[k + 1], true);
      else
        AddQuad(vertices, fill, p[k], oy, p[k + 1], oy + h, c[k], c[k + 1], false);
    }
    // The fill covers the whole box, so it goes first; lines and handles drawn later take over
    // their own pixels in the picking pass.
    SetPickColor(code + spBody);
    GLDrawColoredVertices(GL_TRIANGLES, vertices, fill);
    White();
    if (alongY) {
      line(spRamp0, ox, p[1], ox + w, p[1]);
      line(spRamp1, ox, p[2], ox + w, p[2]);
    } else {
      line(spRamp0, p[1], oy, p[1], oy + h);
      line(spRamp1, p[2], oy, p[2], oy + h);
    }
    edges();
    SetOpaqueColour(color);
    sphere(spFirstColor, ox, oy + h);
    SetOpaqueColour(secondColor);
    sphere(spSecondColor, ox + w, oy + h);
    White();
    // Sits on the lower edge at the fraction given by transparency, matching the horizontal drag
    // of mode 7: origin 87, width 80 and 0.5 put it at 127.
    sphere(spTransparency, ox + w * transparency, oy);
    return;
  }

  if (kind == twtOneD) {
    TV3Array vertices;
    TV4ByteArray fill;
    // The shorter list decides, so incomplete points are not drawn and both lists can be indexed
    // at k + 1.
    const size_t n = std::min(colorPos.size(), colors.size());
    for (size_t k = 0; k + 1 < n; ++k)
      AddQuad(vertices, fill, ox + w * colorPos[k], oy, ox + w * colorPos[k + 1], oy + h,
              WithAlpha(colors[k], A), WithAlpha(colors[k + 1], A), false);
    SetPickColor(code + spBody);
    GLDrawColoredVertices(GL_TRIANGLES, vertices, fill);

    White();
    // Code 0 carries sub-part 0, which yields the default cursor and no drag mode, so the guide
    // lines and the curve do not act as handles.
    SetPickColor(0);
    TGraphicInfo pen;
    pen.penDashStyle = DashStyleDash;
    pen.penDashFactor = 1.0f;
    pen.penWidth = 1.5f;
    // The dashed levels mark opacity 0 and 1 of the curve, which leaves a tenth of the height free
    // below and above.
    for (float level : {0.1f, 0.9f})
      GLDrawStyledPolyline({{ox, oy + level * h, 0}, {ox + w, oy + level * h, 0}}, pen, {0, 0, 1}, false);
    const size_t points = std::min(alphaPos.size(), alphas.size());
    auto curvePoint = [&](size_t j) {
      // Opacity maps to 10..90 percent of the height: with height 100, 0 lies at 10, 0.5 at 50 and
      // 1 at 90. Drag divides by the same 0.8, so both places have to change together.
      return vector3{ox + w * alphaPos[j], oy + 0.1f * h + alphas[j] * h * 0.8f, 0};
    };
    TV3Array curve;
    for (size_t j = 0; j < points; ++j) curve.push_back(curvePoint(j));
    SetPickColor(0);
    if (curve.size() > 1) GLDrawVertices(GL_LINE_STRIP, curve);
    edges();
    White();
    // Handles come after the edges, so a point on the border, such as the first or last one, can
    // still be grabbed.
    for (size_t j = 0; j < points; ++j) {
      const vector3 p = curvePoint(j);
      sphere(spOpacityPoint + int32_t(j), p[0], p[1]);
    }
    for (size_t k = 0; k < n; ++k) {
      SetOpaqueColour(colors[k]);
      // Colour points sit on the top edge, since they have a position but no height of their own.
      sphere(spColorPoint + int32_t(k), ox + w * colorPos[k], oy + h);
    }
    return;
  }

  // Circular slice: a ring sector about the origin from aux[2] over aux[3] degrees,
  // measured from the gradient axis towards higher intensity.
  constexpr double Radians = std::numbers::pi / 180.0;
  const double s = aux[2] * Radians, e = (double(aux[2]) + aux[3]) * Radians;
  // GLDrawArc takes radii and angles but no centre, so the matrix is moved to the slice's origin
  // for the two arcs.
  ModelViewStack->Translate(ox, oy, 0);
  {
    // ShadingMode is shared state in DrawPass; it is saved here and put back after the arcs so
    // that later drawing is unaffected.
    const uint8_t shading = DrawPass.ShadingMode;
    DrawPass.ShadingMode = 1;
    SetCurrentColor4ub(color.rgbtRed, color.rgbtGreen, color.rgbtBlue, A);
    SetPickColor(code + spBody);
    GLDrawArc(aux[0], aux[1], aux[2], aux[3], false);
    Blue();
    SetPickColor(code + spBody);
    GLDrawArc(aux[0], aux[1], aux[2], aux[3], true);
    DrawPass.ShadingMode = shading;
  }
  // Back to pane coordinates, just above the widget's own depth.
  ModelViewStack->Translate(-ox, -oy, HandleDepth);
  auto at = [&](double r, double t) {
    // Sine gives x and cosine gives y because angles start at the gradient axis, as in InSector:
    // radius 70 at 90 degrees is (ox + 70, oy).
    return std::array<float, 2>{float(ox + r * std::sin(t)), float(oy + r * std::cos(t))};
  };
  SetCurrentColor4f(0, 1, 1, 1);
  for (auto [sub, t] : {std::pair{spStartEdge, s}, std::pair{spEndEdge, e}}) {
    const auto inner = at(aux[0], t), outer = at(aux[1], t);
    line(sub, inner[0], inner[1], outer[0], outer[1]);
  }
  SetCurrentColor4f(1, 1, 0, 1);
  const auto innerEnd = at(aux[0], e), outerEnd = at(aux[1], e), outerStart = at(aux[1], s);
  // Depth 0 here, as the matrix already contains HandleDepth. Both radius handles sit at the end
  // angle, the place from which Drag computes the new radius.
  sphere(spInnerRadius, innerEnd[0], innerEnd[1], 0);
  sphere(spOuterRadius, outerEnd[0], outerEnd[1], 0);
  SetOpaqueColour(color);
  sphere(spFirstColor, outerStart[0], outerStart[1], 0);
  White();
  // Runs along the inner arc from start to end angle: from -80 to 80 degrees, a transparency of
  // 0.5 lies at 0, straight above the origin.
  const auto handle = at(aux[0], s + transparency * (e - s));
  sphere(spTransparency, handle[0], handle[1], HandleDepth);
}
