// Rasterising the widgets into a volume's transfer tables, and the tables derived from
// them for the GPU and for empty-space skipping.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "volume/render/transfer_widget.h"

// Owns the widgets. Their order is the painting order: TRawVolume::FillLUT runs them front to
// back, and each one overwrites the cells it shares with earlier ones.
std::vector<std::unique_ptr<TTransferWidget>> TransferWidgets;

namespace {

// A cell's index is intensity * 256 + gradient, so the 256 gradient classes of one intensity lie
// next to each other.
constexpr size_t kLutCells = 256 * 256;

int32_t RoundInt(double v)
{
  return static_cast<int32_t>(std::nearbyint(v));
}

// The clamp comes before the cast because converting an out-of-range double to uint8_t is
// undefined. Ties go to the even number in the default rounding mode: 127.5 gives 128, 126.5 gives
// 126.
uint8_t RoundByte(double v)
{
  return static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
}

bool InRange(int32_t v)
{
  return v >= 0 && v <= 255;
}

// Channel blend of two colours at t (0 at a, 1 at b), red-green-blue-unused.
std::array<uint8_t, 4> Blend(const tagRGBTRIPLE& a, const tagRGBTRIPLE& b, double t)
{
  return {RoundByte(a.rgbtRed * (1 - t) + b.rgbtRed * t),
          RoundByte(a.rgbtGreen * (1 - t) + b.rgbtGreen * t),
          RoundByte(a.rgbtBlue * (1 - t) + b.rgbtBlue * t), 0};
}

// A fraction that stays finite where the interval is empty (a hand-edited file).
double SafeRatio(double num, double den)
{
  // An empty interval counts as fully passed: a rising ramp of no length is at its top, a falling
  // one at its bottom (1 - 1 = 0).
  return den != 0 ? num / den : 1.0;
}

// The ramp opacity of a box column or row at offset u from its start: rising up to
// a0*S, flat to a1*S, falling to S; shared boundaries take the later pass's value.
struct RampPass {
  // Both ends are inclusive cells, so neighbouring passes share one column or row.
  int32_t from, to;
  int pass;  // 0 rising, 1 plateau, 2 falling
};

// Whether the circular-slice test of the widget covers cell (x, y).
bool InSector(const TTransferWidget& w, int32_t x, int32_t y)
{
  const int32_t dx = x - w.origin.x, dy = y - w.origin.y;
  // Only the half plane from the origin upwards belongs to a slice, so atan's range of -90 to 90
  // degrees is enough.
  if (dy < 0) return false;
  const float r = std::sqrt(float(dx * dx + dy * dy));
  if (r < w.aux[0] || r > w.aux[1]) return false;
  double theta;
  // Avoids the division by zero on the origin's own row; the origin itself gets angle 0.
  if (dy == 0)
    theta = dx > 0 ? 90 : (dx < 0 ? -90 : 0);
  else
    theta = std::atan(double(dx) / dy) * 180.0 / std::numbers::pi;
  // The angle runs from the gradient axis towards higher intensity: dx = 10, dy = 10 gives 45
  // degrees.
  return theta >= w.aux[2] && theta <= double(w.aux[2]) + w.aux[3];
}

}  // namespace

void TTransferWidget::FillLUT(TTransferLUT& aLUT, TTransferSimpleLUT& aSimpleLUT) const
{
  // put checks the cell coordinates but not the table size, so a table that is too small is left
  // untouched.
  if (aLUT.size() < kLutCells) return;
  const int32_t ox = origin.x, oy = origin.y, w = width, h = height;
  const double tr = transparency;
  // A null rgb or a keeps that half of the cell. The twtOneD case relies on this to write colours
  // and opacities in two independent passes.
  auto put = [&](int32_t x, int32_t y, const std::array<uint8_t, 4>* rgb, const float* a) {
    if (!InRange(x) || !InRange(y)) return;
    TTransferQuad& q = aLUT[static_cast<size_t>(x) * 256 + static_cast<size_t>(y)];
    if (rgb) q.colors = *rgb;
    if (a) q.opacity = *a;
  };
  // Flags are only set here, so a class stays marked even if a later widget puts zero opacity over
  // it.
  auto mark = [&](int32_t x) {
    if (InRange(x)) aSimpleLUT[static_cast<size_t>(x)] = true;
  };

  switch (kind) {
    case twtBoxHorz:
    case twtBoxVert: {
      const bool horz = kind == twtBoxHorz;
      const int32_t o = horz ? ox : oy, S = horz ? w : h;
      // The ramp of a vertical box runs along the gradient, so every column of its width gets some
      // opacity and the columns can be marked up front.
      if (!horz && tr > 0)
        for (int32_t x = ox; x <= ox + w; ++x) mark(x);
      const double a0 = aux[0], a1 = aux[1];
      // With origin 87, width 80, aux 0.2 and 0.8 the passes are 87..103, 103..151 and 151..167.
      // Column 95 is half way up the rise: 8 / 16 = 0.5, times a transparency of 0.5 gives 0.25.
      const RampPass passes[3] = {{o, RoundInt(o + a0 * S), 0},
                                  {RoundInt(o + a0 * S), RoundInt(o + a1 * S), 1},
                                  {RoundInt(o + a1 * S), o + S, 2}};
      for (const RampPass& p : passes)
        for (int32_t u = p.from; u <= p.to; ++u) {
          double f = 1;
          if (p.pass == 0) f = SafeRatio(u - o, a0 * S);
          if (p.pass == 2) f = 1 - SafeRatio((u - o) - a1 * S, S - a1 * S);
          // The pass ends are rounded to cells, so f can overshoot: a rise of 10.6 cells runs to
          // cell 11, where 11 / 10.6 exceeds 1.
          const auto a = static_cast<float>(std::clamp(f, 0.0, 1.0) * tr);
          const auto rgb = Blend(color, secondColor, SafeRatio(u - o, S));
          if (horz) {
            if (a > 0) mark(u);
            for (int32_t y = oy; y <= oy + h; ++y) put(u, y, &rgb, &a);
          } else {
            for (int32_t x = ox; x <= ox + w; ++x) put(x, u, &rgb, &a);
          }
        }
      break;
    }
    case twtOneD: {
      // The shorter list limits the segments, so both can be indexed at i + 1; fewer than two
      // points write nothing.
      const auto nc = std::min<size_t>(colors.size(), colorPos.size());
      for (size_t i = 0; i + 1 < nc; ++i)
        for (int32_t x = RoundInt(ox + double(w) * colorPos[i]);
             x <= RoundInt(ox + double(w) * colorPos[i + 1]); ++x) {
          // The column is turned into a fraction of the width, then into a fraction of the
          // segment. With width 80 and points at 0 and 1, column ox + 40 gives t = 0.5, and yellow
          // to red blends to (255, 128, 0).
          const double t =
              SafeRatio(SafeRatio(x - ox, w) - colorPos[i], double(colorPos[i + 1]) - colorPos[i]);
          const auto rgb = Blend(colors[i], colors[i + 1], t);
          for (int32_t y = oy; y <= oy + h; ++y) put(x, y, &rgb, nullptr);
        }
      // The opacity points have their own positions, so their segments need not match those of the
      // colours.
      const auto na = std::min<size_t>(alphas.size(), alphaPos.size());
      for (size_t j = 0; j + 1 < na; ++j)
        for (int32_t x = RoundInt(ox + double(w) * alphaPos[j]);
             x <= RoundInt(ox + double(w) * alphaPos[j + 1]); ++x) {
          const double t =
              SafeRatio(SafeRatio(x - ox, w) - alphaPos[j], double(alphaPos[j + 1]) - alphaPos[j]);
          const auto a = static_cast<float>(
              std::clamp(alphas[j] * (1 - t) + alphas[j + 1] * t, 0.0, 1.0) * tr);
          if (a > 0) mark(x);
          for (int32_t y = oy; y <= oy + h; ++y) put(x, y, nullptr, &a);
        }
      break;
    }
    case twtCircularSlice: {
      if (tr > 0) {
        const double toRad = std::numbers::pi / 180.0;
        for (int32_t x = RoundInt(ox + aux[1] * std::sin(aux[2] * toRad));
             x <= RoundInt(ox + aux[1] * std::sin((double(aux[2]) + aux[3]) * toRad)); ++x)
          mark(x);
      }
      const std::array<uint8_t, 4> rgb{color.rgbtRed, color.rgbtGreen, color.rgbtBlue, 0};
      const auto a = static_cast<float>(tr);
      // Tests each cell of the table instead of deriving the sector's bounds, so a slice that
      // reaches past the border needs no special case.
      for (int32_t x = 0; x < 256; ++x)
        for (int32_t y = 0; y < 256; ++y)
          if (InSector(*this, x, y)) put(x, y, &rgb, &a);
      break;
    }
  }
}

void TTransferWidget::FillLUTBoolean(TTransferLUTBoolean& aLUT) const
{
  if (kind == twtCircularSlice) {
    for (int32_t x = 0; x < 256; ++x)
      for (int32_t y = 0; y < 256; ++y)
        if (InSector(*this, x, y)) aLUT[size_t(x)][size_t(y)] = true;
    return;
  }
  if (kind > twtOneD) return;
  // The cells are indexed directly here, so the bounds are clipped to 0..255 first. Both ends are
  // inclusive: a width of 80 covers 81 columns.
  for (int32_t x = std::max(origin.x, 0); x <= std::min(origin.x + width, 255); ++x)
    for (int32_t y = std::max(origin.y, 0); y <= std::min(origin.y + height, 255); ++y)
      aLUT[size_t(x)][size_t(y)] = true;
}

void TRawVolume::FillLUT()
{
  // Gives the table the size the widgets require and clears it; widgets touch only the cells they
  // cover, so old values would otherwise survive.
  theLUT.assign(kLutCells, TTransferQuad{});
  theSimpleLUT.fill(false);
  for (const auto& widget : TransferWidgets) widget->FillLUT(theLUT, theSimpleLUT);
  tfMap2D.assign(kLutCells * 4, 0);
  for (size_t c = 0; c < kLutCells; ++c) {
    const TTransferQuad& q = theLUT[c];
    // Stored blue, green, red, opacity, the reverse of the colour order in theLUT. tfMap1D uses
    // the same order.
    tfMap2D[4 * c] = q.colors[2];
    tfMap2D[4 * c + 1] = q.colors[1];
    tfMap2D[4 * c + 2] = q.colors[0];
    tfMap2D[4 * c + 3] = RoundByte(q.opacity * 255.0);
  }
  // Collapses the gradient axis: each intensity gets the opacity-weighted mean colour and the mean
  // opacity of its visible cells. Red 200 at opacity 0.2 and red 100 at 0.6 give (40 + 60) / 0.8 =
  // 125, with alpha 0.4 * 255 = 102.
  for (size_t g = 0; g < 256; ++g) {
    float S = 0, r = 0, gr = 0, bl = 0;
    int32_t count = 0;
    for (size_t G = 0; G < 256; ++G) {
      const TTransferQuad& q = theLUT[g * 256 + G];
      // Cells without opacity are not counted, so a widget covering few gradient classes is not
      // diluted by the empty rest.
      if (q.opacity <= 0) continue;
      S += q.opacity;
      ++count;
      r += q.colors[0] * q.opacity;
      gr += q.colors[1] * q.opacity;
      bl += q.colors[2] * q.opacity;
    }
    uint8_t* e = &tfMap1D[4 * g];
    if (S > 0) {
      e[0] = RoundByte(bl / S);
      e[1] = RoundByte(gr / S);
      e[2] = RoundByte(r / S);
      e[3] = RoundByte(S / count * 255.0);
    } else {
      e[0] = e[1] = e[2] = e[3] = 0;
    }
  }
  tfMap1D_loaded = false;
  // A brick stays empty only if no cell in the rectangle of its grey and gradient ranges has
  // opacity. This must follow the widget loop, since it reads the finished theLUT.
  for (THierarchicalBrick& b : theHBricks) {
    b.empty = true;
    for (int32_t g = b.minRaw; g <= b.maxRaw && b.empty; ++g)
      for (int32_t G = b.minGrad; G <= b.maxGrad && G < 256; ++G)
        if (theLUT[static_cast<size_t>(g) * 256 + G].opacity != 0) {
          b.empty = false;
          break;
        }
  }
}
