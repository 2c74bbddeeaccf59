#pragma once
// The settings of the PCA viewer's scatter plot: per group of specimens its visibility,
// marker and regression curve, and for the whole plot its axes, back planes, drop lines,
// group statistics, size axis, colouring by X, group connection and movie markers. One
// program-wide instance (PlotSettings) is read by the drawing and written by the Plot
// Options dialog; seven per-group settings go to the settings file.

#include <array>
#include <cstdint>
#include <string>

#include "framework/shared_records.h"
#include "stats/shape/specimen_table.h"

// Marker shapes as the 3D primitives number them: Cross, Square, Circle, Diamond,
// Triangle, InvTriangle, Dot.
constexpr int32_t kPlotMarkerTypes = 7;
extern const std::array<const char*, kPlotMarkerTypes> MarkerTypeNames;

using TPlotColor = tagRGBTRIPLE;  // blue, green, red
using TPlotColorMap = std::array<tagRGBTRIPLE, 256>;
template <class T>
using TPerGroup = std::array<T, kGroupCount>;

constexpr TPlotColor PlotRGB(uint8_t r, uint8_t g, uint8_t b) { return TPlotColor{b, g, r}; }

struct TPlotSettings {
  TPerGroup<bool> groupVisible;
  TPerGroup<uint8_t> groupMarker{2, 2, 6, 1, 1, 4, 4, 3, 3, 5};
  TPerGroup<TPlotColor> groupColor{PlotRGB(220, 150, 45),  PlotRGB(28, 28, 255),
                                   PlotRGB(227, 206, 166), PlotRGB(153, 154, 251),
                                   PlotRGB(44, 160, 51),   PlotRGB(138, 223, 178),
                                   PlotRGB(0, 127, 255),   PlotRGB(111, 191, 253),
                                   PlotRGB(154, 61, 106),  PlotRGB(214, 178, 202)};
  TPerGroup<TPlotColor> groupLineColor;  // 0.4 of groupColor at start
  TPerGroup<int32_t> groupSize;
  TPerGroup<bool> groupFill;
  TPerGroup<bool> groupOutline;
  TPerGroup<bool> groupFlat;
  TPerGroup<int32_t> groupRegression{};  // 0 none, 1 linear, 2 quadratic, 3 cubic

  uint8_t keyframeMarker = 2;
  TPlotColor keyframeColor = PlotRGB(0, 255, 0);
  bool keyframesVisible = true;
  uint8_t currentMarker = 2;
  TPlotColor currentColor = PlotRGB(0, 255, 0);
  bool currentVisible = true;
  bool frameMarkersFlat = false;
  int32_t frameMarkerSize = 15;
  bool frameMarkerOutline = true;

  int32_t axesStyle = 1;  // 0 none, 1 box, 2 tripod, 3 cross
  int32_t axesExtents = 0;  // 0 auto, 1 2 SDs, 2 3 SDs, 3 4 SDs
  int32_t axesLineWidth = 1;
  TPlotColor axesColor = PlotRGB(0, 0, 0);
  bool sdUnits = true;
  bool axesTitles = true;
  bool tickmarks = true;
  bool axesLabels = true;
  int32_t labelPosition = 0;  // 0 back, 1 centre, 2 front
  bool ticksAutoOrientation = true;
  std::array<bool, 3> backPlane{};  // X-Z, X-Y, Y-Z
  std::array<TPlotColor, 3> backPlaneColor{PlotRGB(220, 220, 220), PlotRGB(220, 220, 220),
                                           PlotRGB(220, 220, 220)};
  std::array<bool, 3> backGrid{};
  std::array<TPlotColor, 3> gridColor{PlotRGB(128, 128, 128), PlotRGB(128, 128, 128),
                                      PlotRGB(128, 128, 128)};
  int32_t gridLineWidth = 1;

  int32_t showGroups = 2;  // 0 individuals, 1 average, 2 both
  int32_t variability = 2;  // 0 none, 1 standard deviation, 2 standard error
  bool joinPairs = false;
  int32_t statLineWidth = 1;
  bool dropXZ = false, dropXY = false, dropYZ = false;
  int32_t dropLineWidth = 1;
  TPlotColor dropLineColor = PlotRGB(255, 0, 0);
  bool sizeAxis = false;
  int32_t sizeAxisLineWidth = 1;
  TPlotColor sizeAxisColor = PlotRGB(0, 0, 0);
  bool colorByX = false;
  TPlotColorMap colorMap{};
  std::string colorMapName;
  bool connectGroups = false;
  int32_t connectFrom = 0, connectTo = 1;
  bool connectNormalPlane = false;
  int32_t connectLineWidth = 1;
  TPlotColor connectColor = PlotRGB(96, 96, 96);

  TPlotSettings();
};

// The settings of this program run.
TPlotSettings& PlotSettings();
