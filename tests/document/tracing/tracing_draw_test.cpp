// Drawing of templates and datasets on a 2D canvas, checked by pixels, and the
// tracing-alignment window's life with its record.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/analysis/xr_analysis.h"
#include "document/elements/element_view_settings.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/measure/drawing_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/support/canvas_test.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "framework/program/services.h"
#include "render/shapes2d/marker.h"
#include "support/fixed_tracing_context.h"
#include "support/opaque_colours.h"
#include "tracing_samples.h"

namespace {

struct ViewEditor : TTemplateEditor {
  explicit ViewEditor(TElementType k) : kind(k) {}
  TElementType Kind() const override { return kind; }
  void ShowEditor(bool) override {}
  TXRayElement* CurrentElement() const override { return current; }
  TElementType kind;
  TXRayElement* current = nullptr;
};

// Template editors that are plain views.
struct ViewWindows : TTemplateEditorFactory {
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType k) override
  {
    return std::make_unique<ViewEditor>(k);
  }
};

// A digitize window that only reports its current curve.
struct DigitizingCurve : TGuidedDigitizing {
  void OpenDigitizeWindow(TRadChild&, int32_t) override {}
  void DigitizeWindowPoint(TRadChild&, double, double, double, TRadChild*, bool) override {}
  void ShowDigitizeWindow(TRadChild&, bool) override {}
  void CloseDigitizeWindow(TRadChild&) override {}
  TDigSnake* DigitizeWindowCurve(TRadChild&) override { return curve; }
  TDigSnake* curve = nullptr;
};

// The calls the records make to the alignment window and the main window.
struct AlignmentLog : TMainServices, TTracingAlignment {
  void OpenAlignTracingWindow(TRadChild&) override { calls.push_back("open"); }
  void CloseAlignTracingWindow(TRadChild&) override { calls.push_back("close"); }
  void ShowAlignTracingWindow(TRadChild&, bool v) override { calls.push_back(v ? "show" : "hide"); }
  void DrawAlignTracingPoints(TRadChild&, TShapeCanvas* c) override
  {
    calls.push_back(c ? "draw 2D" : "draw GL");
  }
  void AlignTracingWindowPoint(TRadChild&, double, double, double) override {}
  void UpdateAlignTracingWindow(TRadChild&) override {}
  void DrawDisplay() override { calls.push_back("repaint"); }
  void UpdateActionsAndMenus() override { calls.push_back("actions"); }
  std::vector<std::string> calls;
};

// A white 100 x 100 picture at one logical unit per drawing unit, landmark markers of
// size 1 (highlight discs of radius 6).
class TracingCanvas : public CanvasTest {
protected:
  void SetUp() override
  {
    CanvasUnitScale = 1;
    MarkerNormalSize = 1;
    InstallTracingWindows({.editors = &windows_});
    Clear();
  }
  void TearDown() override
  {
    InstallTracingWindows({});
    InstallMainServices(nullptr);
  }
  void Clear() { NewPicture(100, 100); }
  ViewEditor& Open(TXRayType& t, TElementType k)
  {
    t.OpenDefiningDlg(k);
    return static_cast<ViewEditor&>(*t.Editor(k));
  }
  int Ink() const { return 100 * 100 - Count(kWhite); }
  bool Blank() const { return Ink() == 0; }

  const vector3 eye_{0, 0, 1};
  ViewWindows windows_;
};

// The landmark S of the sample template lies at (10, 20).
TEST_F(TracingCanvas, TemplateHighlightsTheEditedElementOnlyWhileCurrentAndVisible)
{
  struct Case {
    const char* what;
    bool visible, current, stillActive;
    bool disc;
  };
  const Case cases[] = {
      {"current, points window active", true, true, true, true},
      {"current, points window active last", true, true, false, true},
      {"not current", true, false, true, false},
      {"hidden", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    auto t = MakeSampleTemplate();
    ViewEditor& points = Open(*t, xrDigPoint);
    points.current = &Landmark(*t, 0);
    t->SetActiveTypeDlg(&points);
    if (!c.stillActive) t->SetActiveTypeDlg(nullptr);
    t->FVisible = c.visible;
    t->FCurrent = c.current;
    t->Draw(&canvas_, -1, eye_);
    if (c.disc) {
      EXPECT_EQ(Px(14, 20), kAqua);  // the highlight disc, radius 6
      EXPECT_EQ(Px(10, 20), kAzure);  // under the plain dot, radius 2.5
      EXPECT_EQ(Px(30, 20), kWhite);
    } else {
      EXPECT_TRUE(Blank());
    }
  }
}

// A red line drawing "S-N" from S (10, 20) to N, moved to (40, 20).
TXRGraphic& AddLine(TXRayType& t)
{
  Landmark(t, 1).SetXYZ(40, 20, 0);
  t.AddElement("S-N", xrDrawing);
  auto& g = static_cast<TXRGraphic&>(*t.Xgraphics.back());
  g.SetGraphicKind(gk_Line);
  g.points = {&Landmark(t, 0), &Landmark(t, 1)};
  g.color = 0x0000FF;
  g.penWidth = 3;
  return g;
}

TEST_F(TracingCanvas, ViewsChooseTheDrawingsAndShowThoseDrawnOnRequest)
{
  struct Case {
    const char* what;
    int32_t drawOption;
    int view;  // 0 none, 1 a view listing the line, 2 the shared "<none>" view
    bool drawn;
  };
  const Case cases[] = {
      {"no view", 0, 0, true},
      {"no view, drawn on request", 1, 0, false},
      {"view lists it, drawn on request", 1, 1, true},
      {"<none> view", 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    auto t = MakeSampleTemplate();
    TXRGraphic& line = AddLine(*t);
    line.drawOption = c.drawOption;
    TXRPointElement listing;
    listing.points = {&line};
    t->currentView = c.view == 1 ? &listing : c.view == 2 ? &NoneView() : nullptr;
    t->Draw(&canvas_, -1, eye_);
    EXPECT_EQ(Px(25, 20), c.drawn ? kRed : kWhite);
    EXPECT_EQ(Px(25, 30), kWhite);
    EXPECT_EQ(line.drawOption, c.drawOption);
  }
}

TEST_F(TracingCanvas, DrawingEditedInTheCurrentTemplateIsShownEvenWhenDrawnOnRequest)
{
  auto t = MakeSampleTemplate();
  TXRGraphic& line = AddLine(*t);
  line.drawOption = 1;
  ViewEditor& drawings = Open(*t, xrDrawing);
  drawings.current = &line;
  t->SetActiveTypeDlg(&drawings);
  t->Draw(&canvas_, -1, eye_);
  EXPECT_TRUE(Blank());
  t->FCurrent = true;
  t->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(25, 20), kRed);
  EXPECT_EQ(line.drawOption, 1);
}

// A second curve "Chin" from (50, 50) to (90, 50), drawn red (digitized) when plain.
TDigSnake& AddChin(TXRayType& t)
{
  t.AddElement("Chin", xrDigSnake);
  auto& chin = static_cast<TDigSnake&>(*t.DigSnakes.back());
  chin.AddPoint(50, 50, 0, -1);
  chin.AddPoint(90, 50, 0, -1);
  chin.isDirty = true;
  return chin;
}

TEST_F(TracingCanvas, EditingACurveShowsTheOtherCurvesPlain)
{
  auto t = MakeSampleTemplate();
  TDigSnake& profile = Curve(*t, 0);  // moved to a line from (10, 80) to (90, 80)
  for (size_t i = 0; i < 3; ++i) profile.activePoints[i]->SetXYZ(10 + 40.0 * i, 80, 0);
  TDigSnake& chin = AddChin(*t);
  ViewEditor& curves = Open(*t, xrDigSnake);
  t->SetActiveTypeDlg(&curves);
  t->FCurrent = true;

  curves.current = &Landmark(*t, 0);  // a landmark edited: no curve drawn
  t->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(70, 50), kWhite);
  EXPECT_EQ(Px(30, 80), kWhite);

  curves.current = &chin;  // highlighted, and the other curve drawn plain
  Clear();
  t->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(70, 50), kRed);
  EXPECT_EQ(Px(30, 80), kRed);
}

TEST_F(TracingCanvas, DatasetShowsTheCurveBeingDigitizedWhileCurrent)
{
  DigitizingCurve digitizing;
  TFixedTracingContext context;
  InstallTracingWindows({.digitizing = &digitizing, .editors = &windows_, .context = &context});
  auto t = MakeSampleTemplate();
  AddChin(*t);
  auto d = MakeSampleDataset(*t);
  TDigSnake& chin = *d->Snakes[1];
  chin.AddPoint(50, 50, 0, -1);
  chin.AddPoint(90, 50, 0, -1);
  digitizing.curve = &Curve(*t, 1);  // the window edits the template's curve the dataset lends

  d->Draw(&canvas_, -1, eye_);
  EXPECT_TRUE(Blank());  // not current, not digitizing
  d->FCurrent = true;
  d->Draw(&canvas_, -1, eye_);
  EXPECT_TRUE(Blank());  // not digitizing
  d->Digitizing = true;
  d->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(70, 50), 0xFFFFFF00u);  // yellow: the curve has no digitized data yet
  const int plain = Ink();
  context.tool = 8;
  Clear();
  d->Draw(&canvas_, -1, eye_);
  EXPECT_GT(Ink(), plain);  // the vertex handles too
  d->Digitizing = false;  // no digitize window to close
}

TEST_F(TracingCanvas, EditingALandmarkDotsEveryValidLandmark)
{
  auto t = MakeSampleTemplate();
  ViewEditor& points = Open(*t, xrDigPoint);
  points.current = &Landmark(*t, 0);
  t->SetActiveTypeDlg(&points);
  t->FCurrent = true;
  t->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(14, 20), kAqua);  // S, edited: highlighted, then dotted like every landmark
  EXPECT_EQ(Px(10, 20), kAzure);
  EXPECT_EQ(Px(30, 40), kAzure);  // N: a plain dot
  EXPECT_EQ(Px(34, 40), kWhite);
}

TEST_F(TracingCanvas, AreaHandlesAndDigitizedDotsOnlyForTheCurrentRecord)
{
  TFixedTracingContext context;
  InstallTracingWindows({.editors = &windows_, .context = &context});
  const bool savedShown = AreaHandlesShown, savedNames = AreaHandleNames;
  AreaHandleNames = true;
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 50, 60);
  d->Snakes[0]->activePoints.clear();  // the area's mean is S alone: name from (60, 70) on
  for (bool shown : {false, true}) {
    AreaHandlesShown = shown;
    for (bool current : {false, true}) {
      SCOPED_TRACE(testing::Message() << "shown " << shown << " current " << current);
      Clear();
      d->FCurrent = current;
      d->Draw(&canvas_, -1, eye_);
      EXPECT_EQ(Ink() > 0, shown && current);
      for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(Px(x, y), kWhite) << x << "," << y;
    }
  }
  AreaHandlesShown = false;
  d->Digitizing = true;
  context.dotsShown = true;
  Clear();
  d->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(50, 60), kAzure);
  d->Digitizing = false;
  AreaHandlesShown = savedShown;
  AreaHandleNames = savedNames;
}

TEST_F(TracingCanvas, ComparativeAnalysisDrawsItsDrawingsUnlessAnEditorShowsOne)
{
  auto t = MakeSampleTemplate();
  TXRGraphic& line = AddLine(*t);
  ASSERT_EQ(t->AddElement("Lines", xrAnalysis).returnType, rtOK);
  auto& analysis = static_cast<TXRAnalysis&>(*t->Analyses.back());
  analysis.anGraphics = {&line};
  auto d = MakeSampleDataset(*t, 10, 20);
  d->Points[1]->SetXYZ(40, 20, 0);
  auto other = MakeSampleDataset(*t, 10, 90);
  const std::vector<TRadiograph*> others{other.get()};

  d->DrawAnalysisComparative(&canvas_, others);
  EXPECT_TRUE(Blank());  // no current analysis
  d->currentAnalysis = &analysis;
  d->FVisible = false;
  d->DrawAnalysisComparative(&canvas_, others);
  EXPECT_TRUE(Blank());
  d->FVisible = true;
  d->DrawAnalysisComparative(&canvas_, others);
  EXPECT_EQ(Px(25, 20), kRed);  // with this dataset's landmarks

  ViewEditor& analyses = Open(*t, xrAnalysis);
  analyses.current = &analysis;
  t->SetActiveTypeDlg(&analyses);
  d->FCurrent = true;
  Clear();
  d->DrawAnalysisComparative(&canvas_, others);
  EXPECT_TRUE(Blank());
  EXPECT_EQ(d->VariableTextAt(25, 20), nullptr);  // the analysis holds no variable
}

TEST_F(TracingCanvas, DatasetDrawsThroughItsTemplateAndLeavesTheTemplatesState)
{
  auto t = MakeSampleTemplate();
  ViewEditor& points = Open(*t, xrDigPoint);
  points.current = &Landmark(*t, 0);
  t->SetActiveTypeDlg(&points);
  t->FCurrent = true;
  t->FVisible = false;
  auto d = MakeSampleDataset(*t, 50, 60);
  d->FCurrent = true;
  d->currentView = &NoneView();

  d->Draw(&canvas_, -1, eye_);
  // Drawn as a record that is not current: no editing highlight of the template.
  EXPECT_TRUE(Blank());
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 50);  // the dataset's coordinates were lent
  EXPECT_TRUE(t->FCurrent);
  EXPECT_FALSE(t->FVisible);
  EXPECT_EQ(t->currentView, nullptr);

  // The template, drawn itself, still shows its edited landmark where the dataset put it.
  t->FVisible = true;
  t->Draw(&canvas_, -1, eye_);
  EXPECT_EQ(Px(54, 60), kAqua);

  d->FVisible = false;
  Landmark(*t, 0).SetXYZ(10, 20, 0);
  d->Draw(&canvas_, -1, eye_);
  d->DrawSelect();
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 10);  // a hidden dataset lends nothing
}

TEST_F(TracingCanvas, AlignmentWindowOpensOnceDrawsForTheCurrentRecordAndCloses)
{
  AlignmentLog log;
  InstallMainServices(&log);
  InstallTracingWindows({.alignment = &log, .editors = &windows_});
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t);
  d->AlignTracing();
  d->AlignTracing();
  EXPECT_TRUE(d->Aligning);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "actions"}));

  log.calls.clear();
  d->Draw(&canvas_, -1, eye_);  // not current: no alignment points
  d->SetCurrent(true);
  d->Draw(&canvas_, -1, eye_);
  d->SetCurrent(false);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"show", "draw 2D", "hide"}));

  log.calls.clear();
  d->EndAlignTracing();
  EXPECT_FALSE(d->Aligning);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"close", "repaint", "actions"}));

  log.calls.clear();
  t->AlignTracing();
  t->FCurrent = true;
  t->Draw(nullptr, -1, eye_);
  t.reset();  // a record destroyed while aligning closes its window
  d.reset();
  EXPECT_EQ(log.calls, (std::vector<std::string>{"open", "actions", "draw GL", "close"}));
}

}  // namespace
