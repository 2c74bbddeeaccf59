/*
 * Keeps the order of a patient's records and their lock groups consistent, and reports unsaved
 * changes of the patient and its records. A lock group is a run of adjacent records sharing a
 * nonzero number, so inserting, moving and deleting change the order first and repair the numbers
 * afterwards. The repairs count over Children, which is why they run only once the list has its
 * new order. The dirty queries combine the patient's own flag and entries with those of its
 * records.
 */
#include <algorithm>

#include "document/patient/patient.h"

int32_t TQXPatient::SmallestFreeLockGroup() const
{
  // A pass can step past a number held by a record it has already checked, so passes repeat until
  // one finds no match. With groups 2, 1 the first pass ends at 2, the second at 3, and the third
  // confirms 3.
  int32_t n = 1;
  bool changed = true;
  while (changed) {
    changed = false;
    for (const auto& c : Children)
      if (c->lockGroup == n) {
        ++n;
        changed = true;
      }
  }
  return n;
}

void TQXPatient::ReleaseLoneLockMember(int32_t c)
{
  if (c == 0) return;
  TRadChild* lone = nullptr;
  int32_t count = 0;
  for (auto& child : Children)
    if (child->lockGroup == c) {
      lone = child.get();
      ++count;
    }
  if (count == 1) lone->lockGroup = 0;
}

void TQXPatient::DeleteChildbyRef(TRadChild* aChild)
{
  std::unique_ptr<TRadChild> taken = RemoveChildbyRef(aChild);
  if (!taken) return;
  // Links are emptied while the record still exists; taken frees it when the function returns.
  taken->linkedBy.Clear();
  ReleaseLoneLockMember(taken->lockGroup);
}

void TQXPatient::InsertChildToChildren(std::unique_ptr<TRadChild> aChild, int32_t Index)
{
  const int32_t count = ChildCount();
  const int32_t a = std::clamp(Index, 0, count);
  TRadChild* child = aChild.get();
  Children.insert(Children.begin() + a, std::move(aChild));
  child->parent = this;
  child->EnsureFrameData();
  const int32_t c = child->lockGroup;
  TRadChild* before = a > 0 ? Children[a - 1].get() : nullptr;
  TRadChild* after = a + 1 < ChildCount() ? Children[a + 1].get() : nullptr;
  // At either end there is one neighbour at most, so no group can be split here: the record keeps
  // its number only if that neighbour shares it.
  if (!before || !after) {
    TRadChild* neighbour = before ? before : after;
    if (!neighbour || neighbour->lockGroup != c) child->lockGroup = 0;
    ReleaseLoneLockMember(c);
    return;
  }
  const int32_t e = before->lockGroup, f = after->lockGroup;
  if (c == e || c == f) return;
  child->lockGroup = 0;
  ReleaseLoneLockMember(c);
  // The newcomer landed inside a foreign group, so the part behind it gets a free number:
  // 1,1,[x],1,1 becomes 1,1,0,2,2.
  if (e == f && e != 0) {
    const int32_t n = SmallestFreeLockGroup();
    for (int32_t k = a + 1; k < ChildCount(); ++k)
      if (Children[k]->lockGroup == e) Children[k]->lockGroup = n;
  }
}

void TQXPatient::MoveChildToIndex(TRadChild* aChild, int32_t Index)
{
  if (!aChild) return;
  const int32_t old = ChildIndex(aChild);
  if (old < 0) return;
  Index = std::clamp(Index, -1, ChildCount() - 1);
  if (old == Index || old == Index + 1) return;
  std::unique_ptr<TRadChild> taken = std::move(Children[old]);
  Children.erase(Children.begin() + old);
  // Index names the predecessor in the old order, and taking out an earlier record shifts it down.
  // Moving A in A,B,C,D to Index 2 gives k = 2 and the order B,C,A,D.
  if (old < Index) --Index;
  const int32_t k = Index + 1;
  Children.insert(Children.begin() + k, std::move(taken));
  const int32_t c = aChild->lockGroup;
  const int32_t last = ChildCount() - 1;
  if (k == 0 && last > 0) {
    if (Children[1]->lockGroup != c) aChild->lockGroup = 0;
  } else if (k == last && k > 0) {
    if (Children[k - 1]->lockGroup != c) aChild->lockGroup = 0;
  } else if (k > 0 && k < last) {
    const int32_t p = Children[k - 1]->lockGroup, q = Children[k + 1]->lockGroup;
    // Dropped between two members of one group, the record joins that group, which keeps the run
    // unbroken.
    if (p != c && q != c) aChild->lockGroup = p == q ? p : 0;
  }
  ReleaseLoneLockMember(c);
}

void TQXPatient::DirtyEnableChildren(bool flag)
{
  for (auto& c : Children) c->DirtyEnabled = flag;
}

void TQXPatient::SetDirty(bool flag, TRadDirty aDirtyToken, const std::string& extraStr)
{
  if (!DirtyEnabled) return;
  Dirty = flag;
  if (!flag) DirtyArray.clear();
  DirtyArray.push_back({aDirtyToken, extraStr});
}

std::vector<std::string> TQXPatient::DirtyStrings() const
{
  std::vector<std::string> lines;
  for (const TDirtyRec& rec : DirtyArray) lines.push_back(DirtyLine(rec));
  for (const auto& c : Children) {
    if (c->DirtyLink) lines.push_back(Format(LinkModifiedText.str(), {c->name}));
    if (c->IsTracingRecord() && c->Dirty)
      for (const TDirtyRec& rec : c->DirtyArray) lines.push_back(DirtyLine(rec));
  }
  return lines;
}

bool TQXPatient::GetDeepDirty() const
{
  return Dirty || std::any_of(Children.begin(), Children.end(),
                              [](const auto& c) { return c->Dirty || c->DirtyLink; });
}

bool TQXPatient::GetChildExternalDirty() const
{
  return std::any_of(Children.begin(), Children.end(),
                     [](const auto& c) { return c->isExternal && c->Dirty; });
}
