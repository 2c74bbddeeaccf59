/*
 * Converts between pane pixels and histogram units and applies the limits on thresholds, window
 * bounds and opacity. The two view functions fill a TPaneView that the two conversion functions
 * read; the remaining functions work on a volume's fields or on a plain opacity.
 */
#include "ui/volume/histogram_pane_rules.h"

#include <algorithm>
#include <cmath>

#include "volume/record/raw_volume.h"

TPaneView UpperPaneView(int32_t w, int32_t h)
{
  w = std::max(w, 1);
  h = std::max(h, 1);
  // The pixel margin in cells: a pane 400 pixels wide gives 10 * 256 / 400 = 6.4, so x runs from
  // -6.4 to 262.4.
  const auto m = float(double(HistogramMargin * 256) / w);
  TPaneView view;
  view.left = -m;
  view.right = 256 + m;
  view.bottom = -m;
  // The height uses the scale of the width, which keeps cells square: 200 pixels of height in that
  // pane give 128 + 6.4.
  view.top = double(h) / w * 256 + m;
  view.vw = w;
  view.vh = h;
  return view;
}

TPaneView LowerPaneView(const TRawVolume* volume, int32_t w, int32_t h)
{
  TPaneView view;
  view.left = 0;
  view.right = 255;
  if (volume && volume->globalMin < volume->globalMax) {
    view.left = volume->globalMin;
    view.right = volume->globalMax;
  }
  view.bottom = 0;
  view.top = 100;
  view.vx = 5;
  view.vy = 5;
  view.vw = std::max(w - 10, 1);
  view.vh = std::max(h - 10, 1);
  return view;
}

void UnProjectPanePoint(const TPaneView& view, int32_t h, int32_t& x, int32_t& y)
{
  // Mouse y counts down from the top, view y up from the bottom.
  const double wx = x, wy = h - y;
  const double ox = view.left + (wx - view.vx) / view.vw * (view.right - view.left);
  const double oy = view.bottom + (wy - view.vy) / view.vh * (view.top - view.bottom);
  x = int32_t(std::nearbyint(ox));
  y = int32_t(std::nearbyint(oy));
}

double PaneUnitsOfPixels(const TPaneView& view, int32_t n)
{
  return double(n) / view.vw * (view.right - view.left);
}

uint8_t ThresholdClass(const TRawVolume& volume, int32_t k)
{
  return volume.Win16bitLUT[size_t(std::clamp(volume.volThresholds[size_t(k & 1)], 0, 65535))];
}

void SetPendingWindowMin(TRawVolume& volume, int32_t v)
{
  const int32_t other = volume.tempwinMax;
  // The order matters, as a later rule overrides an earlier one: with the upper bound at 1000, v =
  // 900 ends at 745.
  if (v < volume.globalMin) v = volume.globalMin;
  if (v >= other) v = other - 1;
  if (other - v < 255) v = other - 255;
  volume.tempwinMin = uint16_t(std::clamp(v, 0, 65535));
}

void SetPendingWindowMax(TRawVolume& volume, int32_t v)
{
  const int32_t other = volume.tempwinMin;
  if (v > volume.globalMax) v = volume.globalMax;
  if (v <= other) v = other + 1;
  if (v - other < 255) v = other + 255;
  volume.tempwinMax = uint16_t(std::clamp(v, 0, 65535));
}

int32_t DragThresholdByCells(TRawVolume& volume, int32_t k, int32_t dx)
{
  int32_t& t = volume.volThresholds[size_t(k & 1)];
  // In a window of 1000..3550 a drag of three cells adds 3 * 2550 / 255 = 30.
  t += int32_t(std::nearbyint(double(dx * (volume.winMax - volume.winMin)) / 255));
  const int32_t shown = t;
  for (int32_t& each : volume.volThresholds)
    each = std::clamp<int32_t>(each, volume.winMin, volume.winMax);
  return shown;
}

void DragThresholdByValues(TRawVolume& volume, int32_t k, int32_t dx)
{
  int32_t& t = volume.volThresholds[size_t(k & 1)];
  t += dx;
  if (t > volume.globalMax) t = volume.globalMax;
  if (t < volume.globalMin) t = volume.globalMin;
}

float MoreTransparent(float opacity)
{
  const auto v = float(double(opacity) - 0.1);
  return v < 0.1f ? 0.1f : v;
}

float LessTransparent(float opacity)
{
  const auto v = float(double(opacity) + 0.1);
  return v > 0.9f ? 0.9f : v;
}
