/*
 * Checks how the lockGroup numbers of a patient's records change when records are merged, toggled,
 * pinned, inserted, moved or deleted. WithGroups builds a patient from a list of numbers and
 * Groups reads them back in record order, so a test compares whole lists and also sees records
 * that should not change. The number 0 stands for no group.
 */
#include <gtest/gtest.h>

#include "test_records.h"

namespace {

// A patient whose records carry the given lock groups, in order.
std::unique_ptr<TQXPatient> WithGroups(std::vector<int32_t> groups)
{
  auto p = std::make_unique<TQXPatient>();
  for (int32_t g : groups) p->AddChild(&NewRecord<TTestMesh>)->lockGroup = g;
  return p;
}

std::vector<int32_t> Groups(const TQXPatient& p)
{
  std::vector<int32_t> g;
  for (const auto& c : p.Children) g.push_back(c->lockGroup);
  return g;
}

TEST(LockGroups, MergeRules)
{
  auto p = WithGroups({1, 0, 3, 0});
  p->Child(1)->MergeLockGroups(*p->Child(3));
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{1, 2, 3, 2}));  // smallest free group

  p = WithGroups({5, 5, 2, 0});
  // Both sides have a group: the argument's number wins, and record 1 follows because it shares
  // group 5 with the caller.
  p->Child(0)->MergeLockGroups(*p->Child(2));
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{2, 2, 2, 0}));

  p = WithGroups({0, 4});
  p->Child(0)->MergeLockGroups(*p->Child(1));
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{4, 4}));
}

TEST(LockGroups, SmallestFreeGroupRepeatsPasses)
{
  // Passing 1 finds 2 later in the list: a second pass is needed.
  auto p = WithGroups({2, 1, 3});
  EXPECT_EQ(p->SmallestFreeLockGroup(), 4);
}

TEST(LockGroups, ToggleCutsGroupAtRecord)
{
  auto p = WithGroups({1, 1, 1, 1});
  // The cut falls between the two records: record 2 and the member behind it take the free number
  // 2.
  p->Child(1)->ToggleLockGroups(*p->Child(2));
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{1, 1, 2, 2}));
  p->Child(1)->ToggleLockGroups(*p->Child(0));
  // Record 0 goes to a new group of its own; record 1 is then alone in group 1.
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{3, 0, 2, 2}));
}

TEST(LockGroups, PinnedGroupMember)
{
  auto p = WithGroups({1, 1, 0});
  p->Child(0)->pinned = true;
  // A pin counts for the whole group, but group 0 ties records to nobody.
  EXPECT_TRUE(p->Child(1)->IsLockPinned());
  EXPECT_FALSE(p->Child(2)->IsLockPinned());
  p->Child(2)->pinned = true;
  EXPECT_TRUE(p->Child(2)->IsLockPinned());
}

TEST(LockGroups, TempLockOffTwiceLosesGroup)
{
  auto p = WithGroups({6});
  TRadChild* r = p->Child(0);
  r->TempLockOff();
  r->ResetLock();
  EXPECT_EQ(r->lockGroup, 6);
  r->TempLockOff();
  // The second call finds the group already off, so 6 is no longer there to restore.
  r->TempLockOff();
  r->ResetLock();
  EXPECT_EQ(r->lockGroup, 0);
}

TEST(LockGroups, ListOperationsKeepGroupsAdjacent)
{
  auto p = WithGroups({1, 1});
  // A group with one member left is dissolved to 0.
  p->DeleteChildbyRef(p->Child(0));
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{0}));

  p = WithGroups({0, 0});
  auto grouped = NewRecord<TTestMesh>();
  grouped->lockGroup = 7;
  p->InsertChildToChildren(std::move(grouped), 1);
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{0, 0, 0}));

  p = WithGroups({4, 4, 4});
  // The newcomer splits the group; the part behind it gets the smallest free number, 1.
  p->InsertChildToChildren(NewRecord<TTestMesh>(), 1);
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{4, 0, 1, 1}));

  p = WithGroups({4, 4, 0, 0});
  p->MoveChildToIndex(p->Child(3), 0);  // now between the two members of group 4
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{4, 4, 4, 0}));

  p = WithGroups({3, 3, 0, 0});
  p->MoveChildToIndex(p->Child(0), 3);
  EXPECT_EQ(Groups(*p), (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
