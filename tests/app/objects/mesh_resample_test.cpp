// The resampling commands of the mesh page's "Modify Vertices" menu through the real window:
// the dialogs' captions, ranges and defaults, their choices reaching the operation, one
// undo step restoring the mesh exactly, and Stop ending a long decimation within a second
// with a valid mesh.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_settings.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_decimate_opt_frm.h"
#include "ui/mesh/mesh_remesh_opt_frm.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"

namespace {

// Clicks the radio button of the given row of a dialog's group.
void ClickRow(QGroupBox* group, int row)
{
  group->findChildren<QRadioButton*>().at(row)->click();
}

struct TMeshCopy {
  std::vector<TMeshVertex> vertices;
  std::vector<TMeshEdge> edges;
  std::vector<uint8_t> groups;
  explicit TMeshCopy(const TMeshSurface& m) : vertices(m.vertices), edges(m.edges), groups(m.groupingTris) {}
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
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(MeshResampleTest, DecimateHalvesTheVerticesAndUndoRestoresTheMesh)
{
  const TMeshCopy before(*mesh_);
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

  // Normals left as they were: the warning says so.
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) {
    f.MeshDecimateTrackBar->setValue(10);
    f.RecalcNormalsCB->setChecked(false);
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_EQ(int32_t(mesh_->vertices.size()), int32_t(std::nearbyint(n * 0.9)));
  EXPECT_TRUE(ConsoleHas("Mesh normals need to be recalculated."));
}

TEST_F(MeshResampleTest, RemeshTakesTheTargetLengthAndUndoRestoresTheMesh)
{
  const TMeshCopy before(*mesh_);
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
  const TMeshCopy before(*mesh_);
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
  const TMeshCopy before(*grid);
  Answer<TMeshDecimateOptFrm>([](TMeshDecimateOptFrm& f) { f.MeshDecimateTrackBar->setValue(95); });
  StopThroughMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  EXPECT_GT(grid->vertices.size(), 401u * 401u / 20);
  for (const TMeshEdge& h : grid->edges) ASSERT_LT(h.v, int32_t(grid->vertices.size()));
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*grid));
}

// "Optimize Edges" of the mesh operations: flips counted on the console, one undo step.
TEST_F(MeshResampleTest, OptimizeEdgesReportsItsFlipsAndUndoRestoresTheMesh)
{
  for (int32_t v = 0; v < int32_t(mesh_->vertices.size()); v += 7) mesh_->vertices[size_t(v)].z *= 1.1f;
  const TMeshCopy before(*mesh_);
  FromMenu("PopupMeshBool", "ActionMeshOptimizeEdges");
  EXPECT_TRUE(ConsoleHas("Edge swaps performed: "));
  EXPECT_TRUE(Closed(*mesh_));
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Remeshing");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(before.SameAs(*mesh_));
}

}  // namespace
