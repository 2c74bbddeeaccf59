/*
 * Keeps records in lock groups by number: 0 is no group, equal numbers belong together. Toggling
 * splits two records that share a group and merges them otherwise. Both paths renumber lockGroup
 * across the parent patient's Children.
 */
#include "document/patient/patient.h"
#include "document/patient/rad_child.h"

void TRadChild::TempLockOff()
{
  // Pair this with ResetLock: a second call before it would store 0 over the held group.
  holdLockGroup = lockGroup;
  lockGroup = 0;
}

void TRadChild::ResetLock()
{
  lockGroup = holdLockGroup;
}

bool TRadChild::IsLockPinned() const
{
  if (pinned) return true;
  if (lockGroup == 0 || !parent) return false;
  for (const auto& c : parent->Children)
    if (c.get() != this && c->lockGroup == lockGroup && c->pinned) return true;
  return false;
}

void TRadChild::MergeLockGroups(TRadChild& aChild)
{
  const int32_t g1 = lockGroup, g2 = aChild.lockGroup;
  if (g1 == 0 && g2 != 0) {
    lockGroup = g2;
  } else if (g1 != 0 && g2 == 0) {
    aChild.lockGroup = g1;
  } else if (g1 == 0 && g2 == 0) {
    const int32_t n = parent ? parent->SmallestFreeLockGroup() : 1;
    lockGroup = n;
    aChild.lockGroup = n;
  } else {
    const int32_t g = std::min(g1, g2);
    if (parent)
      for (auto& c : parent->Children)
        if (c->lockGroup == g1 || c->lockGroup == g2) c->lockGroup = g;
    lockGroup = g;
    aChild.lockGroup = g;
  }
}

void TRadChild::UnLockFromGroup(TRadChild& aChild)
{
  const int32_t g = lockGroup;
  if (g == 0 || g != aChild.lockGroup || !parent) return;
  auto& list = parent->Children;
  const int32_t i = parent->ChildIndex(this), j = parent->ChildIndex(&aChild);
  const int32_t n = parent->SmallestFreeLockGroup();
  const int32_t count = static_cast<int32_t>(list.size());
  if (i < j) {
    // The split follows list order: with members at 1, 3 and 6, unlocking 3 from 6 moves 6 to the
    // new group, while unlocking 3 from 1 moves 1.
    for (int32_t k = i + 1; k < count; ++k)
      if (list[k]->lockGroup == g) list[k]->lockGroup = n;
  } else {
    for (int32_t k = 0; k < i; ++k)
      if (list[k]->lockGroup == g) list[k]->lockGroup = n;
  }
  int32_t remaining = 0;
  for (auto& c : list) remaining += c->lockGroup == g;
  // This record kept g, so a sole remaining holder is this record itself, and it leaves the group.
  if (remaining == 1) lockGroup = 0;
}

void TRadChild::ToggleLockGroups(TRadChild& aChild)
{
  if (lockGroup != 0 && lockGroup == aChild.lockGroup)
    UnLockFromGroup(aChild);
  else
    MergeLockGroups(aChild);
}
