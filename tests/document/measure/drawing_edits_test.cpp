/*
 * Checks the edit functions of a drawing against a template that records what they report. The
 * first test runs a table of edits, each on a fresh template, reads the stored value back and
 * compares the recorded marks and resets. The second takes one drawing through including, moving
 * and removing points, where each step starts from the list the previous one left.
 */
#include "document/measure/drawing_edits.h"

#include <functional>

#include <gtest/gtest.h>

#include "document/elements/recorded_template.h"
#include "document/measure/variable.h"
#include "document/traced/dig_point.h"

namespace {

using TMark = TRecordedTemplate::TMark;

TEST(DrawingEdits, EachEditMarksTheDrawing)
{
  struct Case {
    const char* what;
    std::function<void(TEditedTemplate&, TXRGraphic&)> edit;
    std::function<bool(const TXRGraphic&)> stored;
    // Left out in a case, this stays 0: the edit must mark the drawing but renew no computed
    // values. In this table just the kind change expects 1.
    int resets = 0;
  };
  TXRVariable deviation;
  const Case cases[] = {
      {"kind", [](auto& t, auto& g) { SetDrawingKind(t, g, gk_Polygon); },
       [](auto& g) { return g.GetGraphicKind() == gk_Polygon; }, 1},
      {"pen width past its top", [](auto& t, auto& g) { SetDrawingPenWidth(t, g, 130); },
       [](auto& g) { return g.penWidth == 100; }},
      {"pen width below zero", [](auto& t, auto& g) { SetDrawingPenWidth(t, g, -1); },
       [](auto& g) { return g.penWidth == 0; }},
      {"dash factor below its bottom", [](auto& t, auto& g) { SetDrawingDashFactor(t, g, 0); },
       [](auto& g) { return g.penDashFactor == 0.1; }},
      {"own dash pattern", [](auto& t, auto& g) { SetDrawingDashPattern(t, g, 0b1101); },
       [](auto& g) { return g.penDashPattern == 0b1101 && g.style == DashStyleCustom; }},
      {"fill colour",
       [&](auto& t, auto& g) {
         // Both links are set first, so the check shows that a new fill colour drops the fill link
         // and leaves the other one alone.
         g.fillLinkVar = &deviation;
         g.linkVar = &deviation;
         SetDrawingColor(t, g, true, 0x00FF00);
       },
       [&](auto& g) {
         return g.fillColor == 0x00FF00 && !g.fillLinkVar && g.linkVar == &deviation;
       }},
      {"line colour link", [&](auto& t, auto& g) { SetDrawingColorLink(t, g, false, &deviation); },
       [&](auto& g) { return g.linkVar == &deviation && !g.fillLinkVar; }},
      {"style without an option",
       [](auto& t, auto& g) {
         // The style passed in carries nullopt for the option, so the 2 set here has to survive.
         g.option1 = 2;
         SetDrawingStyle(t, g, {DashStyleDot, 5, bsCross, true, 0, std::nullopt});
       },
       [](auto& g) {
         return g.style == DashStyleDot && g.penDashPattern == 5 && g.fillStyle == bsCross &&
                g.fillMode && g.penUnits == 0 && g.option1 == 2;
       }},
      {"options", [](auto& t, auto& g) { SetDrawingOptions(t, g, 1, 0, true); },
       [](auto& g) { return g.drawOption == 1 && g.displayOption == 0 && g.morphing; }},
      {"first parameter", [](auto& t, auto& g) { SetDrawingParameter(t, g, 0, 25); },
       [](auto& g) { return g.aux1 == 25; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TRecordedTemplate t;
    auto& g = t.Add<TXRGraphic>(xrDrawing, "Profile");
    c.edit(t, g);
    EXPECT_TRUE(c.stored(g));
    EXPECT_EQ(t.marks, (std::vector<TMark>{{d_ChangedGraphic, "Profile"}}));
    EXPECT_EQ(t.resets, c.resets);
  }
}

// Points that change what the drawing is drawn from renew the computed values; a point
// placed on the drawing itself is refused and answered.
TEST(DrawingEdits, PointsIncludedRemovedAndMoved)
{
  TRecordedTemplate t;
  auto& g = t.Add<TXRGraphic>(xrDrawing, "Outline");
  g.SetGraphicKind(gk_Polygon);
  auto& s = t.Add<TDigPoint>(xrDigPoint, "S");
  auto& n = t.Add<TDigPoint>(xrDigPoint, "N");
  auto& onOutline = t.Add<TDigPoint>(xrDigPoint, "Tip");
  onOutline.SetKind(dk_Extreme);
  onOutline.points[0] = &g;

  const TElementRefs refused = IncludeDrawingPoints(t, g, 0, {&s, &onOutline, &n}, -1);
  EXPECT_EQ(refused, TElementRefs{&onOutline});
  ASSERT_EQ(g.points.size(), 2u);
  // The order after the include is not assumed, so the index of s is looked up. Moving it to 2,
  // past both points, puts s behind n, and index 1 in the removal below is therefore s.
  MoveDrawingPoints(t, g, 0, {g.points[0] == &s ? 0 : 1}, 2);
  EXPECT_EQ(g.points.back(), &s);
  RemoveDrawingPoints(t, g, 0, {1});
  EXPECT_EQ(g.points, TElementRefs{&n});
  // Three edits give three marks but two resets, so one of them marks the drawing without renewing
  // the computed values.
  EXPECT_EQ(t.resets, 2);
  EXPECT_EQ(t.marks, (std::vector<TMark>(3, {d_ChangedGraphic, "Outline"})));
}

}  // namespace
