/*
 * Adds, removes and moves rows in lists of element references. Removing and moving work on rows in
 * descending order, so erasing one row leaves the numbers of those still to come valid. The
 * drawing functions treat a list with roles above 0 as groups of that many slots: there a row's
 * position has meaning, so entries are blanked or overwritten in place instead of shifting their
 * neighbours. With roles of 0 or less they insert and erase as in a plain list.
 */
#include "document/elements/element_list_edits.h"

#include <algorithm>

namespace {

std::vector<int> Descending(std::vector<int> rows)
{
  std::sort(rows.begin(), rows.end(), std::greater<>());
  // Duplicates must go, or a row named twice would erase its neighbour as well.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

bool InRange(const TElementRefs& list, int row)
{
  return row >= 0 && static_cast<size_t>(row) < list.size();
}

void DropTrailingEmpty(TElementRefs& list)
{
  while (!list.empty() && !list.back()) list.pop_back();
}

}  // namespace

void IncludeRefs(TElementRefs& list, const TElementRefs& candidates, int beforeRow)
{
  // Going backwards while inserting at the same row keeps the candidates in order: A, B put before
  // row 1 of X, Y gives X, B, Y and then X, A, B, Y.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (!*it) continue;
    if (beforeRow >= 0 && static_cast<size_t>(beforeRow) <= list.size())
      list.insert(list.begin() + beforeRow, *it);
    else
      list.push_back(*it);
  }
}

void RemoveRefRows(TElementRefs& list, const std::vector<int>& rows)
{
  for (int row : Descending(rows))
    if (InRange(list, row)) list.erase(list.begin() + row);
}

void MoveRefRows(TElementRefs& list, const std::vector<int>& rows, int target)
{
  TElementRefs taken;
  for (int row : Descending(rows)) {
    if (!InRange(list, row)) continue;
    // Rows arrive from high to low, so inserting at the front restores their list order.
    taken.insert(taken.begin(), list[static_cast<size_t>(row)]);
    list.erase(list.begin() + row);
    // Each row erased above the target shifts it up by one. Moving rows 0 and 2 of A, B, C, D to
    // target 3 lowers it to 1 and gives B, A, C, D, with the moved rows still just before D.
    if (row < target) --target;
  }
  if (target < 0 || static_cast<size_t>(target) > list.size())
    list.insert(list.end(), taken.begin(), taken.end());
  else
    list.insert(list.begin() + target, taken.begin(), taken.end());
}

void IncludeDrawingRefs(TElementRefs& list, int roles, const TElementRefs& candidates, int dropRow)
{
  // Fills up the last group first: with 3 roles, a list of 4 entries grows to 6.
  if (roles > 0)
    while (list.size() % static_cast<size_t>(roles) != 0) list.push_back(nullptr);
  int d = dropRow;
  for (TXRayElement* element : candidates) {
    if (!element) continue;
    if (roles <= 0) {
      if (d < 0 || static_cast<size_t>(d) > list.size()) {
        list.push_back(element);
      } else {
        list.insert(list.begin() + d, element);
        ++d;
      }
      continue;
    }
    if (d < 0) {
      // Without a drop row, the candidate goes into the slot after the last filled one. In A,
      // null, null the distance to rend is 1, so slot 1 is used. The search is repeated for each
      // candidate, so they land one after another.
      auto lastFilled = std::find_if(list.rbegin(), list.rend(), [](auto* e) { return e; });
      const size_t next =
          lastFilled == list.rend() ? 0 : static_cast<size_t>(list.rend() - lastFilled);
      if (next == list.size())
        list.push_back(element);
      else
        list[next] = element;
    } else {
      while (list.size() <= static_cast<size_t>(d)) list.push_back(nullptr);
      // Dropping on a slot replaces what it holds; the next candidate takes the following slot.
      list[static_cast<size_t>(d)] = element;
      ++d;
    }
  }
}

void RemoveDrawingRows(TElementRefs& list, int roles, const std::vector<int>& rows)
{
  for (int row : Descending(rows)) {
    if (!InRange(list, row)) continue;
    if (roles <= 0)
      list.erase(list.begin() + row);
    else
      list[static_cast<size_t>(row)] = nullptr;
  }
  DropTrailingEmpty(list);
  if (roles <= 0) return;
  const auto n = static_cast<size_t>(roles);
  // Removes groups that have become wholly empty; the position stays put after an erase because
  // the next group has moved into it. With 2 roles, A, null, null, null, B becomes A, null, B. An
  // incomplete last group needs no test, since its final entry is not empty once trailing blanks
  // are dropped.
  for (size_t at = 0; at + n <= list.size();) {
    if (std::all_of(list.begin() + static_cast<long>(at), list.begin() + static_cast<long>(at + n),
                    [](auto* e) { return !e; }))
      list.erase(list.begin() + static_cast<long>(at), list.begin() + static_cast<long>(at + n));
    else
      at += n;
  }
}

void MoveDrawingRows(TElementRefs& list, int roles, const std::vector<int>& rows, int target)
{
  TElementRefs taken;
  for (int row : Descending(rows)) {
    TXRayElement* entry = InRange(list, row) ? list[static_cast<size_t>(row)] : nullptr;
    // With roles, a row outside the list is carried along as an empty entry, so the moved rows
    // keep their spacing. Without roles it is taken out again just below.
    taken.insert(taken.begin(), entry);
    if (roles <= 0) {
      if (!InRange(list, row)) {
        taken.erase(taken.begin());
        continue;
      }
      list.erase(list.begin() + row);
      if (row < target) --target;
    } else if (InRange(list, row)) {
      list[static_cast<size_t>(row)] = nullptr;
    }
  }
  if (target < 0) target = 0;
  // Writing starts only after all rows have been taken, so source and target may overlap. With 3
  // roles, moving rows 0 and 1 of A, B, C to target 3 gives null, null, C, A, B.
  for (TXRayElement* entry : taken) {
    if (roles <= 0) {
      const size_t at = std::min(static_cast<size_t>(target), list.size());
      list.insert(list.begin() + static_cast<long>(at), entry);
    } else {
      while (list.size() <= static_cast<size_t>(target)) list.push_back(nullptr);
      list[static_cast<size_t>(target)] = entry;
    }
    ++target;
  }
}
