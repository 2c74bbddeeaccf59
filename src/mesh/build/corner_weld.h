#pragma once
// Equal corners made one vertex, numbered in order of first use. Corners are looked up in
// an open-addressing table of vertex numbers keyed on the exact bits of the coordinates
// (-0 counts as +0, as equality demands), probed linearly and doubled whenever a quarter
// of it is in use, so the cost is linear in the number of corners and the numbering
// depends only on the corners' order.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "framework/files/large_buffer.h"

template <class Coordinate>
class TCornerWeld {
public:
  using TPoint = std::array<Coordinate, 3>;

  // Room for about `vertices` distinct corners before the table first grows.
  explicit TCornerWeld(size_t vertices)
  {
    ReserveLargeVector(points_, vertices);
    size_t capacity = 64;
    while (capacity < 4 * vertices) capacity <<= 1;
    ReserveLargeVector(table_, capacity);
    table_.assign(capacity, kEmpty);
  }

  // The vertex of a corner, a new one when no equal corner came before.
  int32_t VertexOf(const TPoint& p)
  {
    const size_t mask = table_.size() - 1;
    for (size_t slot = Hash(p) & mask;; slot = (slot + 1) & mask) {
      const int32_t v = table_[slot];
      if (v == kEmpty) {
        const auto made = static_cast<int32_t>(points_.size());
        table_[slot] = made;
        points_.push_back(p);
        if (4 * points_.size() > table_.size()) Grow();
        return made;
      }
      if (points_[static_cast<size_t>(v)] == p) return v;
    }
  }

  // The corner that made each vertex.
  const std::vector<TPoint>& Points() const { return points_; }

private:
  static constexpr int32_t kEmpty = -1;

  static uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v + 0.0); }
  static uint64_t Bits(float v) { return std::bit_cast<uint32_t>(v + 0.0f); }

  static uint64_t Hash(const TPoint& p)
  {
    uint64_t h = Bits(p[0]) * 0x9E3779B97F4A7C15ull;
    h ^= Bits(p[1]) * 0xC2B2AE3D27D4EB4Full + (h >> 29);
    h ^= Bits(p[2]) * 0x165667B19E3779F9ull + (h >> 31);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 33);
  }

  void Grow()
  {
    const size_t capacity = 2 * table_.size();
    std::vector<int32_t> grown;
    ReserveLargeVector(grown, capacity);
    grown.assign(capacity, kEmpty);
    const size_t mask = capacity - 1;
    for (size_t v = 0; v < points_.size(); ++v) {
      size_t slot = Hash(points_[v]) & mask;
      while (grown[slot] != kEmpty) slot = (slot + 1) & mask;
      grown[slot] = static_cast<int32_t>(v);
    }
    table_.swap(grown);
  }

  std::vector<TPoint> points_;
  std::vector<int32_t> table_;  // vertex numbers, kEmpty where free; a power of two long
};
