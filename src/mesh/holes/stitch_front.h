#pragma once
// The shrinking loop of a stitch with the cost of each corner: corners are removed one at a
// time, and the cheapest is found without scanning the loop.

#include <cstdint>
#include <vector>

#include "framework/vector_types.h"

class TStitchFront {
public:
  // The corners are the loop's positions 0 .. n-1, in loop order, all without a cost.
  explicit TStitchFront(const T1DIntegerArray& loop);

  int32_t Count() const { return count_; }
  int32_t Vertex(int32_t corner) const { return loop_[size_t(corner)]; }
  int32_t Previous(int32_t corner) const { return previous_[size_t(corner)]; }
  int32_t Next(int32_t corner) const { return next_[size_t(corner)]; }
  void SetCost(int32_t corner, double cost);
  // The corner of lowest cost below the Double maximum, the first in loop order of equal
  // ones (as a scan from the loop's first corner keeping the first smaller one finds it);
  // -1 when none is below.
  int32_t Cheapest() const;
  void Remove(int32_t corner);
  // The corners' vertices left, in loop order.
  void Remaining(T1DIntegerArray& vertices) const;

private:
  struct TEntry {
    double cost;
    int32_t corner;
  };
  static bool Before(const TEntry& a, const TEntry& b);
  void Put(int32_t corner, double cost);

  T1DIntegerArray loop_, previous_, next_;
  std::vector<TEntry> tree_;  // a tournament over the corners, leaves from leaves_ on
  size_t leaves_ = 1;
  int32_t count_ = 0, first_ = -1;
};
