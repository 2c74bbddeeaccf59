// The list edits of the analyses, protocols and drawings editors, worked by hand on
// lists of named entries ("." for an empty entry).

#include "document/elements/element_list_edits.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"

namespace {

class ListEdits : public ::testing::Test {
protected:
  TXRayElement* E(char name)
  {
    if (name == '.') return nullptr;
    auto& e = elements_[name];
    if (!e) {
      e = std::make_unique<TXRPoint>();
      e->name = std::string(1, name);
    }
    return e.get();
  }
  TElementRefs L(const std::string& names)
  {
    TElementRefs list;
    for (char c : names) list.push_back(E(c));
    return list;
  }
  static std::string S(const TElementRefs& list)
  {
    std::string names;
    for (const TXRayElement* e : list) names += e ? e->name : ".";
    return names;
  }

private:
  std::map<char, std::unique_ptr<TXRPoint>> elements_;
};

TEST_F(ListEdits, IncludeBeforeTheOneSelectedRowOrAppendReversed)
{
  struct Case {
    const char* list;
    const char* candidates;
    int beforeRow;
    const char* expected;
  };
  const Case cases[] = {
      {"XY", "ABC", -1, "XYCBA"},  // no single selection: appended in reverse
      {"XY", "ABC", 0, "ABCXY"},  // before X, in their own order
      {"XY", "ABC", 1, "XABCY"},
      {"XA", "A", -1, "XAA"},  // an element already there is added again
      {"", "A.B", -1, "BA"},  // names that are no element are passed over
  };
  for (const Case& c : cases) {
    TElementRefs list = L(c.list);
    IncludeRefs(list, L(c.candidates), c.beforeRow);
    EXPECT_EQ(S(list), c.expected) << c.list << " + " << c.candidates << " @" << c.beforeRow;
  }
}

TEST_F(ListEdits, RemoveAndMoveRows)
{
  TElementRefs list = L("ABCDE");
  RemoveRefRows(list, {3, 0, 9});
  EXPECT_EQ(S(list), "BCE");

  struct Case {
    std::vector<int> rows;
    int target;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 1}, 3, "CABDE"},  // the first two onto the fourth
      {{0, 1}, -1, "CDEAB"},  // below the last: to the end, in order
      {{3}, 0, "DABCE"},
      {{1, 3}, 2, "ABDCE"},
  };
  for (const Case& c : cases) {
    list = L("ABCDE");
    MoveRefRows(list, c.rows, c.target);
    EXPECT_EQ(S(list), c.expected) << c.target;
  }
}

TEST_F(ListEdits, DrawingRowsWithAndWithoutRoles)
{
  // Line pairs (two roles): a fourth point fills the empty end of the second pair.
  TElementRefs list = L("ABC");
  IncludeDrawingRefs(list, 2, L("D"), -1);
  EXPECT_EQ(S(list), "ABCD");
  // Without any filled entry the first entry takes it.
  list = L("..");
  IncludeDrawingRefs(list, 2, L("A"), -1);
  EXPECT_EQ(S(list), "A.");
  // Dropped on row 1: without roles inserted there in order, with roles they replace.
  list = L("XYZ");
  IncludeDrawingRefs(list, 0, L("AB"), 1);
  EXPECT_EQ(S(list), "XABYZ");
  list = L("XYZ");
  IncludeDrawingRefs(list, 2, L("AB"), 1);
  EXPECT_EQ(S(list), "XAB.");
  list = L("X");
  IncludeDrawingRefs(list, 2, L("A"), 4);
  EXPECT_EQ(S(list), "X...A");

  struct Case {
    const char* list;
    int roles;
    std::vector<int> rows;
    const char* expected;
  };
  const Case removals[] = {
      {"ABC", 2, {1}, "A.C"},  // the row stays, empty
      {"ABC", 2, {2}, "AB"},  // trailing empty entries go
      {"ABCD", 2, {0, 1}, "CD"},  // a wholly empty group goes
      {"ABCDEF", 3, {1, 3, 4, 5}, "A.C"},
      {"ABCD", 0, {0, 2}, "BD"},
  };
  for (const Case& c : removals) {
    list = L(c.list);
    RemoveDrawingRows(list, c.roles, c.rows);
    EXPECT_EQ(S(list), c.expected) << c.list;
  }

  list = L("ABCD");
  MoveDrawingRows(list, 0, {0, 2}, 4);  // below the last row
  EXPECT_EQ(S(list), "BDAC");
  list = L("AB.D");
  MoveDrawingRows(list, 2, {0, 1}, 2);  // with roles: emptied and placed from row 2 on
  EXPECT_EQ(S(list), "..AB");
}

}  // namespace
