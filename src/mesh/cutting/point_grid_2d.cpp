/*
 * Files points into grid cells by a counting sort, with Cell mapping coordinates both here and in
 * AnyNear, so that filing and queries agree.
 */
#include "mesh/cutting/point_grid_2d.h"

#include <algorithm>
#include <cmath>

TPointGrid2D::TPointGrid2D(const std::vector<vectord2>& points)
{
  if (points.empty()) {
    // Two zeros give the one default cell an empty range for AnyNear.
    start_.assign(2, 0);
    return;
  }
  vectord2 lo = points[0], hi = points[0];
  for (const vectord2& p : points)
    for (size_t a = 0; a < 2; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  // About two points a cell when they spread evenly over the box.
  const double w = hi[0] - lo[0], h = hi[1] - lo[1];
  // 200 points over a 10 by 10 box give cell size 1; the 1e-6 term keeps a flat box from giving 0.
  const double cell = std::sqrt(std::max(w * h, std::max(w, h) * std::max(w, h) * 1e-6) /
                                (0.5 * double(points.size())));
  const auto count = [cell](double extent) {
    return cell > 0 && std::isfinite(extent / cell)
               ? int32_t(std::clamp(std::ceil(extent / cell), 1.0, 2048.0))
               : 1;
  };
  columns_ = count(w);
  rows_ = count(h);
  origin_ = lo;
  scale_ = {w > 0 ? columns_ / w : 0, h > 0 ? rows_ / h : 0};
  std::vector<int32_t> cellOf(points.size());
  start_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
  for (size_t i = 0; i < points.size(); ++i) {
    cellOf[i] = int32_t(size_t(Cell(points[i], 1)) * size_t(columns_) + size_t(Cell(points[i], 0)));
    // Counted one slot ahead, so the running sum makes start_[c] the first index of cell c.
    ++start_[size_t(cellOf[i]) + 1];
  }
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  ids_.resize(points.size());
  std::vector<size_t> fill(start_.begin(), start_.end() - 1);
  for (size_t i = 0; i < points.size(); ++i) ids_[fill[size_t(cellOf[i])]++] = int32_t(i);
}

int32_t TPointGrid2D::Cell(const vectord2& p, size_t axis) const
{
  const int32_t last = (axis == 0 ? columns_ : rows_) - 1;
  const double t = std::floor((p[axis] - origin_[axis]) * scale_[axis]);
  // The negated test also sends NaN to 0; clamping before the cast keeps far query corners from
  // overflowing int32_t.
  if (!(t > 0)) return 0;
  return t >= last ? last : int32_t(t);
}
