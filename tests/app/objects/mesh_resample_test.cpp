// The resampling commands of the mesh page's "Modify Vertices" menu through the real window:
// the dialogs' captions, ranges and defaults, their choices reaching the operation, one
// undo step restoring the mesh exactly, and Stop ending a long decimation within a second
// with a valid mesh.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "app/panels/mesh_page.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/resample/resample_checks.h"
#include "object_window_fixture.h"
#include "script/wrappers/script_program.h"
#include "support/allocation_failures.h"
#include "ui/mesh/mesh_decimate_opt_frm.h"
#include "ui/mesh/mesh_holes_form.h"
#include "ui/mesh/mesh_remesh_opt_frm.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"

namespace {

// Clicks the radio button of the given row of a dialog's group.
void ClickRow(QGroupBox* group, int row)
{
  group->findChildren<QRadioButton*>().at(row)->click();
}

struct TGroupedShapeCopy {
  std::vector<TMeshVertex> vertices;
  std::vector<TMeshEdge> edges;
  std::vector<uint8_t> groups;
  explicit TGroupedShapeCopy(const TMeshSurface& m)
      : vertices(m.vertices), edges(m.edges), groups(m.groupingTris)
  {}
  bool SameAs(const TMeshSurface& m) const
  {
    return vertices.size() == m.vertices.size() &&
           std::memcmp(vertices.data(), m.vertices.data(), vertices.size() * sizeof(TMeshVertex)) == 0 &&
           edges.size() == m.edges.size() &&
           std::memcmp(edges.data(), m.edges.data(), edges.size() * sizeof(TMeshEdge)) == 0 &&
           groups == m.groupingTris;
  }
};

// Every half-edge has a twin running the other way.
bool Closed(const TMeshSurface& m)
{
  for (int32_t h = 0; h < int32_t(m.edges.size()); ++h) {
    const int32_t t = m.edges[size_t(h)].e;
    if (t < 0 || m.edges[size_t(t)].e != h || m.edges[size_t(t)].v != m.edges[size_t(MeshPrev(h))].v) return false;
  }
  return true;
}

class MeshResampleTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
  }
  template <class Form>
  void Answer(std::function<void(Form&)> fill)
  {
    WhenModalShown([fill](QWidget* dialog) {
      auto* form = qobject_cast<Form*>(dialog);
      ASSERT_NE(form, nullptr);
      fill(*form);
      form->OKBut->click();
    });
  }
  // Shows the holes window from the mesh page (the sphere has none), then deletes the
  // first triangle without the window reading the mesh again.
  TMeshHolesForm* HolesShownThenFirstTriangleDeleted()
  {
    Form()
        .findChild<TMeshPage*>("TabMesh")
        ->findChild<QToolButton*>("ToolButtonMeshHoles")
        ->click();
    auto* holes = Form().findChild<TMeshHolesForm*>("MeshHolesForm");
    EXPECT_NE(holes, nullptr);
    if (!holes) return nullptr;
    EXPECT_EQ(holes->HolesLB->count(), 0) << "the sphere is closed";
    std::vector<bool> first(size_t(mesh_->TriangleCount()), false);
    first[0] = true;
    EXPECT_TRUE(mesh_->DeleteTriangles(first));
    mesh_->meshHoles.clear();
    return holes;
  }
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(MeshResampleTest, DecimateHalvesTheVerticesAndUndoRestoresTheMesh)
{
  const TGroupedShapeCopy before(*mesh_);
  const int32_t n = int32_t(mesh_->vertices.size());
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mesh Decimate"));
    EXPECT_EQ(f.MeshDecimateTrackBar->minimum(), 0);
    EXPECT_EQ(f.MeshDecimateTrackBar->maximum(), 100);
    EXPECT_EQ(f.MeshDecimateTrackBar->value(), 50);
    EXPECT_TRUE(f.RecalcNormalsCB->isChecked());
    EXPECT_FALSE(f.RespectBorderCB->isChecked());
    EXPECT_TRUE(f.PreventFlipCB->isChecked());
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  const int32_t target = int32_t(std::nearbyint(n * 0.5));
  EXPECT_EQ(int32_t(mesh_->vertices.size()), target);
  EXPECT_TRUE(Closed(*mesh_));
  EXPECT_TRUE(ConsoleHas("Mesh decimated. Vertices reduced from: " + std::to_string(n) +
                         " to: " + std::to_string(target) + " (50% of original)."));
  EXPECT_TRUE(mesh_->Dirty);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Decimation");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh_));

  // A corner naming a texture coordinate the mesh does not hold: refused, and said so.
  const int32_t texture = mesh_->edges[5].t;
  mesh_->edges[5].t = int32_t(mesh_->texVertices.size());
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm&) {});
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_EQ(int32_t(mesh_->vertices.size()), n);
  EXPECT_TRUE(ConsoleHas("The mesh could not be decimated; it is left as it was."));
  // No undo step that would undo nothing, and the tool bar says so at once.
  EXPECT_TRUE(mesh_->undoStack.empty());
  auto* undo = qobject_cast<QToolButton*>(
      Form().ToolBarMainFixed->widgetForAction(Form().Action(ActionId::ActionUndoLast)));
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->isEnabled());
  mesh_->edges[5].t = texture;

  // Normals left as they were: the warning says so.
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) {
    f.MeshDecimateTrackBar->setValue(10);
    f.RecalcNormalsCB->setChecked(false);
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_EQ(int32_t(mesh_->vertices.size()), int32_t(std::nearbyint(n * 0.9)));
  EXPECT_TRUE(ConsoleHas("Mesh normals need to be recalculated."));
}

// A closed sphere with four triangles reversed, opened as a user opens it: the load repair
// orients it and decimation keeps it closed. Opened without the repair, "Decimate..." and
// "Remesh..." say why they cannot run, show no dialog and leave the mesh as it was.
TEST_F(MeshResampleTest, ASphereWithReversedTrianglesIsMendedOnLoadOrRefused)
{
  const std::string file = std::string(MORVANE_TEST_DATA) + "/mesh/cases/small_flip_decimate.ply";
  files_.openFiles = {file};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* mended = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mended, nullptr);
  EXPECT_TRUE(mended->IsConsistentlyOriented());
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) { f.MeshDecimateTrackBar->setValue(60); });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_LT(mended->vertices.size(), 26u);
  EXPECT_TRUE(Closed(*mended));

  AutoCorrectMeshTopology = false;
  files_.openFiles = {file};
  const bool opened = Trigger("ActionMeshOpen");
  AutoCorrectMeshTopology = true;
  ASSERT_TRUE(opened);
  auto* raw = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(raw, mended);
  const TGroupedShapeCopy before(*raw);
  int dialogs = 0;
  for (const char* action : {"ActionMeshDecimate", "ActionMeshRefine"})
    AnswerModals([this, action] { FromMenu("PopupMenuMeshVert", action); },
                 [&dialogs](QWidget* dialog) {
                   ++dialogs;
                   QMetaObject::invokeMethod(qobject_cast<QDialog*>(dialog), "reject",
                                             Qt::QueuedConnection);
                 });
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(ConsoleHas("The mesh is not consistently oriented. Try [Repair Mesh]."));
  EXPECT_TRUE(before.SameAs(*raw));
}

// A 20 mm box with a grid on its faces, opened as a user opens it, decimated to 10 % of its
// vertices keeps its eight corners; a plain cube, which cannot lose a vertex without
// turning a triangle, is left whole with a warning that says why the count was not met.
TEST_F(MeshResampleTest, DecimateKeepsABoxAndSaysWhenItStopsShort)
{
  const std::string data = std::string(MORVANE_TEST_DATA) + "/mesh/";
  files_.openFiles = {data + "resample/box_self.ply"};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* box = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(box, nullptr);
  float corner = 0;  // the box's far corner, in model units
  for (const TMeshVertex& v : box->vertices) corner = std::max(corner, v.x);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) { f.MeshDecimateTrackBar->setValue(90); });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_TRUE(ConsoleHas("Mesh decimated. Vertices reduced from: 98 to: 10 (10% of original)."));
  EXPECT_TRUE(Closed(*box));
  int32_t corners = 0;
  for (const TMeshVertex& v : box->vertices)
    corners += (v.x == 0 || v.x == corner) && (v.y == 0 || v.y == corner) && (v.z == 0 || v.z == corner);
  EXPECT_EQ(corners, 8);

  files_.openFiles = {data + "cases/cube_clean.ply"};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* cube = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(cube, box);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm&) {});
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_EQ(cube->vertices.size(), 8u);
  EXPECT_TRUE(ConsoleHas("Decimation stopped short of the 4 vertices asked: no further edge can be "
                         "collapsed with these options."));
}

// After "Decimate..." the tool bar's Undo names the decimation as the Object menu does,
// and a click on it brings the mesh back; then there is nothing to undo. Ctrl+Z undoes a
// decimation as well.
TEST_F(MeshResampleTest, TheToolBarUndoesTheDecimation)
{
  const TGroupedShapeCopy before(*mesh_);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm&) {});
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  ASSERT_FALSE(before.SameAs(*mesh_));
  Form().UpdateActionsAndMenus();
  auto* button = qobject_cast<QToolButton*>(
      Form().ToolBarMainFixed->widgetForAction(Form().Action(ActionId::ActionUndoLast)));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), QStringLiteral("Undo: Decimation"));
  EXPECT_EQ(Form().Action(ActionId::ActionObjectUndo)->text(), QStringLiteral("Undo: Decimation"));

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(before.SameAs(*mesh_));
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), QStringLiteral("Cannot Undo"));

  // Ctrl+Z on the window takes the same step.
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm&) {});
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  ASSERT_FALSE(before.SameAs(*mesh_));
  Form().UpdateActionsAndMenus();
  QApplication::setActiveWindow(&Form());
  Form().activateWindow();
  QTest::keyClick(&Form(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(before.SameAs(*mesh_));
}

TEST_F(MeshResampleTest, RemeshTakesTheTargetLengthAndUndoRestoresTheMesh)
{
  const TGroupedShapeCopy before(*mesh_);
  const double average = mesh_->AverageEdgeLength();
  Answer<TMeshRemeshOptFrm>([](TMeshRemeshOptFrm& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mesh Remeshing"));
    EXPECT_EQ(f.IterationsCB->currentText(), QStringLiteral("5"));
    EXPECT_EQ(f.IterationsCB->count(), 4);
    EXPECT_EQ(f.LengthTB->minimum(), 10);
    EXPECT_EQ(f.LengthTB->maximum(), 200);
    EXPECT_EQ(f.LengthTB->value(), 100);
    EXPECT_TRUE(f.SelectionOnlyCB->isChecked());
    EXPECT_FALSE(f.DoNotTouchBorderCB->isChecked());
    f.LengthTB->setValue(50);
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshRefine");
  EXPECT_TRUE(Closed(*mesh_));
  // Half the average length: about four times the triangles.
  EXPECT_GT(mesh_->AverageEdgeLength(), 0.4 * average);
  EXPECT_LT(mesh_->AverageEdgeLength(), 0.65 * average);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Remeshing");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh_));
}

TEST_F(MeshResampleTest, SubdivideUniformlyOrAdaptively)
{
  const TGroupedShapeCopy before(*mesh_);
  const int32_t n = mesh_->TriangleCount();
  Answer<TMeshSubdivideOptFrm>([](TMeshSubdivideOptFrm& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Mesh Subdivision"));
    ASSERT_EQ(f.PercentCB->count(), 10);
    EXPECT_EQ(f.PercentCB->itemText(0), QStringLiteral("10th percentile of edge lengths"));
    EXPECT_EQ(f.PercentCB->currentText(), QStringLiteral("50th percentile of edge lengths"));
    EXPECT_TRUE(f.SubTypeRBAdaptive->isChecked());
    EXPECT_EQ(TMeshSubdivideOptFrm::ItemIndex(f.SelectAreaRG), 2);
    EXPECT_EQ(TMeshSubdivideOptFrm::ItemIndex(f.SelectionOptRG), 1);
    EXPECT_TRUE(f.SubdivideBoundaryCB->isChecked());
    EXPECT_TRUE(f.SwapEdgesCB->isChecked());
    EXPECT_EQ(f.SelectionOnlyCB->text(),
              QStringLiteral("&Selected part only (if something is selected)"));
    EXPECT_TRUE(f.SelectionOnlyCB->isChecked());
    EXPECT_FALSE(f.SelectionOnlyCB->isVisible());
    f.SubTypeRBUniform->setChecked(true);
    ClickRow(f.SelectionOptRG, 0);
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshSubdivideAll");
  EXPECT_EQ(mesh_->TriangleCount(), 3 * n);
  EXPECT_TRUE(Closed(*mesh_));
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Subdivision");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh_));

  // Adaptive over the whole mesh at the 100th percentile: every edge is at most the
  // threshold, so the one call splits nothing.
  Answer<TMeshSubdivideOptFrm>([](TMeshSubdivideOptFrm& f) {
    f.SubTypeRBAdaptive->setChecked(true);
    f.PercentCB->setCurrentIndex(9);
    ClickRow(f.SelectAreaRG, 0);
    f.RepeatAdaptiveCB->setChecked(true);
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshSubdivideAll");
  EXPECT_EQ(mesh_->TriangleCount(), n);
  EXPECT_TRUE(ConsoleHas("Mesh triangles subdivided. Iterations: 1."));
}

// Two wavy 12 x 12 sheets, the second mirrored in height, touching at one corner only, as
// an OFF file: the vertex there joins two separate triangle fans.
std::string TwoSheetsOff()
{
  constexpr int k = 12;
  std::vector<vector3> points;
  const auto index = [&](int sheet, int i, int j) {
    if (sheet == 1 && i == 0 && j == 0) return k * (k + 1) + k;
    return sheet * (k + 1) * (k + 1) + j * (k + 1) + i - sheet;
  };
  for (int sheet = 0; sheet < 2; ++sheet)
    for (int j = 0; j <= k; ++j)
      for (int i = 0; i <= k; ++i) {
        if (sheet == 1 && i == 0 && j == 0) continue;
        const float x = float(i + sheet * k), y = float(j + sheet * k);
        points.push_back({x, y, float(std::sin(x * 0.7) * std::cos(y * 0.5)) * (sheet ? -1.f : 1.f)});
      }
  std::string off = "OFF\n" + std::to_string(points.size()) + " " + std::to_string(4 * k * k) + " 0\n";
  for (const vector3& p : points)
    off += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + "\n";
  for (int sheet = 0; sheet < 2; ++sheet)
    for (int j = 0; j < k; ++j)
      for (int i = 0; i < k; ++i) {
        const int a = index(sheet, i, j), b = index(sheet, i + 1, j), c = index(sheet, i + 1, j + 1),
                  d = index(sheet, i, j + 1);
        off += "3 " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
        off += "3 " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
      }
  return off;
}

// "Decimate..." at 85 % of a mesh whose two sheets touch at a single vertex (topology
// correction off on loading, so the vertex stays joined): it finishes with a valid mesh,
// fewer triangles, the corner still in place, and one undo step brings the mesh back.
TEST_F(MeshResampleTest, DecimatingSheetsThatTouchAtOneVertexLeavesAValidMesh)
{
  const bool autoCorrect = AutoCorrectMeshTopology;
  AutoCorrectMeshTopology = false;
  files_.openFiles = {Write("two_sheets.off", TwoSheetsOff())};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  AutoCorrectMeshTopology = autoCorrect;
  auto* sheets = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(sheets->TriangleCount(), 4 * 12 * 12);
  ASSERT_EQ(sheets->vertices.size(), 2u * 13 * 13 - 1);
  // The corner lies in the middle of the sheets' extent in x and y, wherever loading put them.
  const auto [left, right] = std::minmax_element(sheets->vertices.begin(), sheets->vertices.end(),
                                                 [](const TMeshVertex& a, const TMeshVertex& b) { return a.x < b.x; });
  const auto [bottom, top] = std::minmax_element(sheets->vertices.begin(), sheets->vertices.end(),
                                                 [](const TMeshVertex& a, const TMeshVertex& b) { return a.y < b.y; });
  const float cx = 0.5f * (left->x + right->x), cy = 0.5f * (bottom->y + top->y);
  const TMeshVertex corner = *std::min_element(
      sheets->vertices.begin(), sheets->vertices.end(), [&](const TMeshVertex& a, const TMeshVertex& b) {
        return std::abs(a.x - cx) + std::abs(a.y - cy) < std::abs(b.x - cx) + std::abs(b.y - cy);
      });
  ASSERT_NEAR(corner.x, cx, 1e-3 * (right->x - left->x));
  ASSERT_NEAR(corner.y, cy, 1e-3 * (top->y - bottom->y));
  const TGroupedShapeCopy before(*sheets);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) { f.MeshDecimateTrackBar->setValue(85); });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_EQ(MeshFault(*sheets), "");
  EXPECT_LT(sheets->TriangleCount(), 576 / 2);
  EXPECT_GT(sheets->TriangleCount(), 0);
  const auto at = [&](const TMeshVertex& v) { return v.x == corner.x && v.y == corner.y && v.z == corner.z; };
  EXPECT_EQ(std::count_if(sheets->vertices.begin(), sheets->vertices.end(), at), 1);
  EXPECT_EQ(sheets->GetObjectUndoCaption(), "Decimation");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*sheets));
}

// Stop on the cancel window ends a long decimation within a second; the mesh is valid and
// one undo step brings the whole mesh back.
TEST_F(MeshResampleTest, StopEndsADecimationWithinASecond)
{
  TVd3Array soup;
  const auto at = [](int i, int j) { return vectord3{5.0 * i, 5.0 * j, 10 * std::sin(i * 0.3) * std::cos(j * 0.2)}; };
  for (int j = 0; j < 400; ++j)
    for (int i = 0; i < 400; ++i)
      for (const vectord3& p : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
        soup.push_back(p);
  auto* grid = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(grid->CreateFromTriSoup(soup));
  Open().SetSelected(Patient(), grid);
  Form().UpdateRadAuxPages();
  const TGroupedShapeCopy before(*grid);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) { f.MeshDecimateTrackBar->setValue(95); });
  StopThroughMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_GT(grid->vertices.size(), 401u * 401u / 20);
  for (const TMeshEdge& h : grid->edges) ASSERT_LT(h.v, int32_t(grid->vertices.size()));
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*grid));
}

// "Optimize Edges" of the mesh operations: flips counted on the console, the open windows
// refreshed, one undo step.
TEST_F(MeshResampleTest, OptimizeEdgesReportsItsFlipsAndUndoRestoresTheMesh)
{
  TMeshHolesForm* holes = HolesShownThenFirstTriangleDeleted();
  ASSERT_NE(holes, nullptr);
  for (int32_t v = 0; v < int32_t(mesh_->vertices.size()); v += 7) mesh_->vertices[size_t(v)].z *= 1.1f;
  const TGroupedShapeCopy before(*mesh_);
  FromMenu("PopupMeshBool", "ActionMeshOptimizeEdges");
  EXPECT_TRUE(ConsoleHas("Edge swaps performed: "));
  EXPECT_EQ(holes->HolesLB->count(), 1) << "the holes window shows the opened triangle";
  holes->close();
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Remeshing");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh_));
}

// When memory for the undo step runs out, "Optimize Edges" of the menu asks whether to go
// on without undo (No leaves the mesh), while a script's "optimizeedges" asks nothing and
// swaps the edges without an undo step. The n-th allocation from the command's start fails
// until one fails inside the undo step.
TEST_F(MeshResampleTest, OptimizeEdgesWithoutMemoryForUndoAsksOnlyFromTheMenu)
{
  for (int32_t v = 0; v < int32_t(mesh_->vertices.size()); v += 7)
    mesh_->vertices[size_t(v)].z *= 1.1f;
  const TGroupedShapeCopy before(*mesh_);
  QAction* menuCommand = Form().Action(ActionNamed("ActionMeshOptimizeEdges"));
  Form().UpdateActionsAndMenus();
  ASSERT_TRUE(menuCommand->isEnabled());
  const std::function<void()> runs[] = {
      [menuCommand] { menuCommand->trigger(); },
      [this] { ScriptProgram().MeshCommand(mesh_, TScriptMeshCommand::OptimizeEdges, 0); }};
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "script" : "menu");
    bool undoFailed = false;
    for (int n = 0; n < 200 && !undoFailed; ++n) {
      const size_t asked = files_.asked.size();
      const size_t lines = ConsoleLines(Form()).size();
      bool thrown = false;
      {
        FailingAllocation failing(n);
        try {
          runs[silent ? 1 : 0]();
        } catch (const std::bad_alloc&) {
          thrown = true;
        }
        ASSERT_TRUE(failing.Fired()) << "no allocation of the undo step failed";
      }
      while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
      ASSERT_TRUE(mesh_->undoStack.empty()) << "an allocation after the undo step failed first";
      if (thrown) continue;
      undoFailed = true;
      if (silent) {
        EXPECT_EQ(files_.asked.size(), asked);
        const std::vector<std::string> console = ConsoleLines(Form());
        ASSERT_EQ(console.size(), lines + 1);
        EXPECT_NE(console.back().find("Edge swaps performed: "), std::string::npos);
        EXPECT_FALSE(before.SameAs(*mesh_)) << "the edges were swapped";
      } else {
        ASSERT_EQ(files_.asked.size(), asked + 1);
        EXPECT_NE(files_.texts.back().find("Not enough memory for allowing undo"),
                  std::string::npos);
        EXPECT_TRUE(before.SameAs(*mesh_)) << "No leaves the mesh as it was";
      }
    }
    EXPECT_TRUE(undoFailed);
  }
}

// Decimate, Remesh and Subdivide change the vertices that the holes window lists: a shown
// holes window reads the mesh again afterwards.
TEST_F(MeshResampleTest, TheHolesWindowFollowsTheReshapedMesh)
{
  TMeshHolesForm* holes = HolesShownThenFirstTriangleDeleted();
  ASSERT_NE(holes, nullptr);
  ASSERT_EQ(holes->HolesLB->count(), 0) << "not yet read again";
  struct Case {
    const char* action;
    std::function<void()> answer;
  };
  const Case cases[] = {
      {"ActionMeshDecimate",
       [this] {
         Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) {
           f.MeshDecimateTrackBar->setValue(20);
           f.RespectBorderCB->setChecked(true);
         });
       }},
      {"ActionMeshRefine",
       [this] {
         Answer<TMeshRemeshOptFrm>([](TMeshRemeshOptFrm& f) {
           f.SelectionOnlyCB->setChecked(false);
           f.DoNotTouchBorderCB->setChecked(true);
         });
       }},
      {"ActionMeshSubdivideAll",
       [this] {
         Answer<TMeshSubdivideOptFrm>([](TMeshSubdivideOptFrm& f) {
           f.SubTypeRBUniform->setChecked(true);
           ClickRow(f.SelectionOptRG, 0);
         });
       }},
  };
  for (const Case& c : cases) {
    holes->HolesLB->clear();
    c.answer();
    FromMenu("PopupMenuMeshVert", c.action);
    EXPECT_EQ(holes->HolesLB->count(), 1) << c.action;
  }
  holes->close();
}

}  // namespace
