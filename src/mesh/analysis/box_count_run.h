#pragma once
// The box-counting run of the "Fractal Box Counting" window without the window: the box
// sizes of a run, the per-size counting, the straight-line and parabola fits of
// log10(count) against log10(size in mm) and the result text.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class TProgressGauge;

// One box size of a run and its best covering.
struct TBoxCount {
  double bsize = 0;  // box edge in coordinate units
  int32_t count = -1;  // smallest number of occupied boxes; -1 until counted
  vectord3 origin{0, 0, 0};  // minimum corner of cell (0, 0, 0), in the rotated frame
  TMatrix3d rotMatrix{};  // points map into the grid's frame by this matrix
  vectori3 gridLength{0, 0, 0};
};
using TBoxCountArray = std::vector<TBoxCount>;

// log10(N) = FitSlope * log10(S) + FitIntercept and
// log10(N) = FitQuadA * log10(S)^2 + FitQuadB * log10(S) + FitQuadC; NaN where not fitted.
struct TBoxCountFit {
  double FitSlope;
  double FitIntercept;
  double FitQuadA;
  double FitQuadB;
  double FitQuadC;
};

// The settings of one run, sizes as typed.
struct TBoxCountSettings {
  double minSize = 5;
  double maxSize = 25;
  bool percent = false;  // sizes in percent of the points' largest extent, else in mm
  int32_t numSizes = 15;
  int32_t translations = 15;  // per axis
  int32_t rotations = 45;
  bool planarOffsets = false;  // "XY direction only (2D)"
  bool planarRotations = false;  // "Z axis only (2D)"
};

// Moves the points so that the centre of their bounding box is the origin; answers the
// box's extents.
vectord3 CentreBoxCountPoints(TVd3Array& points);

// The n sizes of a run in coordinate units, a geometric series from minSize to maxSize
// (both exact), every count -1. Percent sizes are taken of largestExtent, mm sizes are
// multiplied by SceneUnitsPerMM.
TBoxCountArray BoxCountSizes(const TBoxCountSettings& settings, double largestExtent);

// The fits over the sizes with a positive count.
TBoxCountFit FitBoxCounts(const TBoxCountArray& counts);

// log10 of a count as the table and fits take it: in single precision, then widened.
double BoxCountLog(int32_t count);

// Counts every size of counts in turn (smallest first), storing each covering; a size
// whose counting fails ("Too many boxes...") is removed from counts and adds its title and
// subtitle (when not empty) to failures. sizeDone runs after each size that succeeded,
// sizeFailed after each failure with the lines it added.
// A stopped run removes the size under way and every later one, and reports the stop once.
void RunBoxCounts(TProgressGauge* gauge, const TVd3Array& points, const TBoxCountSettings& settings,
                  TBoxCountArray& counts, std::vector<std::string>& failures,
                  const std::function<void()>& sizeDone,
                  const std::function<void(const std::vector<std::string>&)>& sizeFailed = {});

// The result lines of a run: the two fitted curves and the dimension, or
// "Could not calculate fractal dimension.".
std::string BoxCountResultText(const TBoxCountFit& fit);
