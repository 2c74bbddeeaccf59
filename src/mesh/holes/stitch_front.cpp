/*
 * Keeps the corners of a loop that are still uncut as a ring of links, and their costs in a tree
 * whose every inner node holds the cheaper of its two children. Setting a cost or removing a
 * corner repairs just the path from its leaf to the root, where the cheapest corner is read
 * directly.
 */
#include "mesh/holes/stitch_front.h"

#include <limits>

namespace {

// A corner that is gone or costs the Double maximum (or more, or NaN) is never cut.
constexpr double Uncuttable = std::numeric_limits<double>::infinity();

}  // namespace

TStitchFront::TStitchFront(const T1DIntegerArray& loop)
    : loop_(loop), previous_(loop.size()), next_(loop.size()), count_(int32_t(loop.size())),
      first_(loop.empty() ? -1 : 0)
{
  const auto n = int32_t(loop.size());
  for (int32_t c = 0; c < n; ++c) {
    // Adding n first keeps the remainder from going negative: corner 0 gets n - 1.
    previous_[size_t(c)] = (c + n - 1) % n;
    next_[size_t(c)] = (c + 1) % n;
  }
  while (leaves_ < loop.size()) leaves_ *= 2;
  // Node 1 is the root and corner c sits at leaves_ + c. No corner can be cut until its cost is
  // set.
  tree_.assign(2 * leaves_, {Uncuttable, -1});
}

bool TStitchFront::Before(const TEntry& a, const TEntry& b)
{
  if (a.cost != b.cost) return a.cost < b.cost;
  // Equal costs go to the lower corner, and an unused leaf (-1) loses to any corner.
  return a.corner >= 0 && (b.corner < 0 || a.corner < b.corner);
}

void TStitchFront::Put(int32_t corner, double cost)
{
  size_t at = leaves_ + size_t(corner);
  // The comparison is false for NaN as well, so it becomes Uncuttable and cannot upset the order
  // in Before.
  tree_[at] = {cost < std::numeric_limits<double>::max() ? cost : Uncuttable, corner};
  for (at /= 2; at >= 1; at /= 2) {
    const TEntry& l = tree_[2 * at];
    const TEntry& r = tree_[2 * at + 1];
    tree_[at] = Before(r, l) ? r : l;
  }
}

void TStitchFront::SetCost(int32_t corner, double cost)
{
  Put(corner, cost);
}

int32_t TStitchFront::Cheapest() const
{
  const TEntry& top = tree_[1];
  return top.cost < Uncuttable ? top.corner : -1;
}

// The corner must still be in the ring, since count_ falls on each call. The neighbours' costs
// stay as they were until SetCost.
void TStitchFront::Remove(int32_t corner)
{
  const int32_t p = previous_[size_t(corner)], q = next_[size_t(corner)];
  next_[size_t(p)] = q;
  previous_[size_t(q)] = p;
  // The loop's first corner is its lowest position; the next one up follows it.
  if (corner == first_) first_ = --count_ > 0 ? q : -1;
  else --count_;
  Put(corner, Uncuttable);
}

void TStitchFront::Remaining(T1DIntegerArray& vertices) const
{
  vertices.clear();
  // Counted by count_, as the ring has no end to meet; an emptied loop never reads first_ = -1 as
  // an index.
  for (int32_t c = first_, k = 0; k < count_; ++k, c = next_[size_t(c)]) vertices.push_back(loop_[size_t(c)]);
}
