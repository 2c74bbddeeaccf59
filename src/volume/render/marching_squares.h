#pragma once
// The 16 cases of a square cell for contour lines: corner k (0 = (c, r), 1 = (c + 1, r),
// 2 = (c + 1, r + 1), 3 = (c, r + 1)) sets bit k when its value lies above the level.
// Each case lists up to two segments as pairs of edges (0: corners 0-1, 1: 1-2, 2: 2-3,
// 3: 3-0), -1 where absent.

#include <array>
#include <cstdint>

using TSquareCase = std::array<std::array<int8_t, 2>, 2>;
extern const std::array<TSquareCase, 16> MarchingSquaresTable;
// The saddle rule of the marching-cubes option "Marching Cubes table:": false splits the
// low voxels (the case number is mirrored before the lookup), true the high ones.
extern bool MCTableSplitsHigh;
