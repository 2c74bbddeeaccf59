/*
 * Draws the sample pictures of the drawings editor onto bitmaps. DrawLineStyleSample strokes one
 * short line, dashed by what LineStylePattern returns. DrawKindPreview builds a temporary
 * TXRGraphic on four points from SampleOf, scales a window of 100 x 100 units onto the bitmap and
 * lets the graphic draw itself through a TShapeCanvas. For that draw it changes the global
 * UnitsPerMillimetre, which is restored on return.
 */
#include "ui/editors/drawings/drawing_preview.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/elements/xray_point.h"
#include "document/measure/drawing.h"
#include "platform/bitmap.h"
#include "platform/drawing_graphics.h"
#include "platform/drawing_matrix.h"
#include "platform/drawing_pen.h"
#include "render/shapes2d/shape_canvas.h"

namespace {

constexpr double kOff = 200;  // off the picture

// The points and aux1 are in window units and get divided by the canvas scale before use; aux2 is
// passed on as it stands.
struct TSample {
  double points[4][2];
  double aux1;
  double aux2;
};

TSample SampleOf(TGraphicKind kind)
{
  switch (kind) {
    case gk_Pie:
    case gk_Arc: return {{{80, 15}, {40, 80}, {10, 10}, {kOff, kOff}}, 50, 0};
    case gk_PieVar:
    case gk_ArcVar: return {{{80, 15}, {40, 80}, {10, 10}, {40, 40}}, 0, 0};
    case gk_CircleSeg: return {{{40, 80}, {10, 10}, {80, 15}, {40, 40}}, 50, 45};
    case gk_svgPath: return {{{10, 50}, {90, 50}, {0, 0}, {0, 0}}, 0, 0};
    case gk_UpperIncisor: return {{{80, 90}, {25, 10}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    case gk_LowerIncisor: return {{{80, 10}, {30, 90}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    case gk_UpperMolar:
    case gk_UpperCanine:
    case gk_UpperFirstPremolar:
    case gk_UpperSecondPremolar:
    case gk_UpperIncisorFrontal: return {{{50, 90}, {45, 10}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    case gk_UpperMolarFrontal: return {{{50, 90}, {50, 10}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    case gk_LowerMolar:
    case gk_LowerCanine:
    case gk_LowerFirstPremolar:
    case gk_LowerSecondPremolar:
    case gk_LowerIncisorFrontal: return {{{50, 10}, {45, 90}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    case gk_LowerMolarFrontal: return {{{45, 10}, {45, 90}, {kOff, kOff}, {kOff, kOff}}, 0, 0};
    default: {
      // The kinds without a case share one set of points; of these, the two marker kinds get 10 as
      // aux1 and the rest 0.
      const double size = kind == gk_Markers || kind == gk_PCAConsensusMarkers ? 10 : 0;
      return {{{15, 15}, {80, 80}, {20, 55}, {80, 15}}, size, 0};
    }
  }
}

// Sets a global for the lifetime of the scope.
template <class T>
class TScopedValue {
public:
  // The old value is copied before the body overwrites the variable. The destructor puts it back
  // on every way out of the scope, exceptions included.
  TScopedValue(T& variable, T value) : variable_(variable), saved_(variable) { variable = value; }
  ~TScopedValue() { variable_ = saved_; }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

private:
  T& variable_;
  T saved_;
};

}  // namespace

uint16_t LineStylePattern(DashStyle style, uint16_t custom)
{
  const auto index = static_cast<size_t>(style);
  // Style 1 gives 14, style 5 gives custom. A negative style turns into a huge index and takes
  // custom as well.
  return index < kStandardDashPatterns.size() ? kStandardDashPatterns[index] : custom;
}

void DrawLineStyleSample(Bitmap& target, int x, int y, int height, DashStyle style,
                         uint16_t customPattern, uint32_t argb)
{
  TGPGraphics graphics(target);
  // Crisp dashes, as a plain (not smoothed) surface draws them.
  graphics.SetSmoothingMode(SmoothingModeNone);
  TGPPen pen(argb, 2);
  if (style != DashStyleSolid) pen.SetDashPattern(1, LineStylePattern(style, customPattern));
  // Integer division rounds down: y = 0 and height = 17 give 8.
  const float middle = static_cast<float>(y + height / 2);
  graphics.DrawLine(&pen, static_cast<float>(x + 2), middle, static_cast<float>(x + 47), middle);
}

void DrawKindPreview(Bitmap& target, const TKindPreviewInput& input)
{
  // Checked before the cast, so a number outside 0 to 31 never becomes a TGraphicKind; the bitmap
  // is left as it was.
  if (input.kind < 0 || input.kind >= 32) return;
  const auto kind = static_cast<TGraphicKind>(input.kind);
  TXRGraphic graphic;
  graphic.SetKind(input.kind);
  if (graphic.UsesPCA() || graphic.UsesCurve()) return;

  const double drawScale = CanvasUnitScale;
  const TSample sample = SampleOf(kind);
  graphic.penWidth = 1;
  graphic.penUnits = 1;
  graphic.markerType = input.markerType;
  graphic.aux1 = sample.aux1 / drawScale;
  graphic.aux2 = sample.aux2;
  graphic.option1 = kind == gk_svgPath ? 0 : input.option;
  graphic.auxTxt = input.auxTxt;
  std::vector<std::unique_ptr<TXRPoint>> points;
  for (int i = 0; i < 4; ++i) {
    double px = sample.points[i][0] / drawScale;
    const double py = sample.points[i][1] / drawScale;
    // For the kinds from gk_UpperIncisor on, a nonzero option mirrors the first two points left to
    // right: x = 80 becomes 20. The last two stay where they are.
    if (kind >= gk_UpperIncisor && input.option != 0 && i < 2) px = 100 / drawScale - px;
    points.push_back(TXRPoint::Build(px, py));
  }
  graphic.points.clear();
  // The graphic gets bare pointers while the vector keeps ownership, so the vector has to outlive
  // the Draw call.
  for (auto& p : points) graphic.points.push_back(p.get());

  // The shorter side decides: a bitmap of 200 x 150 gives 1.5, and the window covers its left 150
  // pixels. An empty bitmap gives 0 and leaves before 1 / scale is formed.
  const double scale = std::min(target.Width(), target.Height()) / 100.0;
  if (scale <= 0) return;
  TGPGraphics graphics(target);
  graphics.SetTransform(
      TGPMatrix(static_cast<float>(scale), 0, 0, static_cast<float>(scale), 0, 0));
  TShapeCanvas canvas{&graphics, &target, 1 / scale, {}};
  // Has to stand before Draw and in the same scope, so that the value 1 holds for the whole
  // drawing.
  TScopedValue<int32_t> unitsPerMM(UnitsPerMillimetre, 1);
  graphic.Draw(&canvas, nullptr, -1, vector3{0, 0, 1});
}
