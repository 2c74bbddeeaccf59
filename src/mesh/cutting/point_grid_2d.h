#pragma once
// Points of the plane in the cells of a uniform grid over their bounds, so that the points
// within a box are found without looking at all of them. The points are numbered as given;
// the grid holds their numbers, not copies.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TPointGrid2D {
public:
  explicit TPointGrid2D(const std::vector<vectord2>& points);

  // Calls visit(i) for every point i whose cell meets the box [lo, hi] (all the points in
  // the box and some near it) until visit returns true; returns whether one did.
  template <class Visit>
  bool AnyNear(const vectord2& lo, const vectord2& hi, Visit visit) const
  {
    const int32_t x0 = Cell(lo, 0), x1 = Cell(hi, 0), y0 = Cell(lo, 1), y1 = Cell(hi, 1);
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) {
        const size_t c = size_t(y) * size_t(columns_) + size_t(x);
        for (size_t k = start_[c]; k < start_[c + 1]; ++k)
          if (visit(size_t(ids_[k]))) return true;
      }
    return false;
  }

private:
  vectord2 origin_{0, 0}, scale_{0, 0};
  int32_t columns_ = 1, rows_ = 1;
  std::vector<size_t> start_;  // cell c holds ids_[start_[c] .. start_[c + 1])
  std::vector<int32_t> ids_;

  // Monotone in the coordinate, so a point inside a box falls in a cell between the box's.
  int32_t Cell(const vectord2& p, size_t axis) const;
};
