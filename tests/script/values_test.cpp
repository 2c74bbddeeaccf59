// Values of the object model: kinds, printing, copying, element access and the links
// through which a wrapper notices that its record went.
#include <gtest/gtest.h>

#include "document/patient/rad_child.h"
#include "script/script_error.h"
#include "script/values.h"

namespace {

TEST(Values, KindsAndAtoms)
{
  TQXmNumber n(1);
  EXPECT_TRUE(n.Has(qxmoNumber));
  EXPECT_TRUE(n.IsAtom());
  EXPECT_FALSE(TQXmNil().IsAtom());
  EXPECT_FALSE(TQXmObjectArray().IsAtom());
  TQXmVector v(vectord3{7, 8, 9});
  v.SetAsVector2({1, 2});
  // Only the first two components are overwritten: the 9 stays in the third, although the kind is
  // now the two-component one.
  EXPECT_EQ(v.vect, (vectord3{1, 2, 9}));
  EXPECT_EQ(v.objType, QXmKind(qxmoVector2));
  EXPECT_EQ(TQXmVector2(vectord2{1, 2}).vect[2], 0);
}

TEST(Values, Printing)
{
  EXPECT_EQ(TQXmNumber(0.1).Print(), "0.1");
  // The exponent is printed with a capital E and no plus sign.
  EXPECT_EQ(TQXmNumber(1e20).Print(), "1E20");
  EXPECT_EQ(TQXmNumber(3).Print(), "3");
  EXPECT_EQ(TQXmBool(true).Print(), "TRUE");
  EXPECT_EQ(TQXmVector(vectord3{1, 2.5, 0}).Print(), "(1, 2.5, 0)");
  EXPECT_EQ(TQXmVector2(vectord2{1, 2}).Print(), "(1, 2)");
  // Nil and arrays have no value text here and print their class name.
  EXPECT_EQ(TQXmNil().Print(), "TQXmNil");
  EXPECT_EQ(TQXmObjectArray().Print(), "TQXmObjectArray");
}

TEST(Values, VectorComponents)
{
  TQXmVector v(vectord3{1, 2, 3});
  TQXmNumber index(2.5), three(3), minus(-1), seven(7);
  TQXmString text("x");
  // The half goes to the even neighbour. Rounding up would give index 3, which is out of range and
  // answers null.
  EXPECT_EQ(v.CallFunctionGetProperty("", {&index})->num, 3);  // 2.5 rounds to 2
  // Indexes run from 0 to 2; one outside answers null rather than throwing.
  EXPECT_EQ(v.CallFunctionGetProperty("", {&three}), nullptr);
  EXPECT_EQ(v.CallFunctionGetProperty("", {&minus}), nullptr);
  EXPECT_EQ(v.CallFunctionGetProperty("", {&text}), nullptr);  // an index must be a number
  EXPECT_EQ(v.CallFunctionGetProperty("x", {}), nullptr);
  // Setting rounds the index as reading does, so 2.5 writes component 2. The string in the next
  // call is refused and leaves the 7 in place.
  EXPECT_TRUE(v.SetProperty("", {&index}, seven));
  EXPECT_FALSE(v.SetProperty("", {&index}, text));
  EXPECT_EQ(v.vect[2], 7);
  TQXmVector2 w(vectord2{1, 2});
  TQXmNumber two(2);
  // The kind sets the range: index 2 is refused although vect has a third element.
  EXPECT_EQ(w.CallFunctionGetProperty("", {&two}), nullptr);
  TQXmNumber huge(1e10);
  // 1e10 does not fit a 32-bit integer, and such an index throws instead of answering null.
  EXPECT_THROW(v.CallFunctionGetProperty("", {&huge}), EScriptError);
}

TEST(Values, Arrays)
{
  TQXmObjectArray none;
  // An array whose arrayType was never set counts as empty.
  EXPECT_EQ(none.CallFunctionGetProperty("count", {})->num, 0);
  TQXmNumber zero(0), one(1), two(2);
  EXPECT_EQ(none.CallFunctionGetProperty("", {&zero}), nullptr);

  TQXmObjectArray strings;
  strings.arrayType = qxmaTStringArray;
  strings.aTStringArray = {"a", "b"};
  EXPECT_EQ(strings.CallFunctionGetProperty("COUNT", {}), nullptr);  // names arrive lower-cased
  // "length" answers the same as "count"; other names, such as "size", give null.
  EXPECT_EQ(strings.CallFunctionGetProperty("length", {})->num, 2);
  EXPECT_EQ(strings.CallFunctionGetProperty("", {&one})->Print(), "b");
  EXPECT_EQ(strings.CallFunctionGetProperty("", {&two}), nullptr);
  EXPECT_EQ(strings.CallFunctionGetProperty("size", {}), nullptr);

  T2DIntegerArray rows = {{1, 2, 3}, {4}};
  TQXmObjectArray table;
  table.arrayType = qxmaT2DIntegerArray;
  // The table points at rows instead of holding its own data; rows is declared first and so
  // outlives it.
  table.objPointer = &rows;
  EXPECT_EQ(table.CallFunctionGetProperty("count", {})->num, 2);
  // An element of a two-dimensional array is itself an array object: row 0 is {1, 2, 3}, so its
  // count is 3 and its index 2 gives 3.
  TQXmObjectPtr row = table.CallFunctionGetProperty("", {&zero});
  EXPECT_EQ(row->CallFunctionGetProperty("count", {})->num, 3);
  EXPECT_EQ(row->CallFunctionGetProperty("", {&two})->num, 3);
}

TEST(Values, CopyOfAnAtomIsIndependent)
{
  TQXmNumber source(5);
  // Copying takes two calls: NewOfSameClass makes an object of the same class, then CopyFrom fills
  // in the value.
  TQXmObjectPtr copy = source.NewOfSameClass();
  copy->CopyFrom(source);
  source.num = 6;
  EXPECT_EQ(copy->num, 5);
  EXPECT_EQ(copy->Print(), "5");
}

// A concrete record whose lifetime the test controls; the view overrides do nothing because only
// its destruction matters here.
class TScriptTestRecord : public TRadChild {
public:
  std::string NameTemplate() const override { return "Record %d"; }
  void SaveCapturedView(int32_t) override {}
  void RestoreCapturedView(int32_t) override {}
};

// A wrapper as the program's wrappers are made: over a record, with its owner above it.
class TTestWrapper final : public TQXmObject {
public:
  TQXmObjectPtr NewOfSameClass() const override { return std::make_unique<TTestWrapper>(); }
  // This name ends up in the error text that the test below compares.
  const char* ClassName() const override { return "TTestWrapper"; }
};

TEST(Values, WrappersNoticeTheirRecordGoing)
{
  auto owner = std::make_unique<TScriptTestRecord>();
  auto record = std::make_unique<TScriptTestRecord>();
  TTestWrapper wrapper;
  wrapper.objRecord = record.get();
  wrapper.wrapsRecord = true;
  wrapper.AddToTree(owner.get());
  int marker = 0;
  wrapper.AddToTree(&marker);
  EXPECT_NO_THROW(wrapper.CheckRecordsPresent());
  EXPECT_EQ(wrapper.GetParent<TScriptTestRecord>(), owner.get());
  // Links are looked up by type, so a plain int can be one as well; a type that was never added
  // gives null.
  EXPECT_EQ(wrapper.GetParent<int>(), &marker);
  EXPECT_EQ(wrapper.GetParent<double>(), nullptr);

  // An array made by the wrapper carries the tree and notices too.
  TQXmObjectArray elements;
  // The array gets the links to owner and marker but not objRecord, so it depends on the owner
  // alone and not on the wrapped record.
  elements.tree = wrapper.tree;
  record.reset();
  // A try block rather than EXPECT_THROW, because the message is checked too.
  try {
    wrapper.CheckRecordsPresent();
    FAIL() << "no error for a closed record";
  } catch (const EScriptError& e) {
    EXPECT_STREQ(e.what(), "Object no longer exists: TTestWrapper");
  }
  // The record is gone but the owner is still there, so the array keeps answering until the owner
  // is destroyed below.
  EXPECT_NO_THROW(elements.CallFunctionGetProperty("count", {}));
  owner.reset();
  // Looking up a destroyed owner gives null, while using the array that carries the link throws.
  EXPECT_EQ(wrapper.GetParent<TScriptTestRecord>(), nullptr);
  EXPECT_THROW(elements.CallFunctionGetProperty("count", {}), EScriptError);
}

}  // namespace
