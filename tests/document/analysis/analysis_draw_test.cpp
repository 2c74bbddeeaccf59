// What analyses and views draw under the current view: drawings checked by pixels,
// variables by the text rectangle their drawing records.

#include <memory>

#include <gtest/gtest.h>

#include "analysis_samples.h"
#include "document/analysis/xr_analysis.h"
#include "document/measure/drawing.h"
#include "document/measure/variable.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_point.h"
#include "support/opaque_colours.h"

namespace {

// The sample template at canvas scale 1 on a white 300 x 300 picture: Triangle runs
// A (20, 20), B (180, 20), C (180, 150); Line runs C to D (20, 150). The variables AB
// and BC write their values near D and B.
class AnalysisCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    // At scale 1 the coordinates of the points equal pixels, which the fixed probe positions below
    // rely on.
    CanvasUnitScale = 1;
    t = MakeAnalysisTemplate();
    const double xy[4][2] = {{20, 20}, {180, 20}, {180, 150}, {20, 150}};
    for (int i = 0; i < 4; ++i)
      PointNamed(*t, std::string(1, char('A' + i))).SetXYZ(xy[i][0], xy[i][1], 0);
    line = &DrawingNamed(*t, "Line");
    line->points = {&PointNamed(*t, "C"), &PointNamed(*t, "D")};
    triangle = &DrawingNamed(*t, "Triangle");
    ab = &VariableNamed(*t, "AB");
    ab->anchor = &PointNamed(*t, "D");
    bc = &VariableNamed(*t, "BC");
    bc->anchor = &PointNamed(*t, "B");
    main = &AnalysisNamed(*t, "Main & <co>");
  }
  // Variables count as drawn when their text rectangle is set, so the rectangles are emptied with
  // the picture; one left from an earlier drawing would pass for new text.
  void Clear()
  {
    NewPicture(300, 300);
    ab->textRect = {};
    bc->textRect = {};
  }
  // Ink within one pixel of (x, y).
  bool Inked(int x, int y) const
  {
    // Looking at nine pixels allows for a line that rounding has shifted by one.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (Px(x + dx, y + dy) != kWhite) return true;
    return false;
  }
  // The middle of the line from C to D. The triangle touches that line only at C, so its ink
  // cannot be mistaken for it.
  bool LineDrawn() const { return Inked(100, 150); }
  // The middle of the side from B to C, far from the line at y = 150.
  bool TriangleDrawn() const { return Inked(180, 85); }
  static bool TextDrawn(const TXRVariable* v) { return !(v->textRect == TRect{}); }
  static double CentreX(const TXRVariable* v)
  {
    return (v->textRect.Left + v->textRect.Right) / 2.0;
  }
  static double CentreY(const TXRVariable* v)
  {
    return (v->textRect.Top + v->textRect.Bottom) / 2.0;
  }

  std::unique_ptr<TXRayType> t;
  TXRGraphic *line = nullptr, *triangle = nullptr;
  TXRVariable *ab = nullptr, *bc = nullptr;
  TXRAnalysis* main = nullptr;
  const vector3 eye_{0, 0, 1};
};

TEST_F(AnalysisCanvas, CurrentViewFiltersDrawingsAndVariables)
{
  struct Case {
    const char* view;  // "" none, "<none>" the shared empty choice
    bool line, triangle;
    bool abHighlight, bcHighlight;  // DrawHighlight
    bool abAll, bcAll;  // DrawHighlightAll
  };
  // "Lines only" lists no variables: DrawHighlight then writes none, while DrawHighlightAll takes
  // the empty list as no restriction and writes both. "Both" lists BC but not AB, and there the
  // two calls agree.
  const Case cases[] = {
      {"", true, true, true, true, true, true},
      {"Lines only", true, false, false, false, true, true},
      {"Both", false, true, false, true, false, true},
      {"<none>", false, false, false, false, true, true},
  };
  const std::vector<TElementHost*> noOthers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    t->SetCurrentView(c.view);
    // Only the empty name may leave no current view. A name that was not found would give null
    // too, and its case would then test the wrong thing.
    ASSERT_EQ(t->currentView == nullptr, std::string(c.view).empty());
    Clear();
    main->DrawHighlight(&canvas_, t.get(), false, eye_);
    EXPECT_EQ(LineDrawn(), c.line);
    EXPECT_EQ(TriangleDrawn(), c.triangle);
    EXPECT_EQ(TextDrawn(ab), c.abHighlight);
    EXPECT_EQ(TextDrawn(bc), c.bcHighlight);
    // Both calls draw on the same picture, so ink from the first would hide a missing drawing in
    // the second.
    Clear();
    main->DrawHighlightAll(&canvas_, t.get(), false, noOthers);
    EXPECT_EQ(LineDrawn(), c.line);
    EXPECT_EQ(TriangleDrawn(), c.triangle);
    EXPECT_EQ(TextDrawn(ab), c.abAll);
    EXPECT_EQ(TextDrawn(bc), c.bcAll);
  }
}

TEST_F(AnalysisCanvas, VariableTextAtFindsOnlyWhatTheViewAllows)
{
  Clear();
  // VariableTextAt searches the rectangles recorded by drawing, so the texts have to be drawn once
  // before anything can be found.
  main->DrawHighlightAll(&canvas_, t.get(), false, {});
  ASSERT_TRUE(TextDrawn(ab) && TextDrawn(bc));
  EXPECT_EQ(main->VariableTextAt(CentreX(ab), CentreY(ab), t.get()), ab);
  EXPECT_EQ(main->VariableTextAt(CentreX(bc), CentreY(bc), t.get()), bc);
  EXPECT_EQ(main->VariableTextAt(299, 299, t.get()), nullptr);
  t->SetCurrentView("Both");
  // Nothing was redrawn, so AB still has its rectangle; it is the view alone that keeps it from
  // being found.
  EXPECT_EQ(main->VariableTextAt(CentreX(ab), CentreY(ab), t.get()), nullptr);
  EXPECT_EQ(main->VariableTextAt(CentreX(bc), CentreY(bc), t.get()), bc);
  t->SetCurrentView("Lines only");  // lists no variables: all are found
  EXPECT_EQ(main->VariableTextAt(CentreX(ab), CentreY(ab), t.get()), ab);
}

TEST_F(AnalysisCanvas, HiddenDrawingIsShownAndKeepsItsDrawOption)
{
  line->drawOption = 1;  // drawn on request only
  Clear();
  // Confirms that a plain Draw leaves the line out, so the ink found next must come from
  // DrawHighlight.
  line->Draw(&canvas_, t.get(), -1, eye_);
  ASSERT_FALSE(LineDrawn());
  main->DrawHighlight(&canvas_, t.get(), false, eye_);
  EXPECT_TRUE(LineDrawn());
  // Highlighting must show the line without leaving a changed option behind, or later plain
  // drawings would show it too.
  EXPECT_EQ(line->drawOption, 1);
  Clear();
  // The view is asked directly and no current view is set, so what appears is decided by the lists
  // of this view.
  ViewNamed(*t, "Lines only").DrawHighlight(&canvas_, t.get(), false, eye_);
  EXPECT_TRUE(LineDrawn());
  EXPECT_FALSE(TriangleDrawn());
  EXPECT_EQ(line->drawOption, 1);
  Clear();
  ViewNamed(*t, "Both").DrawHighlight(&canvas_, t.get(), false, eye_);
  EXPECT_TRUE(TriangleDrawn());
  EXPECT_FALSE(LineDrawn());
  EXPECT_FALSE(TextDrawn(ab));
  EXPECT_TRUE(TextDrawn(bc));
}

}  // namespace
