#pragma once
// Points of the plane in a balanced tree of boxes, so that the points within a box are
// found without looking at all of them, and points taken out are no longer looked at. The
// tree follows the points wherever they lie (spread over an area, or close together along
// an outline), so a query meets about as many points as lie near its box. The points are
// numbered as given; the tree holds their numbers, not copies.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TPointTree2D {
public:
  explicit TPointTree2D(const std::vector<vectord2>& points);

  // Takes point i out of every later query.
  void Remove(size_t i);

  // Calls visit(i) for every point i left that lies in the box [lo, hi] (edges included)
  // until visit returns true; returns whether one did.
  template <class Visit>
  bool AnyNear(const vectord2& lo, const vectord2& hi, Visit visit) const
  {
    if (nodes_.empty()) return false;
    // Each node taken from the stack puts back at most its two children: the depth of a
    // balanced tree bounds the stack.
    int32_t stack[128];
    int32_t depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
      const int32_t at = stack[--depth];
      const TNode& n = nodes_[size_t(at)];
      if (n.left == 0 || n.box[0][0] > hi[0] || n.box[1][0] < lo[0] || n.box[0][1] > hi[1] ||
          n.box[1][1] < lo[1])
        continue;
      if (n.right >= 0) {
        stack[depth++] = n.right;
        stack[depth++] = at + 1;
        continue;
      }
      for (int32_t k = n.begin; k < n.end; ++k) {
        const int32_t i = ids_[size_t(k)];
        const vectord2& p = points_[size_t(i)];
        if (!removed_[size_t(i)] && p[0] >= lo[0] && p[0] <= hi[0] && p[1] >= lo[1] &&
            p[1] <= hi[1] && visit(size_t(i)))
          return true;
      }
    }
    return false;
  }

private:
  // A node holds ids_[begin, end) inside box; its first child follows it, right is the
  // index of the second (-1 for a leaf); left counts the points not yet taken out.
  struct TNode {
    int32_t begin, end, right, left;
    vectord2 box[2];
  };

  std::vector<vectord2> points_;
  std::vector<int32_t> ids_;
  std::vector<TNode> nodes_;
  std::vector<int32_t> parent_, leafOf_;
  std::vector<bool> removed_;

  int32_t Build(int32_t begin, int32_t end, int32_t parent);
};
