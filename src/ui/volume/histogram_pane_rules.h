#pragma once
// The arithmetic of the histogram window's two panes, free of any window: pick codes,
// pane coordinates, the rules that keep the pending display window valid and the
// threshold steps of a drag.

#include <cstdint>

class TRawVolume;

// Pick codes: 0 nothing, 1 and 2 the primary and secondary threshold, 3 and 4 the lower
// and upper bound of the pending window (lower pane), (p + 1) * 256 + s sub-part s of the
// widget at list position p (upper pane).
inline constexpr int32_t PickPrimary = 1;
inline constexpr int32_t PickSecondary = 2;
inline constexpr int32_t PickWindowMin = 3;
inline constexpr int32_t PickWindowMax = 4;
inline constexpr int32_t PickCode(int32_t widget, int32_t subPart)
{
  return (widget + 1) * 256 + subPart;
}
// The widget position of an upper-pane code (-1 for codes below 256) and its sub-part.
inline constexpr int32_t PickedWidget(int32_t code)
{
  return code / 256 - 1;
}
inline constexpr int32_t PickedSubPart(int32_t code)
{
  return code % 256;
}

// Margin in pixels around the histogram square of the upper pane.
inline constexpr int32_t HistogramMargin = 10;
// Offset of a Word voxel value in the up-down controls.
inline constexpr int32_t UpDownOffset = -32768;

// The orthographic region a pane shows.
struct TPaneView {
  double left = 0, right = 1, bottom = 0, top = 1;
  // The viewport inside the pane, in pixels from its bottom-left corner.
  int32_t vx = 0, vy = 0, vw = 1, vh = 1;
};

// Upper pane: cells, the histogram's full width, y cut above when wider than high.
TPaneView UpperPaneView(int32_t w, int32_t h);
// Lower pane: voxel values globalMin..globalMax (0..255 without a usable range) by
// 0..100, inset by 5 pixels.
TPaneView LowerPaneView(const TRawVolume* volume, int32_t w, int32_t h);
// A pane pixel (from the top-left corner) in pane units, each rounded half to even.
void UnProjectPanePoint(const TPaneView& view, int32_t h, int32_t& x, int32_t& y);
// The width of n pixels in a pane's x units.
double PaneUnitsOfPixels(const TPaneView& view, int32_t n);

// The intensity class of threshold k, its value clamped into 0..65535 first (values
// outside, left by clipping voxels, must not index the lookup).
uint8_t ThresholdClass(const TRawVolume& volume, int32_t k);

// The pending window's lower or upper bound moved to v under the window rules: inside
// the value range, below (above) the other bound, at least 255 values wide, held in
// 0..65535.
void SetPendingWindowMin(TRawVolume& volume, int32_t v);
void SetPendingWindowMax(TRawVolume& volume, int32_t v);

// A threshold dragged by dx cells in the upper pane: Round(dx (winMax - winMin) / 255)
// added; the value before both thresholds are clamped into the window.
int32_t DragThresholdByCells(TRawVolume& volume, int32_t k, int32_t dx);
// A threshold dragged by dx values in the lower pane, held in globalMin..globalMax.
void DragThresholdByValues(TRawVolume& volume, int32_t k, int32_t dx);

// The preview fill opacity one step more or less transparent (0.1..0.9).
float MoreTransparent(float opacity);
float LessTransparent(float opacity);
