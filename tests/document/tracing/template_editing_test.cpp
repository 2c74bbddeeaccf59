/*
 * Checks edits made on a template and the way digitized positions reach its editor windows. The
 * first tests mirror the template twice, pick areas and look up curve points and dependent
 * graphics. The later ones install a factory of fake editors: the template opens them through it,
 * owns them, and lets a digitized position act on the element that is current in the window active
 * last. The fakes write down what they receive. The installed window set and AutoVTO outlast a
 * single test, so the code that changes them also puts them back.
 */
#include <gtest/gtest.h>

#include "document/derived/der_point.h"
#include "document/elements/area_protocol.h"
#include "document/elements/hard_soft.h"
#include "document/elements/template_editor.h"
#include "document/elements/tracing_windows.h"
#include "document/measure/drawing.h"
#include "document/measure/shape_model.h"
#include "document/measure/variable.h"
#include "document/measure/variable_kinds.h"
#include "document/patient/display_defaults.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "tracing_samples.h"

namespace {

// Returns the newest element as T. The reference cast throws if that element has another type, and
// the list must not be empty. The result stays good while further elements are added, because the
// list holds pointers to its elements.
template <class T>
T& Last(TElementOwnList& list)
{
  return dynamic_cast<T&>(*list.back());
}

TEST(TemplateEditing, FlipTwiceRestoresCoordinatesAndSideSettings)
{
  auto t = MakeSampleTemplate();
  Landmark(*t, 0).edgeAngle = 1.0;
  Curve(*t, 0).edgeTrans = 2;
  ASSERT_EQ(t->AddElement("SNA", xrVariable).returnType, rtOK);
  auto& v = Last<TXRVariable>(t->Variables);
  v.SetKind(VarKindOfName("Angle 180"));
  v.points = {&Landmark(*t, 0), &Landmark(*t, 1), &Landmark(*t, 2), &Landmark(*t, 0)};
  v.anchorOffset.x = 7;
  ASSERT_EQ(t->AddElement("Incisor", xrDrawing).returnType, rtOK);
  auto& tooth = Last<TXRGraphic>(t->Xgraphics);
  tooth.SetGraphicKind(gk_UpperIncisor);
  tooth.aux1 = 0.5;
  ASSERT_EQ(t->AddElement("Lip", xrHardSoft).returnType, rtOK);
  auto& lip = Last<TXRHardSoft>(t->HardSofts);
  lip.XPlus = 80;
  lip.XMinus = 20;
  ASSERT_EQ(t->AddElement("Fixed", xrDerPoint).returnType, rtOK);
  auto& fixed = Last<TDerPoint>(t->DerPoints);
  fixed.SetKind(ek_Fixed);
  fixed.aux1 = 4;
  ASSERT_EQ(t->AddElement("Sweep", xrDerPoint).returnType, rtOK);
  auto& sweep = Last<TDerPoint>(t->DerPoints);
  sweep.SetKind(ek_SweepAngle);
  sweep.aux1 = 150;
  ASSERT_EQ(t->AddElement("Foot", xrDerPoint).returnType, rtOK);
  auto& foot = Last<TDerPoint>(t->DerPoints);
  foot.SetKind(ek_Perpendicular);
  foot.points = {&Landmark(*t, 0), &Landmark(*t, 1), &Landmark(*t, 2), nullptr, nullptr};

  t->FlipFaceLeftRight();
  // Points span x 1 .. 30 (curve included): mirrored about 15.5.
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 21);
  // Mirroring maps x to 31 - x, where 31 is the sum of the bounds 1 and 30: landmark 0 goes from
  // 10 to 21 and the curve's first point from 1 to 30, while y stays.
  EXPECT_DOUBLE_EQ(Curve(*t, 0).activePoints[0]->GetX(), 30);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetY(), 20);
  EXPECT_EQ(Curve(*t, 0).edgeTrans, 0);
  // The two pairs of the angle trade places: slots 0 and 1 now hold what slots 2 and 3 held,
  // landmarks 2 and 0.
  EXPECT_EQ(v.points[0], &Landmark(*t, 2));
  EXPECT_EQ(v.points[1], &Landmark(*t, 0));
  EXPECT_EQ(v.anchorOffset.x, -7);
  // Only the side carries over: 0.5 turns into -1, and the second flip gives 1, not 0.5.
  EXPECT_EQ(tooth.aux1, -1);
  EXPECT_EQ(lip.XPlus, 20);
  EXPECT_DOUBLE_EQ(fixed.aux1, 27);  // 2 x 15.5 - 4
  EXPECT_DOUBLE_EQ(sweep.aux1, -150);
  EXPECT_EQ(foot.points[0], &Landmark(*t, 1));
  EXPECT_EQ(foot.points[1], &Landmark(*t, 0));
  EXPECT_EQ(foot.points[2], &Landmark(*t, 2));
  EXPECT_TRUE(t->currentArea.empty());

  t->FlipFaceLeftRight();
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).GetX(), 10);
  EXPECT_DOUBLE_EQ(Landmark(*t, 0).edgeAngle, 1.0);
  EXPECT_EQ(Curve(*t, 0).edgeTrans, 2);
  EXPECT_EQ(v.points[0], &Landmark(*t, 0));
  EXPECT_EQ(v.points[1], &Landmark(*t, 1));
  EXPECT_EQ(v.anchorOffset.x, 7);
  EXPECT_EQ(tooth.aux1, 1);
  EXPECT_EQ(lip.XPlus, 80);
  EXPECT_DOUBLE_EQ(fixed.aux1, 4);
  EXPECT_DOUBLE_EQ(sweep.aux1, 150);
  EXPECT_EQ(foot.points[0], &Landmark(*t, 0));
}

TEST(TemplateEditing, FlipTurnsExtremeDirectionsSwapsArcAndDistanceEndsAndMirrorsShapeModels)
{
  auto t = MakeSampleTemplate();
  TDigPoint& s = Landmark(*t, 0);
  TDigPoint& n = Landmark(*t, 1);
  TDigPoint& me = Landmark(*t, 2);
  me.SetKind(dk_Extreme);
  me.aux1 = 30;
  n.aux1 = 30;  // a normal landmark keeps it
  ASSERT_EQ(t->AddElement("Arc", xrDrawing).returnType, rtOK);
  auto& arc = Last<TXRGraphic>(t->Xgraphics);
  arc.SetGraphicKind(gk_Arc);
  arc.points = {&s, &n, &me};
  ASSERT_EQ(t->AddElement("Line", xrDrawing).returnType, rtOK);
  auto& line = Last<TXRGraphic>(t->Xgraphics);
  line.SetGraphicKind(gk_Line);
  line.points = {&s, &n};
  ASSERT_EQ(t->AddElement("Dist", xrVariable).returnType, rtOK);
  auto& dist = Last<TXRVariable>(t->Variables);
  dist.SetKind(VarKindOfName("Distance2"));
  dist.points = {&s, &n, &me, &s};
  // x at rows 0 and 2 of the shape space; one row later in form space, whose size row
  // comes first.
  struct TCase {
    bool formSpace;
    T2DRealArray flipped;
  };
  const T2DRealArray pcs = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
  const TCase cases[] = {
      {false, {{-1, -2}, {3, 4}, {-5, -6}, {7, 8}, {-9, -10}}},
      {true, {{1, 2}, {-3, -4}, {5, 6}, {-7, -8}, {9, 10}}},
  };
  std::vector<TXRPCA*> shapes;
  for (const TCase& c : cases) {
    ASSERT_EQ(t->AddElement(c.formSpace ? "Form" : "Shape", xrPCA).returnType, rtOK);
    auto& shape = Last<TXRPCA>(t->PCAs);
    shape.formSpace = c.formSpace;
    shape.Consensus = {1, 2, 3, 4, 5};
    shape.PCs = pcs;
    // Marks the model as holding valid data. The one added below without this mark has the same
    // PCs and must come through the flip unchanged.
    shape.SetDataValid(true);
    shapes.push_back(&shape);
  }
  ASSERT_EQ(t->AddElement("Unfitted", xrPCA).returnType, rtOK);
  auto& unfitted = Last<TXRPCA>(t->PCAs);
  unfitted.PCs = pcs;

  t->FlipFaceLeftRight();
  EXPECT_DOUBLE_EQ(me.aux1, -30);
  EXPECT_DOUBLE_EQ(n.aux1, 30);
  // The arc's points are reversed, while the plain line keeps its order. The distance reverses all
  // four slots, so {s, n, me, s} becomes {s, me, n, s}: the pairs trade places and each swaps its
  // ends.
  EXPECT_EQ(arc.points, (std::vector<TXRayElement*>{&me, &n, &s}));
  EXPECT_EQ(line.points, (std::vector<TXRayElement*>{&s, &n}));
  EXPECT_EQ(dist.points, (std::vector<TXRayElement*>{&s, &me, &n, &s}));
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    // The expected consensus is the same for both spaces. The size row shifts only the PCs, so
    // entries 0, 2 and 4 change sign here even where it is PC rows 1 and 3 that do.
    EXPECT_EQ(shapes[i]->Consensus, (T1DRealVector{-1, 2, -3, 4, -5}));
    EXPECT_EQ(shapes[i]->PCs, cases[i].flipped);
  }
  EXPECT_EQ(unfitted.PCs, pcs);
  ASSERT_FALSE(t->DirtyArray.empty());
  EXPECT_EQ(t->DirtyArray.back().token, d_XRay_TypeFlippedH);

  t->FlipFaceLeftRight();
  EXPECT_DOUBLE_EQ(me.aux1, 30);
  EXPECT_EQ(arc.points, (std::vector<TXRayElement*>{&s, &n, &me}));
  EXPECT_EQ(dist.points, (std::vector<TXRayElement*>{&s, &n, &me, &s}));
  EXPECT_EQ(shapes[1]->PCs, pcs);
}

TEST(TemplateEditing, CtrlClicksStepThroughOverlappingAreasAndShiftToggles)
{
  auto t = MakeSampleTemplate();
  for (const char* n : {"B", "C"}) {
    ASSERT_EQ(t->AddElement(n, xrArea).returnType, rtOK);
    Last<TArea>(t->Areas).points = {&Landmark(*t, 0)};
  }
  t->SetCurrent(true);
  std::vector<TXRayElement*> seen;
  // Three areas lie under the point and there are four clicks, so the last one wraps around to the
  // first area. Each click replaces the selection, which therefore stays at one area.
  for (int i = 0; i < 4; ++i) {
    t->AddRemoveAreaToCurrent(10, 20, false, true, HitCanvas(2));
    ASSERT_EQ(t->currentArea.size(), 1u);
    seen.push_back(t->currentArea[0]);
  }
  EXPECT_EQ(seen, (std::vector<TXRayElement*>{t->Areas[0].get(), t->Areas[1].get(),
                                              t->Areas[2].get(), t->Areas[0].get()}));
  t->AddRemoveAreaToCurrent(10, 20, true, false,
                            HitCanvas(2));  // Shift on a selected area removes it
  EXPECT_TRUE(t->currentArea.empty());
  // Ctrl with Shift takes the first area of the selection under the point (C, listed first),
  // steps on after it, wrapping to the first area, A, which is selected too: both go.
  t->currentArea = {t->Areas[2].get(), t->Areas[0].get()};
  t->AddRemoveAreaToCurrent(10, 20, true, true, HitCanvas(2));
  EXPECT_TRUE(t->currentArea.empty());
  t->currentArea = {t->Areas[1].get()};
  t->AddRemoveAreaToCurrent(500, 500, false, false,
                            HitCanvas(2));  // nothing there: selection emptied
  EXPECT_TRUE(t->currentArea.empty());
}

TEST(TemplateEditing, DatasetPicksIntoItsOwnSelection)
{
  auto t = MakeSampleTemplate();
  auto d = MakeSampleDataset(*t, 100, 200);
  d->SetCurrent(true);
  // Starts from a selection that the plain click has to replace. The picked area is the template's
  // own element, but the hit test uses the dataset's coordinates and the result goes into the
  // dataset's list.
  d->currentArea = {&Landmark(*t, 1)};
  d->AddRemoveAreaToCurrent(100, 200, false, false,
                            HitCanvas(2));  // S of this dataset lies at (100, 200)
  EXPECT_EQ(d->currentArea, (std::vector<TXRayElement*>{t->Areas[0].get()}));
  EXPECT_TRUE(t->currentArea.empty());
}

TEST(TemplateEditing, CurvePointNumbersAndGraphicsToMove)
{
  auto t = MakeSampleTemplate();
  int idx = 6;
  EXPECT_EQ(t->GetSnakePointFromIdx(idx), &Curve(*t, 0));  // past the end: the last curve
  ASSERT_EQ(t->AddElement("Chin", xrDigSnake).returnType, rtOK);
  Curve(*t, 0).SetNumberOfPoints(5);
  Curve(*t, 1).SetNumberOfPoints(7);
  // Points are numbered through the curves in order. With 5 on the first curve, number 6 is point
  // 6 - 5 = 1 of the second, and the call writes that local number back into idx.
  idx = 6;
  EXPECT_EQ(t->GetSnakePointFromIdx(idx), &Curve(*t, 1));
  EXPECT_EQ(idx, 1);
  TXRayType empty;
  EXPECT_EQ(empty.GetSnakePointFromIdx(idx), nullptr);

  ASSERT_EQ(t->AddElement("Line", xrDrawing).returnType, rtOK);
  Last<TXRGraphic>(t->Xgraphics).points = {&Landmark(*t, 1)};
  ASSERT_EQ(t->AddElement("Lip", xrHardSoft).returnType, rtOK);
  auto& lip = Last<TXRHardSoft>(t->HardSofts);
  lip.Master = &Landmark(*t, 0);
  // This element ties landmark 1 to its master, landmark 0. Moving landmark 0 therefore also
  // concerns the line drawn at landmark 1, but only while AutoVTO is on.
  lip.points = {&Landmark(*t, 1)};
  t->currentArea = {&Landmark(*t, 0)};
  EXPECT_TRUE(t->GraphicsToMove().empty());
  AutoVTO = true;
  EXPECT_EQ(t->GraphicsToMove(), (std::vector<TXRayElement*>{t->Xgraphics[0].get()}));
  // AutoVTO is global: left on, it would carry over into later tests of the same process. The
  // check before this line is an EXPECT, so the reset is reached after a mismatch too.
  AutoVTO = false;
}

}  // namespace

namespace {

// Keeps what the template sends for later comparison, and counts itself in and out through a
// pointer to the factory's counter, which must therefore outlive the editor.
struct FakeEditor : TTemplateEditor {
  FakeEditor(TElementType k, int* alive) : kind(k), alive(alive) { ++*alive; }
  ~FakeEditor() override { --*alive; }
  TElementType Kind() const override { return kind; }
  void ShowEditor(bool v) override { shown = v; }
  TXRayElement* CurrentElement() const override { return current; }
  void ShowAuxCoordinates(double x, double y, double z) override { aux = {x, y, z}; }
  void AddCurvePoint(double x, double, double) override { curveX.push_back(x); }
  void SetAnchorPtOffset(int32_t x, int32_t y) override { offset = {x, y}; }
  TElementType kind;
  int* alive;
  bool shown = false;
  TXRayElement* current = nullptr;
  std::array<double, 3> aux{};
  std::vector<double> curveX;
  std::array<int32_t, 2> offset{};
};

// Opens fake editors and counts the open ones.
struct EditorWindows : TTemplateEditorFactory {
  std::unique_ptr<TTemplateEditor> NewTemplateEditor(TXRayType&, TElementType k) override
  {
    return std::make_unique<FakeEditor>(k, &alive);
  }
  int alive = 0;
};

class TemplateEditors : public ::testing::Test {
protected:
  void SetUp() override { InstallTracingWindows({.editors = &windows}); }
  // The installed set points at the windows member, which dies with the fixture, so an empty set
  // replaces it. TemplateEditorsUninstalled also relies on no factory being left behind.
  void TearDown() override { InstallTracingWindows({}); }
  // Opens the window through the template and fetches the editor from it. The cast holds because
  // the installed factory makes nothing but FakeEditor. The reference is good until that window is
  // closed or the template is destroyed.
  FakeEditor& Open(TXRayType& t, TElementType k)
  {
    t.OpenDefiningDlg(k);
    return static_cast<FakeEditor&>(*t.Editor(k));
  }
  EditorWindows windows;
};

TEST(TemplateEditorsUninstalled, NoWindowOpensAndDigitizingGoesNowhere)
{
  auto t = MakeSampleTemplate();
  t->OpenDefiningDlg(xrDigPoint);
  EXPECT_EQ(t->Editor(xrDigPoint), nullptr);
  t->DigitizePoint(7, 8, 0, nullptr);
  EXPECT_FALSE(Landmark(*t, 2).GetValid());
}

TEST_F(TemplateEditors, DigitizedPositionsGoToTheEditorActiveLast)
{
  auto t = MakeSampleTemplate();
  FakeEditor& points = Open(*t, xrDigPoint);
  EXPECT_TRUE(points.shown);
  points.current = &Landmark(*t, 2);
  t->SetActiveTypeDlg(&points);
  t->SetActiveTypeDlg(nullptr);  // still the last active one
  t->DigitizePoint(7, 8, 0, nullptr);
  EXPECT_TRUE(Landmark(*t, 2).GetValid());
  EXPECT_DOUBLE_EQ(Landmark(*t, 2).GetX(), 7);
  Landmark(*t, 1).SetKind(dk_Preset);
  points.current = &Landmark(*t, 1);
  t->DigitizePoint(1, 2, 3, nullptr);
  EXPECT_EQ(points.aux, (std::array<double, 3>{1, 2, 3}));
  EXPECT_EQ(t->CurveCurrentlyActive(), nullptr);

  // The derived-points window places only a fixed derived point.
  ASSERT_EQ(t->AddElement("Fixed", xrDerPoint).returnType, rtOK);
  auto& fixed = Last<TDerPoint>(t->DerPoints);
  fixed.SetKind(ek_Fixed);
  ASSERT_EQ(t->AddElement("Mid", xrDerPoint).returnType, rtOK);
  auto& mid = Last<TDerPoint>(t->DerPoints);
  mid.SetKind(ek_Midpoint);
  FakeEditor& derived = Open(*t, xrDerPoint);
  derived.current = &fixed;
  t->SetActiveTypeDlg(&derived);
  // Reading the value first makes the point compute and keep its result. Without a recalculation
  // after the click, the read below would still give 0.
  EXPECT_DOUBLE_EQ(fixed.GetX(), 0);  // computed once, clean
  t->DigitizePoint(3, 4, 5, nullptr);
  EXPECT_EQ(derived.aux, (std::array<double, 3>{3, 4, 5}));
  EXPECT_DOUBLE_EQ(fixed.GetX(), 3);  // recalculated from the new parameters
  EXPECT_DOUBLE_EQ(fixed.GetY(), 4);
  derived.current = &mid;
  derived.aux = {};
  t->DigitizePoint(7, 7, 7, nullptr);
  EXPECT_EQ(mid.aux1, 0);
  EXPECT_EQ(derived.aux, (std::array<double, 3>{}));

  FakeEditor& curves = Open(*t, xrDigSnake);
  curves.current = &Curve(*t, 0);
  t->SetActiveTypeDlg(&curves);
  EXPECT_EQ(t->CurveCurrentlyActive(), &Curve(*t, 0));
  t->DigitizePoint(4, 4, 0, nullptr);
  EXPECT_EQ(curves.curveX, (std::vector<double>{4}));

  ASSERT_EQ(t->AddElement("SNA", xrVariable).returnType, rtOK);
  auto& v = Last<TXRVariable>(t->Variables);
  v.anchor = &Landmark(*t, 0);  // at (10, 20)
  FakeEditor& variables = Open(*t, xrVariable);
  variables.current = &v;
  t->SetActiveTypeDlg(&variables);
  t->DigitizePoint(15.4, 12.6, 0, nullptr);
  // The offset is relative to the anchor at (10, 20): 15.4 - 10 = 5.4 gives 5 and 12.6 - 20 = -7.4
  // gives -7. Cutting 12.6 to 12 before the subtraction would give -8 instead.
  EXPECT_EQ(variables.offset, (std::array<int32_t, 2>{5, -7}));
}

TEST_F(TemplateEditors, ClosingTheLastDigitizingWindowEndsDigitizing)
{
  auto t = MakeSampleTemplate();
  Open(*t, xrDigPoint);
  FakeEditor& curves = Open(*t, xrDigSnake);
  Open(*t, xrArea);
  t->SetActiveTypeDlg(&curves);
  t->Digitizing = true;
  // The landmark window is still open and can digitize, so Digitizing stays on. Closing frees the
  // editor, so the curves reference must not be used from here on.
  t->ClosedDefiningDlg(xrDigSnake);
  EXPECT_TRUE(t->Digitizing);
  EXPECT_EQ(t->theLastActiveDlg, nullptr);  // no link to the closed window
  t->ClosedDefiningDlg(xrDigPoint);
  // The area window is still open, but it does not count as a digitizing window and so does not
  // keep the mode on.
  EXPECT_FALSE(t->Digitizing);
  EXPECT_EQ(windows.alive, 1);
  t->Deactivate();
  // Deactivating hides the window without closing it, so the template can still hand out its
  // editor here.
  EXPECT_FALSE(static_cast<FakeEditor*>(t->Editor(xrArea))->shown);
  t.reset();  // the template frees its open windows
  EXPECT_EQ(windows.alive, 0);
}

}  // namespace
