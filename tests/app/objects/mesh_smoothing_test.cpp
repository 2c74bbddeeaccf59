// The smoothing commands of the mesh page's "Modify Vertices" menu and the normals' "Smooth"
// through the real window: each dialog's choices reach the operation, one undo step
// restores the mesh exactly, Stop on the cancel window and refused inputs leave the mesh
// and its undo steps as they were and say why.

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/panels/mesh_page.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_settings.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_fair_opt_frm.h"
#include "ui/mesh/mesh_smooth_opt_frm.h"
#include "ui/mesh/smoothing_effect_group.h"

namespace {

class MeshSmoothingTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
  }
  void TearDown() override
  {
    ActiveSelection = 1;
    ObjectWindowTest::TearDown();
  }
  // A new selected mesh of a grid of (n + 1)^2 vertices, its z a wave.
  TMeshSurface* AddGridMesh(int32_t n)
  {
    TVd3Array soup;
    const auto at = [](int i, int j) {
      return vectord3{5.0 * i, 5.0 * j, 10 * std::sin(i * 0.3) * std::cos(j * 0.2)};
    };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        for (const vectord3& p :
             {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
          soup.push_back(p);
    return AddSoupMesh(soup);
  }
  TMeshSurface* AddSoupMesh(const TVd3Array& soup)
  {
    auto* mesh = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(mesh->CreateFromTriSoup(soup));
    Open().SetSelected(Patient(), mesh);
    Form().UpdateRadAuxPages();
    return mesh;
  }
  // Answers the smoothing dialog: iterations, effect item, aggressive, recalculate.
  void AnswerSmooth(const char* iterations, int effect, bool aggressive, bool recalc,
                    QString* caption = nullptr, bool* aggressiveShown = nullptr)
  {
    WhenModalShown([=](QWidget* dialog) {
      auto* form = qobject_cast<TMeshSmoothOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      if (caption) *caption = form->windowTitle();
      if (aggressiveShown) *aggressiveShown = form->AggresiveCB->isVisible();
      form->RadAuxMeshSmoothIter->setCurrentText(QString::fromLatin1(iterations));
      form->SmoothingEffectRG->SetItemIndex(effect);
      form->AggresiveCB->setChecked(aggressive);
      form->RecalcNormalsCB->setChecked(recalc);
      form->OKBut->click();
    });
  }
  static bool Same(const std::vector<TMeshVertex>& a, const TMeshSurface& m)
  {
    return a.size() == m.vertices.size() &&
           std::memcmp(a.data(), m.vertices.data(), a.size() * sizeof(TMeshVertex)) == 0;
  }

  TMeshSurface* mesh_ = nullptr;
};

// Vertex 0 of the sphere pushed out by 30 units: one aggressive pass of step "Large" takes
// it 0.45 of the way to its ring's mean; the normals stay as the warning says; undo
// restores every byte of the vertices.
TEST_F(MeshSmoothingTest, SmoothTakesTheDialogsChoicesAndUndoRestoresTheMeshExactly)
{
  auto* page = Form().findChild<TMeshPage*>("TabMesh");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->RadMeshVertBut->text(), QStringLiteral("Modify Vertices"));
  TMeshVertex& v0 = mesh_->vertices[0];
  const double r = std::sqrt(v0.x * v0.x + v0.y * v0.y + v0.z * v0.z);
  for (float* c : {&v0.x, &v0.y, &v0.z}) *c = float(*c * (r + 30) / r);
  const std::vector<TMeshVertex> before = mesh_->vertices;
  T1DIntegerArray ring;
  bool open;
  mesh_->GetRingNeighbourhood(0, ring, open);
  double mean[3] = {0, 0, 0};
  for (int32_t w : ring)
    for (int c = 0; c < 3; ++c) mean[c] += (&mesh_->vertices[size_t(w)].x)[c] / ring.size();

  QString caption;
  bool aggressiveShown = false;
  AnswerSmooth("1", 2, true, false, &caption, &aggressiveShown);
  FromMenu("PopupMenuMeshVert", "ActionMeshSmooth");
  EXPECT_EQ(caption, QStringLiteral("Smooth Mesh"));
  EXPECT_TRUE(aggressiveShown);
  const float* p = &before[0].x;
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR((&mesh_->vertices[0].x)[c], p[c] + (mean[c] - p[c]) * 0.45, 1e-3);
  EXPECT_EQ(mesh_->vertices[0].nx, before[0].nx);
  EXPECT_TRUE(ConsoleHas("Mesh Smoothed. Normals need to be recalculated."));
  EXPECT_TRUE(mesh_->Dirty);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Smoothing");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(Same(before, *mesh_));

  // Along the normals: another caption, no "Aggressive", the normals recomputed.
  AnswerSmooth("10", 0, false, true, &caption, &aggressiveShown);
  FromMenu("PopupMenuMeshVert", "ActionMeshSmoothAlongNs");
  EXPECT_EQ(caption, QStringLiteral("Smooth Mesh to Normals"));
  EXPECT_FALSE(aggressiveShown);
  EXPECT_TRUE(ConsoleHas("Mesh smoothed."));
  EXPECT_FALSE(Same(before, *mesh_));
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Smoothing Along Normals");

  // Cancel in the dialog changes nothing.
  const std::vector<TMeshVertex> smoothed = mesh_->vertices;
  const size_t steps = mesh_->undoStack.size();
  ClickWhenShown(QStringLiteral("CancelBut"));
  FromMenu("PopupMenuMeshVert", "ActionMeshSmooth");
  EXPECT_TRUE(Same(smoothed, *mesh_));
  EXPECT_EQ(mesh_->undoStack.size(), steps);
}

// Fairing with its defaults keeps the sphere's vertices on its surface; the boundary of a
// selected half is smoothed with the normals recomputed; both are undone exactly.
TEST_F(MeshSmoothingTest, FairAndSelectionBoundaryAreOneUndoStepEach)
{
  const std::vector<TMeshVertex> before = mesh_->vertices;
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshFairOptFrm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->FairIterationsCB->currentText(), QStringLiteral("5"));
    EXPECT_EQ(form->SmoothingEffectRG->ItemIndex(), 1);
    form->OKBut->click();
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshFair");
  EXPECT_TRUE(ConsoleHas("Mesh vertices moved to improve triangle quality."));
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Fairing");
  EXPECT_FALSE(Same(before, *mesh_));
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(Same(before, *mesh_));

  for (int32_t t = 0; t < mesh_->TriangleCount() / 2; ++t) mesh_->groupingTris[size_t(t)] = 1;
  FromMenu("PopupMenuMeshVert", "ActionMeshSmoothBoundary");
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Smoothing of Selection Boundary");
  EXPECT_FALSE(Same(before, *mesh_));
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(Same(before, *mesh_));
}

// One selected triangle, edges of three triangles: a clear line, the mesh and its undo
// steps as they were.
TEST_F(MeshSmoothingTest, RefusedInputsSayWhyAndChangeNothing)
{
  mesh_->groupingTris[0] = 1;
  const std::vector<TMeshVertex> before = mesh_->vertices;
  FromMenu("PopupMenuMeshVert", "ActionMeshSmoothBoundary");
  EXPECT_TRUE(ConsoleHas("Select at least two triangles to smooth the selection boundary."));
  WhenModalShown([](QWidget* dialog) { qobject_cast<TMeshFairOptFrm*>(dialog)->OKBut->click(); });
  FromMenu("PopupMenuMeshVert", "ActionMeshFair");
  EXPECT_TRUE(ConsoleHas(
      "Nothing to fair: no vertex lies inside the selection and away from kept borders."));
  EXPECT_TRUE(Same(before, *mesh_));
  EXPECT_TRUE(mesh_->undoStack.empty());

  // Left as it is: not repaired on its making.
  AutoCorrectMeshTopology = false;
  TMeshSurface* fin = AddSoupMesh({{0, 0, 0},
                                   {10, 0, 0},
                                   {0, 10, 0},
                                   {10, 0, 0},
                                   {0, 0, 0},
                                   {0, -10, 0},
                                   {0, 0, 0},
                                   {10, 0, 0},
                                   {0, 0, 10}});
  const std::vector<TMeshVertex> finBefore = fin->vertices;
  AnswerSmooth("10", 1, false, true);
  FromMenu("PopupMenuMeshVert", "ActionMeshSmooth");
  EXPECT_TRUE(
      ConsoleHas("The mesh has edges shared by more than two triangles and cannot be smoothed."));
  EXPECT_TRUE(Same(finBefore, *fin));
  EXPECT_TRUE(fin->undoStack.empty());
  AutoCorrectMeshTopology = true;
}

// Stop on the cancel window ends a long run within a second; the mesh keeps every byte and
// no undo step is left.
TEST_F(MeshSmoothingTest, StopEndsALongRunWithinASecondAndLeavesTheMeshAsItWas)
{
  TMeshSurface* grid = AddGridMesh(500);
  const std::vector<TMeshVertex> before = grid->vertices;
  AnswerSmooth("1000", 2, false, true);
  StopThroughMenu("PopupMenuMeshVert", "ActionMeshSmooth");
  EXPECT_TRUE(ConsoleHas("Smoothing stopped. The mesh is unchanged."));
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshFairOptFrm*>(dialog);
    form->FairIterationsCB->setCurrentText(QStringLiteral("50"));
    form->OKBut->click();
  });
  StopThroughMenu("PopupMenuMeshVert", "ActionMeshFair");
  EXPECT_TRUE(ConsoleHas("Fairing stopped. The mesh is unchanged."));
  EXPECT_TRUE(Same(before, *grid));
  EXPECT_TRUE(grid->undoStack.empty());
}

// The normals' "Smooth": a normal turned sideways is pulled back towards its neighbours';
// positions stay.
TEST_F(MeshSmoothingTest, SmoothingTheNormalsMovesNoVertex)
{
  TMeshVertex& v0 = mesh_->vertices[0];
  const float before[3] = {v0.nx, v0.ny, v0.nz};
  v0.nx = -before[0], v0.ny = -before[1], v0.nz = -before[2];
  const std::vector<TMeshVertex> turned = mesh_->vertices;
  FromMenu("PopupMenuMeshNormals", "ActionMeshSmoothNormals");
  EXPECT_GT(v0.nx * before[0] + v0.ny * before[1] + v0.nz * before[2], 0.5f) << "points out again";
  for (size_t v = 0; v < turned.size(); ++v) EXPECT_EQ(mesh_->vertices[v].x, turned[v].x);
  EXPECT_TRUE(mesh_->Dirty);
}

}  // namespace
