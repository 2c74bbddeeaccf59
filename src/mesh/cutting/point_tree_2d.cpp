/*
 * Halves the points recursively at the median, reordering only their numbers, and takes points out
 * by lowering the live counts from leaf to root, so that AnyNear can skip emptied branches.
 */
#include "mesh/cutting/point_tree_2d.h"

#include <algorithm>

namespace {

// Points a leaf holds at most.
constexpr int32_t LeafSize = 8;

}  // namespace

TPointTree2D::TPointTree2D(const std::vector<vectord2>& points)
    : points_(points), ids_(points.size()), parent_(), leafOf_(points.size(), -1),
      removed_(points.size(), false)
{
  for (size_t i = 0; i < ids_.size(); ++i) ids_[i] = int32_t(i);
  if (points.empty()) return;
  nodes_.reserve(4 * points.size() / LeafSize + 1);
  Build(0, int32_t(points.size()), -1);
}

// Builds the node over ids_[begin, end), halved at the median of its box's longer side;
// returns its index.
int32_t TPointTree2D::Build(int32_t begin, int32_t end, int32_t parent)
{
  const int32_t at = int32_t(nodes_.size());
  nodes_.push_back({begin, end, -1, end - begin, {points_[size_t(ids_[size_t(begin)])], {}}});
  parent_.push_back(parent);
  vectord2 lo = nodes_.back().box[0], hi = lo;
  for (int32_t k = begin; k < end; ++k) {
    const vectord2& p = points_[size_t(ids_[size_t(k)])];
    for (size_t a = 0; a < 2; ++a) {
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  nodes_[size_t(at)].box[0] = lo;
  nodes_[size_t(at)].box[1] = hi;
  if (end - begin <= LeafSize) {
    for (int32_t k = begin; k < end; ++k) leafOf_[size_t(ids_[size_t(k)])] = at;
    return at;
  }
  const size_t axis = hi[0] - lo[0] >= hi[1] - lo[1] ? 0 : 1;
  // The split is by count, so even coinciding points divide: 20 become 10 and 10, then four leaves
  // of 5.
  const int32_t mid = begin + (end - begin) / 2;
  std::nth_element(ids_.begin() + begin, ids_.begin() + mid, ids_.begin() + end,
                   [&](int32_t a, int32_t b) { return points_[size_t(a)][axis] < points_[size_t(b)][axis]; });
  // Built first so that it lands at index at + 1, where AnyNear looks for it.
  Build(begin, mid, at);
  const int32_t right = Build(mid, end, at);
  // Indexed afresh, since the recursion may have reallocated nodes_.
  nodes_[size_t(at)].right = right;
  return at;
}

void TPointTree2D::Remove(size_t i)
{
  // A repeated removal would lower the counts twice and hide points still left.
  if (i >= removed_.size() || removed_[i]) return;
  removed_[i] = true;
  for (int32_t n = leafOf_[i]; n >= 0; n = parent_[size_t(n)]) --nodes_[size_t(n)].left;
}
