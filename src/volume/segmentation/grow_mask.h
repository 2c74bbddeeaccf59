#pragma once
// The voxels a region growing may enter, one bit per voxel in rows along x (bit x of row
// y + ny * z), so that a flood claims and scans runs of voxels a word at a time. The bits
// of a slab of z are filled on every core the first time the flood reaches the slab, so a
// small region costs a few slabs and a large one spreads its admission tests over the
// cores. Private to the region growing.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "framework/files/large_buffer.h"
#include "framework/program/work_crew.h"

class TGrowMask {
public:
  TGrowMask(TWorkCrew& crew, int32_t nx, int32_t ny, int32_t nz)
      : crew_(crew),
        nx_(nx),
        ny_(ny),
        words_((static_cast<size_t>(nx) + 63) / 64),
        slabSlices_(std::max<int32_t>(
            1, static_cast<int32_t>(kSlabVoxels / (static_cast<int64_t>(nx) * ny)))),
        ready_(static_cast<size_t>((nz + slabSlices_ - 1) / slabSlices_), 0),
        nz_(nz)
  {
    const size_t words = words_ * static_cast<size_t>(ny) * static_cast<size_t>(nz);
    ReserveLargeVector(bits_, words);
    bits_.resize(words);
  }

  uint64_t* Row(int32_t y, int32_t z) { return bits_.data() + RowIndex(y, z) * words_; }

  // Fills the slab holding slice z with open(x, y, z) unless it is filled; open is called
  // from several threads at once. False, the slab left unfilled, when asked to stop.
  template <class Open>
  bool Ready(int32_t z, const Open& open)
  {
    const size_t slab = static_cast<size_t>(z / slabSlices_);
    if (ready_[slab]) return true;
    const int32_t z0 = static_cast<int32_t>(slab) * slabSlices_;
    const int32_t z1 = std::min(z0 + slabSlices_, nz_);
    const size_t rows = static_cast<size_t>(z1 - z0) * static_cast<size_t>(ny_);
    const TShareWatch watch{.asks = true, .progress = {}};
    const bool done = crew_.Share(rows, kRowsPerBlock, watch, [&](int32_t, size_t i) {
      const int32_t y = static_cast<int32_t>(i % static_cast<size_t>(ny_));
      const int32_t z = z0 + static_cast<int32_t>(i / static_cast<size_t>(ny_));
      uint64_t* row = Row(y, z);
      for (int32_t x0 = 0; x0 < nx_; x0 += 64) {
        uint64_t word = 0;
        const int32_t end = std::min(x0 + 64, nx_);
        for (int32_t x = x0; x < end; ++x) word |= uint64_t{open(x, y, z)} << (x - x0);
        row[x0 >> 6] = word;
      }
    });
    ready_[slab] = done;
    return done;
  }

  static bool Test(const uint64_t* row, int32_t x) { return (row[x >> 6] >> (x & 63)) & 1; }
  static void Set(uint64_t* row, int32_t x) { row[x >> 6] |= uint64_t{1} << (x & 63); }
  static void Clear(uint64_t* row, int32_t x) { row[x >> 6] &= ~(uint64_t{1} << (x & 63)); }

  // The first set bit in [x, hi], or hi + 1.
  int32_t NextSet(const uint64_t* row, int32_t x, int32_t hi) const
  {
    while (x <= hi) {
      const uint64_t word = row[x >> 6] >> (x & 63);
      if (word) return std::min(x + std::countr_zero(word), hi + 1);
      x = (x | 63) + 1;
    }
    return hi + 1;
  }
  // Clears the set bits that run on from x to the right and answers the last of them (x
  // when x + 1 is clear).
  int32_t TakeRight(uint64_t* row, int32_t x) const
  {
    while (x + 1 < nx_) {
      const int32_t b = x + 1, s = b & 63;
      const int32_t n = std::countr_one(row[b >> 6] >> s);
      if (n == 0) break;
      row[b >> 6] &= ~(n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << s);
      x += n;
      if (s + n < 64) break;
    }
    return x;
  }
  // The same to the left.
  int32_t TakeLeft(uint64_t* row, int32_t x) const
  {
    while (x > 0) {
      const int32_t b = x - 1, s = b & 63;
      const int32_t n = std::countl_one(row[b >> 6] << (63 - s));
      if (n == 0) break;
      row[b >> 6] &= ~(n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << (s + 1 - n));
      x -= n;
      if (n < s + 1) break;
    }
    return x;
  }

private:
  // A slab holds about this many voxels, enough to be worth sharing over the cores.
  static constexpr int64_t kSlabVoxels = int64_t{1} << 20;
  static constexpr size_t kRowsPerBlock = 16;

  size_t RowIndex(int32_t y, int32_t z) const
  {
    return static_cast<size_t>(y) + static_cast<size_t>(ny_) * static_cast<size_t>(z);
  }

  TWorkCrew& crew_;
  int32_t nx_, ny_;
  size_t words_;
  int32_t slabSlices_;
  std::vector<uint8_t> ready_;
  int32_t nz_;
  std::vector<uint64_t> bits_;
};
