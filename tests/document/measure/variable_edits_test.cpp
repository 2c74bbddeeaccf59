/*
 * Runs the variable edit functions on a recording template and checks two effects: the value
 * stored in the variable and what the template was told. The template's marks list holds a reason
 * with a name, and its resets counter shows how often computed values were renewed. A table drives
 * the simple edits, while references and norms have tests of their own because their results
 * depend on earlier calls.
 */
#include "document/measure/variable_edits.h"

#include <functional>

#include <gtest/gtest.h>

#include "document/elements/recorded_template.h"
#include "document/measure/variable_kinds.h"
#include "document/traced/dig_point.h"

namespace {

using TMark = TRecordedTemplate::TMark;

// Each edit marks the variable by name; only those that change what it measures renew
// the values computed from the template.
TEST(VariableEdits, EachEditMarksTheVariable)
{
  struct Case {
    const char* what;
    std::function<void(TEditedTemplate&, TXRVariable&)> edit;
    std::function<bool(const TXRVariable&)> stored;
    // Cases that leave this out expect no reset; the kind edit gives 1.
    int resets = 0;
  };
  // The z case passes axis 2 and also expects x to be 10, the value a new variable starts with, so
  // changing one axis must not disturb another.
  const Case cases[] = {
      {"kind", [](auto& t, auto& v) { SetVariableKind(t, v, VarKindOfName("Distance1")); },
       [](auto& v) { return v.GetKind() == VarKindOfName("Distance1"); }, 1},
      {"parameter", [](auto& t, auto& v) { SetVariableParameter(t, v, 2.5); },
       [](auto& v) { return v.aux1 == 2.5 && v.IsDirty(); }},
      {"offset on z", [](auto& t, auto& v) { SetVariableAnchorOffset(t, v, 2, -7); },
       [](auto& v) { return v.anchorOffset.z == -7 && v.anchorOffset.x == 10; }},
      {"alignment", [](auto& t, auto& v) { SetVariableAlignment(t, v, 2); },
       [](auto& v) { return v.align == 2; }},
      {"name shown", [](auto& t, auto& v) { SetVariableShowName(t, v, true); },
       [](auto& v) { return v.showName; }},
      {"shown in text only", [](auto& t, auto& v) { SetVariableDisplay(t, v, 4); },
       [](auto& v) { return v.displayMode == 4; }},
      {"format", [](auto& t, auto& v) { SetVariableFormat(t, v, "0.00"); },
       [](auto& v) { return v.numFormat == "0.00"; }},
      {"texts", [](auto& t, auto& v) { SetVariableTexts(t, v, "SNA ", " deg"); },
       [](auto& v) { return v.textBefore == "SNA " && v.textAfter == " deg"; }},
      {"style", [](auto& t, auto& v) { SetVariableTextStyle(t, v, 3); },
       [](auto& v) { return v.textStyle == 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new template per case keeps marks and resets from adding up across the table.
    TRecordedTemplate t;
    auto& v = t.Add<TXRVariable>(xrVariable, "SNA");
    c.edit(t, v);
    EXPECT_TRUE(c.stored(v));
    EXPECT_EQ(t.marks, (std::vector<TMark>{{d_ChangedVar, "SNA"}}));
    EXPECT_EQ(t.resets, c.resets);
  }
}

TEST(VariableEdits, AReferenceKeepsItsFlagUnlessItLeadsBack)
{
  TRecordedTemplate t;
  auto& s = t.Add<TDigPoint>(xrDigPoint, "S");
  auto& sum = t.Add<TXRVariable>(xrVariable, "Sum");
  sum.SetKind(VarKindOfName("Sum"));
  auto& other = t.Add<TXRVariable>(xrVariable, "Other");
  other.SetKind(VarKindOfName("Sum"));

  EXPECT_TRUE(SetVariableReference(t, sum, 1, &other, true));
  EXPECT_EQ(sum.points[1], &other);
  EXPECT_EQ(sum.pointFlags[1], 1);
  // Other measured from Sum, which is measured from Other: refused, flag cleared.
  ASSERT_TRUE(SetVariableReference(t, other, 0, &s, false));
  EXPECT_FALSE(SetVariableReference(t, other, 1, &sum, true));
  EXPECT_EQ(other.points[1], nullptr);
  EXPECT_EQ(other.pointFlags[1], 0);
  // Three reference calls give three resets, so the refused one renews the computed values too: it
  // still cleared the slot and its flag.
  EXPECT_EQ(t.resets, 3);
  EXPECT_EQ(t.marks.back(), (TMark{d_ChangedVar, "Other"}));
}

TEST(VariableEdits, NormsAreReplacedForOneSex)
{
  TRecordedTemplate t;
  auto& v = t.Add<TXRVariable>(xrVariable, "SNB");
  v.femaleNormals.push_back(std::make_unique<TNormalValue>(TNormalValue{0, 99, 80, 3}));
  std::vector<std::unique_ptr<TNormalValue>> male;
  male.push_back(std::make_unique<TNormalValue>(TNormalValue{6, 12, 78, 2.5}));
  male.push_back(std::make_unique<TNormalValue>(TNormalValue{12, 99, 80, 3}));
  SetVariableNorms(t, v, true, std::move(male));
  ASSERT_EQ(v.maleNormals.size(), 2u);
  EXPECT_EQ(v.maleNormals[0]->Mean, 78);
  ASSERT_EQ(v.femaleNormals.size(), 1u);
  // An empty list removes the norms of the chosen sex; false selects the female ones here.
  SetVariableNorms(t, v, false, {});
  EXPECT_TRUE(v.femaleNormals.empty());
  // Two calls leave two equal marks, so repeats are not collapsed by the recording template.
  EXPECT_EQ(t.marks, (std::vector<TMark>(2, {d_ChangedVar, "SNB"})));
}

}  // namespace
