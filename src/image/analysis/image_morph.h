#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/vector_types.h"

class Bitmap;

// Landmarks in source-image pixels; an empty entry breaks the chain of segments.
// Entry i of the start list and of the end list is the same landmark.
using TMorphPoints = std::vector<std::optional<vectord3>>;

// Warp settings: the warping function (0 linear, 1 S-curve, 2 exponential, 3 triangle
// interpolation), the quality (0 low: grid, 1 and 2: full field), the linear reach D, the
// S-curve width s, the exponent b and offset a of the exponential weight, the grid step.
struct TMorphSettings {
  int32_t warpFunction = 2;
  int32_t quality = 0;
  double reach = 130;
  double width = 130;
  double exponent = 20;
  double offset = 500;
  int32_t blockSize = 10;
};

// The translatable name of a warping function ("Linear", "S-curve", "Exponential",
// "Triangle interpolation"); empty for any other index.
std::string WarpFunctionName(int32_t function);

// Called at each checkpoint with the progress position and maximum; false stops the warp
// (rows not reached keep the target's pixels).
using TMorphCheckpoint = std::function<bool(int32_t position, int32_t max)>;

// Maps a target point through the line-pair field of the segments (end -> start):
// the weighted mean displacement, or the point itself when no segment has weight.
vectord2 MorphMapPoint(const TMorphPoints& start, const TMorphPoints& end,
                       const TMorphSettings& settings, const vectord2& point);

// Triangles of the start landmarks as indices into the list (first entry holding a point).
std::vector<std::array<int, 3>> MorphTriangles(const TMorphPoints& start);

// Warps source into target (both 32-bit, target sized like the source) so that the start
// landmarks move to the end landmarks, by the method the settings choose. Returns false
// when stopped at a checkpoint.
bool MorphBitmap(const Bitmap& source, Bitmap& target, const TMorphPoints& start,
                 const TMorphPoints& end, const TMorphSettings& settings,
                 const TMorphCheckpoint& checkpoint);
