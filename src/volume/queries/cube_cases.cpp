// The case table is built once from the faces of the cube: each face contributes the
// segments of the contour across it, the segments join into closed loops (every crossed
// edge belongs to two faces), and each loop is fanned into triangles.
#include "volume/queries/cube_cases.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint8_t kEdgeCorners[12][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                                         {7, 6}, {4, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

constexpr std::array<std::array<int32_t, 3>, 8> kCornerOffsets{
    {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};

// The six faces, corners in order around each.
constexpr std::array<std::array<uint8_t, 4>, 6> kFaces{
    {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};

uint8_t EdgeBetween(uint8_t a, uint8_t b)
{
  for (uint8_t e = 0; e < 12; ++e) {
    const auto& c = kEdgeCorners[e];
    if ((c[0] == a && c[1] == b) || (c[0] == b && c[1] == a)) return e;
  }
  return 255;
}

TCubeCaseTriangles BuildCase(uint8_t cubeCase)
{
  auto above = [&](uint8_t corner) { return (cubeCase >> corner) & 1; };
  // Each crossed edge is joined to one neighbour edge on each of its two faces.
  std::array<std::vector<uint8_t>, 12> links;
  auto join = [&](uint8_t a, uint8_t b) {
    links[a].push_back(b);
    links[b].push_back(a);
  };
  for (const auto& f : kFaces) {
    std::array<uint8_t, 4> edges;
    std::vector<uint8_t> crossed;
    for (int i = 0; i < 4; ++i) {
      edges[i] = EdgeBetween(f[i], f[(i + 1) % 4]);
      if (above(f[i]) != above(f[(i + 1) % 4])) crossed.push_back(edges[i]);
    }
    if (crossed.size() == 2) {
      join(crossed[0], crossed[1]);
    } else if (crossed.size() == 4) {
      // Saddle: cut off each above corner by joining its two edges.
      for (int i = 0; i < 4; ++i)
        if (above(f[i])) join(edges[(i + 3) % 4], edges[i]);
    }
  }
  TCubeCaseTriangles out;
  out.fill(255);
  size_t n = 0;
  std::array<bool, 12> used{};
  for (uint8_t start = 0; start < 12; ++start) {
    if (used[start] || links[start].empty()) continue;
    std::vector<uint8_t> loop{start};
    used[start] = true;
    uint8_t prev = start, cur = links[start][0];
    while (cur != start) {
      loop.push_back(cur);
      used[cur] = true;
      const uint8_t next = links[cur][0] == prev ? links[cur][1] : links[cur][0];
      prev = cur;
      cur = next;
    }
    for (size_t i = 1; i + 1 < loop.size(); ++i) {
      out[n++] = loop[0];
      out[n++] = loop[i];
      out[n++] = loop[i + 1];
    }
  }
  return out;
}

}  // namespace

const TCubeCaseTriangles& CubeCaseTriangles(uint8_t cubeCase)
{
  static const std::array<TCubeCaseTriangles, 256> table = [] {
    std::array<TCubeCaseTriangles, 256> t;
    for (int c = 0; c < 256; ++c) t[c] = BuildCase(static_cast<uint8_t>(c));
    return t;
  }();
  return table[cubeCase];
}

std::array<uint8_t, 2> CubeEdgeCorners(uint8_t edge)
{
  return {kEdgeCorners[edge][0], kEdgeCorners[edge][1]};
}

std::array<int32_t, 3> CubeCornerOffset(uint8_t corner)
{
  return kCornerOffsets[corner];
}
