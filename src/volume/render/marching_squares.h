#pragma once
// The 16 cases of a square cell for contour lines: corner k (0 = (c, r), 1 = (c + 1, r),
// 2 = (c + 1, r + 1), 3 = (c, r + 1)) sets bit k when its value lies above the level.
// Each case lists up to two segments as pairs of edges (0: corners 0-1, 1: 1-2, 2: 2-3,
// 3: 3-0), -1 where absent. Also the layout of a slice as the grid of such cells.

#include <array>
#include <cstdint>

#include "mesh/model/mesh_settings.h"

using TSquareCase = std::array<std::array<int8_t, 2>, 2>;
extern const std::array<TSquareCase, 16> MarchingSquaresTable;
// Saddle cells follow the marching-cubes option MCSplitsHighVoxels ("Marching Cubes
// table:", mesh/model/mesh_settings.h): false splits the low voxels (the case number is
// mirrored before the lookup), true the high ones.

// The axes of a slice grid of plane 0 (x), 1 (y) or 2 (z): its columns run along
// columnAxis, its rows along rowAxis (0 x, 1 y, 2 z).
struct TSliceGridAxes {
  int32_t columnAxis, rowAxis;
};
inline TSliceGridAxes SliceGridAxes(uint8_t plane)
{
  if (plane == 0) return {2, 1};
  if (plane == 1) return {0, 2};
  return {0, 1};
}

// The voxel of grid cell corner (column c, row r) of slice `slice` of a plane.
inline std::array<int32_t, 3> SliceGridVoxel(uint8_t plane, int32_t slice, int32_t c, int32_t r)
{
  if (plane == 0) return {slice, r, c};
  if (plane == 1) return {c, slice, r};
  return {c, r, slice};
}

// A grid point (x along the columns, y along the rows, grid units) of slice `slice` as
// voxel-centre coordinates of the volume's frame.
inline std::array<float, 3> SliceGridPoint(uint8_t plane, int32_t slice, double x, double y)
{
  const float s = float(slice) + 0.5f, u = float(x) + 0.5f, v = float(y) + 0.5f;
  if (plane == 0) return {s, v, u};
  if (plane == 1) return {u, s, v};
  return {u, v, s};
}

// The contour points of one cell, in segment pairs, as grid points (x along the columns,
// y along the rows): g holds the corners' values minus the level, in corner order; a
// corner lies above when its g is above 0.
template <class TPoint>
void MarchSquareCell(const double g[4], int32_t c, int32_t r, const TPoint& point)
{
  int32_t kase = 0;
  for (int k = 0; k < 4; ++k)
    if (g[k] > 0) kase |= 1 << k;
  if (!MCSplitsHighVoxels) kase = 15 - kase;
  auto F = [&](int j, int k) { return g[j] / (g[j] - g[k]); };
  for (const auto& segment : MarchingSquaresTable[size_t(kase)]) {
    if (segment[0] < 0) break;
    for (int8_t edge : segment) {
      double x = c, y = r;
      if (edge == 0) x = c + F(0, 1);
      if (edge == 1) x = c + 1, y = r + F(1, 2);
      if (edge == 2) x = c + F(3, 2), y = r + 1;
      if (edge == 3) y = r + F(0, 3);
      point(x, y);
    }
  }
}
