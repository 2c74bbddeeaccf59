/*
 * Runs the edits of elements built on other elements against a template that records its marks,
 * then checks both the changed fields and the marks, each a pair of reason and element name. A
 * table sends one kind of element after another through the same loop. The later tests cover
 * refused edits, repeated settings, aborted edits and a failed load. Each test makes its own
 * template, so the marks it counts come from its own edits alone.
 */
#include <functional>

#include <gtest/gtest.h>

#include "document/analysis/analysis_edits.h"
#include "document/analysis/orient_edits.h"
#include "document/analysis/supimp_edits.h"
#include "document/elements/area_protocol_edits.h"
#include "document/elements/hard_soft_edits.h"
#include "document/elements/recorded_template.h"
#include "document/measure/shape_model_edits.h"
#include "document/measure/shape_model_import.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/traced/sliding_group_edits.h"
#include "framework/program/silent_abort.h"

namespace {

using TMark = TRecordedTemplate::TMark;

// The elements built on others: every edit marks the template with the reason of its kind
// and the element's name, and none renews computed values.
TEST(RelationEdits, EachEditMarksItsKindByName)
{
  struct Case {
    const char* what;
    TRadDirty reason;
    // Gets the case's fresh template and the point "S" already added to it. The edited element
    // must be added as "E", because the loop compares every mark with that name.
    std::function<void(TRecordedTemplate&, TDigPoint&)> edit;
  };
  const Case cases[] = {
      {"superimposition kind", d_ChangedSupImp,
       [](auto& t, auto&) { SetSupimpKind(t, t.template Add<TXRSupimp>(xrSupImp, "E"), 1); }},
      {"superimposition reference", d_ChangedSupImp,
       [](auto& t, auto& s) {
         // t is a generic lambda's parameter, so its type is dependent and Add needs the template
         // keyword before its type argument.
         auto& e = t.template Add<TXRSupimp>(xrSupImp, "E");
         SetSupimpReference(t, e, 0, &s);
         EXPECT_EQ(e.points[0], &s);
       }},
      {"orientation parameter", d_ChangedOrient,
       [](auto& t, auto&) {
         auto& e = t.template Add<TXROrient>(xrOrient, "E");
         // Index 1 lands in aux2. 4.5 is exact in binary, so plain equality is enough.
         SetOrientParameter(t, e, 1, 4.5);
         EXPECT_EQ(e.aux2, 4.5);
       }},
      {"orientation area", d_ChangedOrient,
       [](auto& t, auto&) {
         // The area has a name of its own, so a mark put on it instead of on the orientation would
         // fail the loop's comparison.
         auto& area = t.template Add<TArea>(xrArea, "Chin");
         auto& e = t.template Add<TXROrient>(xrOrient, "E");
         SetOrientAffects(t, e, 2);
         SetOrientArea(t, e, &area);
         EXPECT_EQ(e.affectArea, &area);
       }},
      {"relationship share", d_ChangedVTO,
       [](auto& t, auto&) {
         auto& e = t.template Add<TXRHardSoft>(xrHardSoft, "E");
         // The share goes to the one direction named: YMinus becomes 60 while XMinus keeps its 0.
         SetHardSoftShare(t, e, THardSoftShare::YMinus, 60);
         SetHardSoftRotationAsTranslation(t, e, true);
         EXPECT_EQ(e.YMinus, 60);
         EXPECT_EQ(e.XMinus, 0);
         EXPECT_TRUE(e.RotAsTrans);
       }},
      {"shape points", d_ChangedPCA,
       [](auto& t, auto& s) {
         auto& e = t.template Add<TXRPCA>(xrPCA, "E");
         SetShapePoints(t, e, {&s});
         // The points are in place, yet the shape has no valid model data: choosing points does
         // not compute one.
         EXPECT_EQ(e.points, TElementRefs{&s});
         EXPECT_FALSE(e.dataValid());
       }},
      {"area members", d_ChangedArea,
       [](auto& t, auto& s) { SetAreaMembers(t, t.template Add<TArea>(xrArea, "E"), {&s}); }},
      {"protocol points", d_ChangedProtocol,
       [](auto& t, auto& s) {
         auto& e = t.template Add<TXRProtocol>(xrProtocol, "E");
         IncludeProtocolPoints(t, e, {&s}, -1);
         EXPECT_EQ(e.points, TElementRefs{&s});
       }},
      {"analysis drawings", d_ChangedAnalysis,
       [](auto& t, auto&) {
         auto& e = t.template Add<TXRAnalysis>(xrAnalysis, "E");
         auto& v = t.template Add<TXRVariable>(xrVariable, "SNA");
         // The list argument picks the target: variables go to points, and anGraphics stays empty.
         IncludeInAnalysis(t, e, TAnalysisList::Variables, {&v}, -1);
         EXPECT_EQ(e.points, TElementRefs{&v});
         EXPECT_TRUE(e.anGraphics.empty());
       }},
      {"view variables", d_ChangedView,
       [](auto& t, auto&) {
         auto& e = t.template Add<TXRView>(xrView, "E");
         auto& v = t.template Add<TXRVariable>(xrVariable, "SNA");
         // A view keeps its variables in viewVars, apart from points, which this edit leaves
         // empty.
         SetViewVariables(t, e, {&v});
         EXPECT_EQ(e.viewVars, TElementRefs{&v});
         EXPECT_TRUE(e.points.empty());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new template for each case keeps the marks of one edit out of the next one's check.
    TRecordedTemplate t;
    auto& s = t.Add<TDigPoint>(xrDigPoint, "S");
    c.edit(t, s);
    // Without this an edit that marks nothing would pass, as the loop below would have nothing to
    // compare.
    ASSERT_FALSE(t.marks.empty());
    // Compares each mark rather than their number, since some cases make two edits.
    for (const TMark& mark : t.marks) EXPECT_EQ(mark, (TMark{c.reason, "E"}));
    EXPECT_EQ(t.resets, 0);
  }
}

// A master point cannot follow itself: the edits refuse it both ways.
TEST(RelationEdits, ARelationshipKeepsItsMasterOutOfItsFollowers)
{
  TRecordedTemplate t;
  auto& lip = t.Add<TXRHardSoft>(xrHardSoft, "Lip");
  auto& incisor = t.Add<TDigPoint>(xrDigPoint, "Is");
  auto& upperLip = t.Add<TDigPoint>(xrDigPoint, "Ls");
  auto& stomion = t.Add<TDigPoint>(xrDigPoint, "Sto");
  // The refusals below depend on this master, so the test stops here if it is not set.
  ASSERT_TRUE(SetHardSoftMaster(t, lip, &incisor));
  EXPECT_FALSE(IncludeHardSoftPoint(t, lip, &incisor, -1));
  EXPECT_TRUE(IncludeHardSoftPoint(t, lip, &upperLip, -1));
  // Position 0 inserts in front and -1 appends, so "Sto" comes before "Ls" although it was added
  // later.
  EXPECT_TRUE(IncludeHardSoftPoint(t, lip, &stomion, 0));
  EXPECT_EQ(lip.points, (TElementRefs{&stomion, &upperLip}));
  // "Ls" already follows, so it is refused as master and "Is" stays.
  EXPECT_FALSE(SetHardSoftMaster(t, lip, &upperLip));
  EXPECT_EQ(lip.Master, &incisor);
  // With two followers index 5 is out of range: nothing is removed and nothing is marked.
  RemoveHardSoftPoint(t, lip, 5);
  RemoveHardSoftPoint(t, lip, 0);
  EXPECT_EQ(lip.points, TElementRefs{&upperLip});
  // The four are the master, the two inclusions and the removal at index 0; the two refusals and
  // the removal at index 5 add none.
  EXPECT_EQ(t.marks.size(), 4u);
}

// Re-applying the mode the landmarks have marks nothing (the window re-applies it on every
// click in its list).
TEST(RelationEdits, ASlidingModeMarksOnlyARealChange)
{
  TRecordedTemplate t;
  auto& g = t.Add<TXRSlidingGroup>(xrSlidingGroup, "Semis");
  auto& a = t.Add<TDigPoint>(xrDigPoint, "A");
  auto& b = t.Add<TDigPoint>(xrDigPoint, "B");
  auto& curve = t.Add<TDigSnake>(xrDigSnake, "Profile");
  EXPECT_TRUE(SetSlidingMode(t, g, {&a, &b}, 1));
  SetSlidingCurve(t, g, {&a}, &curve);
  // slidingCurves runs parallel to points: slot 0 belongs to A and holds the curve, slot 1 belongs
  // to B and is null.
  EXPECT_EQ(g.slidingCurves, (TElementRefs{&curve, nullptr}));
  EXPECT_FALSE(SetSlidingMode(t, g, {&a, &b}, 1));
  // Going from mode 1 to mode 3 also drops A's curve, so its slot is null again.
  EXPECT_TRUE(SetSlidingMode(t, g, {&a}, 3));
  EXPECT_EQ(g.slidingCurves[0], nullptr);
  // kNotSliding takes the landmark out of the group. The second call finds B already out and
  // reports no change.
  EXPECT_TRUE(SetSlidingMode(t, g, {&b}, kNotSliding));
  EXPECT_FALSE(SetSlidingMode(t, g, {&b}, kNotSliding));
  EXPECT_EQ(g.points, TElementRefs{&a});
  // Four real changes: mode 1, the curve, mode 3 for A and B's removal. The two repeated calls add
  // no mark.
  EXPECT_EQ(t.marks, (std::vector<TMark>(4, {d_ChangedSliding, "Semis"})));
}

// A value equal to the one held, or an optional one left out, changes nothing.
TEST(RelationEdits, SettingsAlreadyHeldOrNotGivenStay)
{
  TRecordedTemplate t;
  auto& shape = t.Add<TXRPCA>(xrPCA, "Face");
  EXPECT_FALSE(SetShapeDimensions(t, shape, false));
  EXPECT_TRUE(t.marks.empty());
  EXPECT_TRUE(SetShapeDimensions(t, shape, true));
  EXPECT_TRUE(shape.data3D);

  // An editor's kind list with nothing chosen: the edit stops before marking anything.
  auto& supimp = t.Add<TXRSupimp>(xrSupImp, "Sella");
  auto& orient = t.Add<TXROrient>(xrOrient, "FH");
  // Drops the mark of the dimension change, so the check after the two throws sees only what the
  // aborted edits left.
  t.marks.clear();
  EXPECT_THROW(SetSupimpKind(t, supimp, -1), EAbort);
  EXPECT_THROW(SetOrientKind(t, orient, -1), EAbort);
  EXPECT_TRUE(t.marks.empty());

  auto& protocol = t.Add<TXRProtocol>(xrProtocol, "Ceph");
  // Without a margin the element keeps its 2.0, while the two flags are still written.
  SetProtocolAdvance(t, protocol, false, true, std::nullopt);
  EXPECT_EQ(protocol.ErrorMargin, 2.0);
  // Turns off the flag set by the call before and gives a margin this time, so all three settings
  // are seen to change.
  SetProtocolAdvance(t, protocol, false, false, 0.5);
  EXPECT_FALSE(protocol.AutoAdvance || protocol.Beep);
  EXPECT_EQ(protocol.ErrorMargin, 0.5);
}

// A results file that cannot be read is a failed model, the shape as it was; the window
// reports it and the template is marked all the same.
TEST(RelationEdits, AShapeModelThatCannotBeReadIsAFailedLoad)
{
  TRecordedTemplate t;
  auto& shape = t.Add<TXRPCA>(xrPCA, "Face");
  // The points are pushed straight into the list, not through an edit, so this setup leaves no
  // mark for the final comparison.
  for (const char* name : {"A", "B", "C"})
    shape.points.push_back(&t.Add<TDigPoint>(xrDigPoint, name));
  const int32_t result = ReadShapeModel(t, shape, "/nonexistent/shape results.txt");
  // The result is a set of bits, so the failure is tested with a mask and not by equality.
  EXPECT_TRUE(result & kShapeImportModelFailed);
  EXPECT_FALSE(shape.dataValid());
  EXPECT_EQ(shape.points.size(), 3u);
  EXPECT_EQ(t.marks, (std::vector<TMark>{{d_ChangedPCA, "Face"}}));
}

}  // namespace
