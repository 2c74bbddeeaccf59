/*
 * Builds a sample template, changes it through the edit functions and checks the element lists as
 * well as the change list the edits leave behind. An edit adds an entry to DirtyArray, and
 * DirtyStrings gives the changes as readable lines, so the tests look at the last entries.
 * Elements refer to one another by pointer, which is why a rename or a new order must keep the
 * same objects.
 */
#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/measure/variable.h"
#include "document/measure/variable_edits.h"
#include "document/measure/variable_kinds.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_point_edits.h"
#include "document/tracing/template_list_edits.h"
#include "tracing_samples.h"

namespace {

std::vector<std::string> Names(TXRayType& t, TElementType kind)
{
  std::vector<std::string> names;
  for (TXRayElement* e : t.EditedElements(kind)) names.push_back(e->name);
  return names;
}

// The template answers the edits: their marks become its change list (what "Save?" and the
// change history show), and the derived points and variables are computed afresh.
TEST(TemplateEdits, TheTemplateRecordsTheMarksAndRenewsItsComputedValues)
{
  auto t = MakeSampleTemplate();
  ASSERT_EQ(t->AddElement("Mid", xrDerPoint).returnType, rtOK);
  ASSERT_EQ(t->AddElement("SN", xrVariable).returnType, rtOK);
  auto& mid = dynamic_cast<TDerPoint&>(*t->DerPoints.back());
  auto& sn = dynamic_cast<TXRVariable&>(*t->Variables.back());
  mid.SetKind(ek_Midpoint);
  // Unused reference slots are null. S stands at x 10 and N at x 30, so the midpoint has x (10 +
  // 30) / 2 = 20.
  mid.points = {&Landmark(*t, 0), &Landmark(*t, 1), nullptr, nullptr, nullptr};
  ASSERT_DOUBLE_EQ(mid.GetX(), 20);
  sn.SetKind(VarKindOfName("Distance1"));
  sn.points = {&Landmark(*t, 0), &Landmark(*t, 1), nullptr, nullptr, nullptr, nullptr};
  sn.calcValue(t.get());
  // Both values have been computed by now, the point by GetX and the variable by calcValue.
  // Without that, the later checks for a dirty state could not tell a reset from an element never
  // computed.
  ASSERT_FALSE(mid.IsDirty() || sn.IsDirty());

  t->SetDirty(false, d_XRay_TypeSaved, "");
  SetDigPointSearchRange(*t, Landmark(*t, 0), 40);
  SetVariableTextStyle(*t, sn, 2);
  EXPECT_TRUE(t->Dirty);
  EXPECT_EQ(t->DirtyStrings().back(), "Changed Variable: SN");
  EXPECT_EQ(t->DirtyArray.at(t->DirtyArray.size() - 2).extraInfo, "S");
  EXPECT_FALSE(mid.IsDirty());

  t->ResetComputedValues();
  EXPECT_TRUE(mid.IsDirty());
  EXPECT_TRUE(sn.IsDirty());
  EXPECT_EQ(Names(*t, xrDigPoint), (std::vector<std::string>{"S", "N", "Me"}));
}

// A rename keeps every reference: the elements built on the renamed one still hold it.
TEST(TemplateEdits, ARenameKeepsReferences)
{
  auto t = MakeSampleTemplate();
  ASSERT_EQ(t->AddElement("SN", xrVariable).returnType, rtOK);
  auto& sn = dynamic_cast<TXRVariable&>(*t->Variables.back());
  sn.SetKind(VarKindOfName("Distance1"));
  SetVariableReference(*t, sn, 0, &Landmark(*t, 0), false);
  SetVariableReference(*t, sn, 1, &Landmark(*t, 1), false);
  ASSERT_EQ(t->RenameElement("S", "Sella", xrDigPoint).returnType, rtOK);
  // sn holds a pointer, so it sees the new name at once.
  EXPECT_EQ(sn.points[0], t->FindElement("Sella", xrDigPoint));
  EXPECT_EQ(sn.points[0]->name, "Sella");
  EXPECT_EQ(t->DirtyArray.back().token, d_XRay_TypeRenamedStr);
  EXPECT_EQ(t->DirtyArray.back().extraInfo, "S");
}

TEST(TemplateEdits, ACopyTakesTheDefinitionUnderItsOwnName)
{
  auto t = MakeSampleTemplate();
  TDigPoint& s = Landmark(*t, 0);
  s.edgeExtent = 55;
  s.description = "Sella";
  ASSERT_EQ(AddElementCopy(*t, "S 2", xrDigPoint, &s).returnType, rtOK);
  auto& copy = dynamic_cast<TDigPoint&>(*t->FindElement("S 2", xrDigPoint));
  EXPECT_EQ(copy.edgeExtent, 55);
  EXPECT_EQ(copy.description, "Sella");
  // The name is taken by now, so a second copy is refused and the count stays at 3 + 1 = 4.
  EXPECT_EQ(AddElementCopy(*t, "S 2", xrDigPoint, &s).returnType, rtFatal);
  EXPECT_EQ(t->DigPoints.size(), 4u);
}

// Names the order does not hold (or holds twice, or that no element has) lose nothing.
TEST(TemplateEdits, AReorderedListKeepsEveryElement)
{
  auto t = MakeSampleTemplate();
  const TXRayElement* me = t->FindElement("Me", xrDigPoint);
  t->DirtyArray.clear();
  // Me comes first, Gone matches nothing, S follows and the second Me is ignored; N, which the
  // order leaves out, goes to the end.
  ReorderElements(*t, xrDigPoint, {"Me", "Gone", "S", "Me"});
  EXPECT_EQ(Names(*t, xrDigPoint), (std::vector<std::string>{"Me", "S", "N"}));
  EXPECT_EQ(t->DigPoints.front().get(), me);
  ASSERT_EQ(t->DirtyArray.size(), 1u);
  EXPECT_EQ(t->DirtyArray[0].token, d_ChangedType);
  EXPECT_EQ(t->DirtyArray[0].extraInfo, t->name);
}

}  // namespace
