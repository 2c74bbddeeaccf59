// Region growing over an isosurface: each queue entry is a crossing of the level between
// a voxel and one face neighbour. Expanding it walks the four lattice squares around that
// lattice edge and follows the contour out of each square through its second crossed
// edge, queuing the voxels of both crossings. The queue grows as needed (at most 16
// entries per selected voxel), so the growth ends only when the sheet is exhausted or
// RGThresArea is passed, never because a fixed queue filled up.
#include <deque>

#include "framework/program/long_process.h"
#include "volume/record/raw_volume.h"

namespace {

using TGrowOffset = std::array<int8_t, 3>;
// Face directions -x, +x, -y, +y, -z, +z.
constexpr std::array<TGrowOffset, 6> kSteps{
    {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}}};

// The four squares around the edge from a voxel to its neighbour in each direction,
// corners 0 and 1 that edge's two ends, then around the perimeter.
constexpr std::array<std::array<std::array<TGrowOffset, 4>, 4>, 6> kSquares{{
    {{{{{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}}},
      {{{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {-1, 0, 1}}},
      {{{0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, -1, 0}}},
      {{{0, 0, 0}, {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}}}}},
    {{{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
      {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
      {{{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {1, -1, 0}}},
      {{{1, 0, 0}, {0, 0, 0}, {0, 0, -1}, {1, 0, -1}}}}},
    {{{{{0, -1, 0}, {0, 0, 0}, {-1, 0, 0}, {-1, -1, 0}}},
      {{{0, -1, 0}, {0, 0, 0}, {0, 0, 1}, {0, -1, 1}}},
      {{{0, 0, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}}},
      {{{0, 0, 0}, {0, -1, 0}, {0, -1, -1}, {0, 0, -1}}}}},
    {{{{{0, 0, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0}}},
      {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
      {{{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
      {{{0, 1, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, -1}}}}},
    {{{{{0, 0, -1}, {0, 0, 0}, {0, -1, 0}, {0, -1, -1}}},
      {{{0, 0, 0}, {0, 0, -1}, {1, 0, -1}, {1, 0, 0}}},
      {{{0, 0, 0}, {0, 0, -1}, {0, 1, -1}, {0, 1, 0}}},
      {{{0, 0, -1}, {0, 0, 0}, {-1, 0, 0}, {-1, 0, -1}}}}},
    {{{{{0, 0, 0}, {0, 0, 1}, {0, -1, 1}, {0, -1, 0}}},
      {{{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}}},
      {{{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}}},
      {{{0, 0, 0}, {0, 0, 1}, {-1, 0, 1}, {-1, 0, 0}}}}},
}};

// The second crossed edge of a square whose edge 0-1 is crossed, by case (bit k for
// corner k above the level): its two corners in the order they are queued. In the saddle
// cases 5 and 10 the edge cuts off the above corner of edge 0-1.
std::array<uint8_t, 2> SecondEdge(uint32_t squareCase)
{
  switch (squareCase) {
    case 1:
    case 5:
    case 14: return {3, 0};
    case 2:
    case 10:
    case 13: return {1, 2};
    default: return {2, 3};  // 6, 9
  }
}

// The direction whose step goes from offset a to offset b (face neighbours).
uint8_t DirectionBetween(const TGrowOffset& a, const TGrowOffset& b)
{
  for (uint8_t d = 0; d < 6; ++d)
    if (a[0] + kSteps[d][0] == b[0] && a[1] + kSteps[d][1] == b[1] && a[2] + kSteps[d][2] == b[2])
      return d;
  return 0;
}

struct Crossing {
  uint16_t x, y, z;
  uint8_t d;
};

}  // namespace

void TRawVolume::RegionGrow3DSurface(float x, float y, float z, int32_t isoValue)
{
  if (!HasLabels || currentLabel < 0 || currentLabel > 7 ||
      theLabelVoxels.size() != theVoxels16.size())
    return;
  const vectori3 s = WorldToVoxel(x, y, z);
  auto inside = [&](int32_t i, int32_t j, int32_t k) {
    return i >= 0 && j >= 0 && k >= 0 && i < xnum && j < ynum && k < znum;
  };
  if (!inside(s[0], s[1], s[2])) return;
  const float iso = static_cast<float>(isoValue + 0.01);
  auto value = [&](int32_t i, int32_t j, int32_t k) -> double {
    return theVoxels16[VoxelAddress(i, j, k)];
  };
  auto straddle = [&](double a, double b) { return (iso - a) * (b - iso) > 0; };
  int32_t start = -1;
  for (uint8_t d = 0; d < 6; ++d) {
    const int32_t i = s[0] + kSteps[d][0], j = s[1] + kSteps[d][1], k = s[2] + kSteps[d][2];
    if (inside(i, j, k) && straddle(value(s[0], s[1], s[2]), value(i, j, k))) start = d;
  }
  if (start < 0) return;
  const auto mask = static_cast<uint8_t>(1u << currentLabel);
  auto selected = [&](int32_t i, int32_t j, int32_t k) {
    return (theLabelVoxels[VoxelAddress(i, j, k)] & mask) != 0;
  };
  std::deque<Crossing> queue;
  queue.push_back({uint16_t(s[0]), uint16_t(s[1]), uint16_t(s[2]), uint8_t(start)});
  int32_t count = 0;
  while (!queue.empty() && count <= RGThresArea) {
    const Crossing c = queue.front();
    queue.pop_front();
    if (selected(c.x, c.y, c.z)) continue;
    theLabelVoxels[VoxelAddress(c.x, c.y, c.z)] |= mask;
    if ((++count & 0x3FFF) == 0 && !LongProcessGoOn()) return;
    for (const auto& square : kSquares[c.d]) {
      std::array<int32_t, 4> px, py, pz;
      std::array<double, 4> v;
      bool all = true;
      for (int k = 0; k < 4; ++k) {
        px[k] = c.x + square[k][0];
        py[k] = c.y + square[k][1];
        pz[k] = c.z + square[k][2];
        if (!inside(px[k], py[k], pz[k])) {
          all = false;
          break;
        }
        v[k] = value(px[k], py[k], pz[k]);
      }
      if (!all || !straddle(v[0], v[1])) continue;
      uint32_t squareCase = 0;
      for (int k = 0; k < 4; ++k)
        if (v[k] > iso) squareCase |= 1u << k;
      const auto second = SecondEdge(squareCase);
      const std::array<std::array<uint8_t, 2>, 2> edges{{{0, 1}, second}};
      for (const auto& e : edges)
        for (int end = 0; end < 2; ++end) {
          const uint8_t from = e[end], to = e[1 - end];
          if (selected(px[from], py[from], pz[from])) continue;
          queue.push_back({uint16_t(px[from]), uint16_t(py[from]), uint16_t(pz[from]),
                           DirectionBetween(square[from], square[to])});
        }
    }
  }
}
