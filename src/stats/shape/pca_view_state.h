#pragma once
// What the PCA viewer keeps beside its one window for the whole run: the shape display
// options, the zooms of its views, the movie settings and the specimen groups' default
// palette, with the values they hold when the program starts.

#include <array>
#include <cstdint>
#include <string>

#include "framework/shared_records.h"
#include "framework/translation/resource_string.h"
#include "stats/shape/specimen_table.h"

// The item of the view list that shows the drawings of every view; a user text, so a
// translation changes what the list shows and what the drawing looks for alike.
extern const ResourceString SAllViews;

// The options of the shape views ("Shape Options").
struct TShapeDisplayOptions {
  bool pcaShowAxes = true;
  bool pcaShowLines = true;
  bool pcaShowPositive = true;
  bool pcaShowNegative = false;
  bool pcaShowLabels = false;
  bool pcaShowConsensus = false;
  bool pcaShowCurrent = false;
  bool pcaShowTableData = false;
  int32_t pcaLineWidth = 1;  // 1..8
  int32_t pcaMarkerSize = 20;  // 1..100
  std::string pcaDrawingView;  // "<none>", SAllViews or a view of the template
  int32_t pcaDrawingStyle = -1;  // -1 as in the template, 0..9 a view style
};

// Ranges of the views' zooms.
constexpr int32_t kHalfExtentMin = 100, kHalfExtentMax = 5000;
constexpr float kShapeZoomMin = 1, kShapeZoomMax = 5000;
constexpr float kPlotZoomMin = 50, kPlotZoomMax = 3000;

struct TViewerZooms {
  int32_t pcaHalfExtent = 1000;  // half the shorter side of the 2D view, drawing units
  float pcaShapeZoom = 1500;  // half the shorter side of the 3D shape view
  float plotZoom = 800;  // extent of the 3D plot
};

// The zoom after a wheel turn of delta (120 a notch; forward zooms in by 15 %).
int32_t WheelHalfExtent(int32_t h, int32_t delta);
float WheelShapeZoom(float z, int32_t delta);
// The plot zoom changed by r of itself, clamped.
float ChangedPlotZoom(float z, double r);

// The number of frames asked for is the movie's own (TMovie::MovieFramesWanted).
struct TMovieSettings {
  bool pcaMovieSkipLast = false;
  bool pcaMovieLoop = false;
};
