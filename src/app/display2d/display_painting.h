#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "framework/program/services.h"
#include "framework/vector_types.h"

class TDisplayToolLayers;
class TOpenPatients;
class TRadiograph;
struct TShapeCanvas;

// The layers of the 2D picture drawn on a canvas whose world coordinates are logical
// units (data units times CanvasUnitScale); used by the display and by printing.

// The tracings of the open patients: other visible patients (last slot first; only on
// screen or when all tracings are printed), then the current patient's datasets and
// templates with the current dataset on top, then the analysis labels. On the display the
// tools' ghosts of drawings being moved go under the current patient's tracings; printing
// has no tool layers (null).
void DrawLoaded(const TOpenPatients& patients, const TShapeCanvas& canvas, bool printFlag,
                TDisplayToolLayers* toolLayers);

// The datasets of an extended report (the first on top): datasets n - 1 .. 1, then
// dataset 0, each as the display draws it; with "Analysis On" the measurement values by
// the analysis mode: 0 and 2 the first dataset's own, 2 also every other's after its
// tracing, 1 the first compared with the others.
void DrawReportTracings(const std::vector<TRadiograph*>& datasets, const TShapeCanvas& canvas);

// The rotation-centre marker: a cross 8 mm and a circle 4 mm wide about centre (data
// units), grey, two pixels wide at the zoom.
void DrawRotationPt(const TShapeCanvas& canvas, TFloatPoint centre, double ppmm, int32_t zoom);

// The grid lines' positions (data units) from the work area's origin to its far edge:
// every gridDensity millimetres; none for a density of 0 or less.
std::vector<int32_t> GridLines(int32_t gridDensity);
// The millimetre grid of the work area, dotted, one pixel wide, in the grid colour.
void DrawGrid(const TShapeCanvas& canvas, int32_t gridDensity, uint32_t gridColor);

// A search segment of a fit to image edges, from p0 to p1 (data units).
struct TSearchSegment {
  TFloatPoint p0, p1;
  TSearchSegmentStyle style = TSearchSegmentStyle::FitSolidRed;
};
// The search segments, one pixel wide, in their styles.
void DrawSearchSegments(const TShapeCanvas& canvas, const std::vector<TSearchSegment>& segments);

// One printed layout on the work area: its top-left corner and size in data units.
struct TPageArea {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
// The outlines of the shown layouts (0 tracing print, 1 text print, 2 extended analysis),
// dashed, dotted and dash-dot-dot; the layout moved by the Page Translate tool is always
// shown, thick (movingPage, -1 while that tool is not in use). Nothing without a printer.
void DrawPage(const TShapeCanvas& canvas, bool printerPresent,
              const std::array<TPageArea, 3>& pages, const std::array<bool, 3>& shown,
              int32_t movingPage, uint32_t gridColor);
