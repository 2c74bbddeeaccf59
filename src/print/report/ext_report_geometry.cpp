/*
 * Turns inches, millimetres and percentages into whole page pixels for the report, and maps its
 * pages to the window. The functions are pure arithmetic without shared state, so they can be
 * called in any order. Both graph functions divide their scale into 2S + 1 deviation widths, the
 * same span that ExtGraphZ limits a value to.
 */
#include "print/report/ext_report_geometry.h"

#include <algorithm>
#include <cmath>

int32_t ExtRound(double x)
{
  return static_cast<int32_t>(std::nearbyint(x));
}

TExtMargins ExtPageMargins(const std::array<double, 6>& m, double xr, double yr, int32_t width,
                           int32_t height)
{
  return {ExtRound(m[0] * xr),          ExtRound(m[1] * yr),
          ExtRound(width - m[2] * xr),  ExtRound(height - m[3] * yr),
          ExtRound(m[4] * yr),          ExtRound(height - m[5] * yr)};
}

TExtTableColumns ExtMeasColumns(int32_t left, int32_t right, int32_t n)
{
  TExtTableColumns c;
  // With n = 1 the width for two datasets still applies, so xEnd stops short of right: 1200 pixels
  // give unit 100, x0 at left + 400 and xEnd at left + 800.
  c.unit = ExtRound(double(right - left) / (4 * std::max(n, 2) + 4));
  c.x0 = left + 4 * c.unit;
  c.xEnd = c.x0 + 4 * n * c.unit;
  return c;
}

TExtVarGraph ExtVarGraphGeometry(int32_t left, int32_t right, int32_t n, int32_t S,
                                 int32_t barHeightMm, int32_t barSpacing, int32_t lineSpacing,
                                 bool keepSpace, double yr)
{
  TExtVarGraph g;
  g.unit = ExtRound(double(right - left) / (4 * std::max(n, 2) + 5));
  g.xG = left + 5 * g.unit;
  g.xMid = g.xG + ExtRound((right - g.xG) / 2.0);
  g.sdW = ExtRound(double(right - g.xG) / (2 * S + 1));
  const int32_t k = keepSpace ? 4 : n;
  g.barH = ExtRound(barHeightMm / 25.4 * yr);
  // Both spacings are percentages of the bar height, and 2540 is 100 percent times 25.4 mm per
  // inch. A 4 mm bar with spacing 50 at 254 pixels per inch gives barH 40 and gap 20.
  g.gap = ExtRound(double(barHeightMm) * barSpacing / 2540 * yr);
  g.pad = ExtRound(double(barHeightMm) * lineSpacing / 2540 * yr);
  g.rowH = k * g.barH + (k - 1) * g.gap + 2 * g.pad;
  return g;
}

TExtXRayGraph ExtXRayGraphGeometry(int32_t left, int32_t right, int32_t n, int32_t S,
                                   int32_t barHeightMm, int32_t lineSpacing, double yr)
{
  TExtXRayGraph g;
  g.groupW = ExtRound(double(right - left) / (4 * std::max(n, 2) + 5) * 4);
  // Counting back from right leaves the rounding remainder to the name column.
  g.xG = right - std::max(n, 2) * g.groupW;
  g.sdW = ExtRound(double(g.groupW) / (2 * S + 1));
  g.barH = ExtRound(barHeightMm / 25.4 * yr);
  g.pad = ExtRound(double(barHeightMm) * lineSpacing / 2540 * yr);
  g.rowH = g.barH + 2 * g.pad;
  return g;
}

double ExtGraphZ(double v, double mean, double sd, int32_t S)
{
  const double limit = S + 0.5;
  // The clamp turns -100 into the lower limit, which avoids a division by zero. With S = 2, a z of
  // 3 becomes 2.5.
  const double z = sd != 0 ? (v - mean) / sd : -100;
  return std::clamp(z, -limit, limit);
}

TExtHeaderLayout ExtHeaderBlocks(int32_t arrange, int32_t n, int32_t left, int32_t right,
                                 int32_t numW, int32_t padW)
{
  TExtHeaderLayout layout;
  if (arrange == 1) {
    layout.blocksPerRow = 2;
    layout.rows = 2;
  } else if (arrange == 2) {
    layout.blocksPerRow = 1;
    layout.rows = 4;
  }
  for (int32_t i = 0; i < 4; ++i) {
    TExtHeaderBlock& b = layout.blocks[size_t(i)];
    if (arrange == 1) {
      const int32_t w = (right - left) / 2;
      const int32_t c = i % 2;
      b.boxLeft = left + c * w;
      b.textRight = left + (c + 1) * w - padW;
    } else if (arrange == 2) {
      b.boxLeft = left;
      b.textRight = right - padW;
    } else {
      const int32_t w = ExtRound(double(right - left) / std::max(n, 1));
      b.boxLeft = left + i * w;
      b.textRight = left + (i + 1) * w - padW;
    }
    b.textLeft = n == 1 ? b.boxLeft : b.boxLeft + numW;
    b.row = i / layout.blocksPerRow;
  }
  return layout;
}

TExtPreviewMapping ExtPreviewMapping(bool pageWidthView, int32_t W, int32_t H, int32_t xr,
                                     int32_t yr, int32_t dw, int32_t dh)
{
  TExtPreviewMapping m;
  if (dw <= 0 || dh <= 0) return m;
  if (pageWidthView) {
    m.scale = double(dw) / W;
    return m;
  }
  const double a = double(dw) / dh;
  if (a > double(W + xr) / (H + yr)) {
    m.scale = double(dh) / (H + yr);
    // (H + yr) * a is the display width in page pixels. With W 800, H 1000, xr and yr 100 in a
    // display of 1100 x 550, a is 2, scale 0.5 and px (2200 - 800) / 2 = 700.
    m.px = ExtRound(((H + yr) * a - W) / 2);
  } else {
    m.scale = double(dw) / (W + xr);
    m.px = ExtRound(xr / 2.0);
  }
  m.py = ExtRound(yr / 2.0);
  return m;
}

TExtScrollRange ExtScrollRange(int32_t pages, int32_t H, int32_t yr, int32_t py, double v)
{
  TExtScrollRange r;
  if (H <= 0) return r;
  // yr / 4 counts a quarter inch of gap with each page. H 1000, yr 100, two pages, py 50 and v 500
  // give (2050 + 50 - 500) / 1000, or 160 percent.
  r.maximum = std::max(0, ExtRound((double(H + yr / 4) * pages + py - v) / H * 100));
  r.large = std::max(1, ExtRound(v / H * 100));
  r.small = std::max(1, r.large / 10);
  return r;
}
