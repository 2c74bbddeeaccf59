#pragma once

#include <cstdint>

#include "framework/vector_types.h"

class Bitmap;

// Parameters of 2D box counting over a thresholded bitmap.
struct TBoxCountParams {
  int32_t minSize = 3;
  int32_t maxSize = 3;
  int32_t numSizes = 2;
  int32_t threshold = 127;
  int32_t background = 0;
};

// The box sides of the series, running linearly from minSize to maxSize (each side the
// running sum rounded, halves to even); sides below 1 are raised to 1, and numSizes below
// 2 gives the one side minSize.
TV2IntegerArray BoxCountSides(const TBoxCountParams& params);

// For each side, (side, number of grid boxes holding foreground): pixels on the other side
// of the threshold from the background level (never equal to it). The grid starts at the
// foreground's top-left corner and covers its bounding box.
void FractalBoxCountBitmap(const Bitmap& bitmap, const TBoxCountParams& params,
                           TV2IntegerArray& boxCounts);

// Least-squares slope of log(count) against -log(side) over the sizes with a count; 0 when
// fewer than two sizes count anything.
double BoxCountDimension(const TV2IntegerArray& boxCounts);
