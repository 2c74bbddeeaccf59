// "Inset / Offset Surface..." of the mesh operations through the real window: the dialog's
// defaults and labels, a new inset mesh whose volume is that of the sphere less the wall, a
// joined shell undone exactly, the refusal of an open mesh, and Stop.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "framework/widgets/modal_driver.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_hollow_opt_frm.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Each test starts from a freshly opened sphere mesh. A test arms its dialog handler with Answer
// first and runs the menu command afterwards, then inspects the mesh and the patient's selection.
class MeshHollowTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
  }
  // Call this before the command that opens the dialog. The callback is captured by value because
  // it runs after Answer has returned; it sets or checks the controls before OK is clicked.
  void Answer(std::function<void(TMeshHollowOptFrm&)> fill)
  {
    WhenModalShown([fill](QWidget* dialog) {
      auto* form = qobject_cast<TMeshHollowOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      fill(*form);
      form->OKBut->click();
    });
  }
  // Radius of the ball of the fixture's volume, in world units.
  double Radius() const { return std::cbrt(mesh_->MeshVolume() * 1000 * 3 / (4 * Pi)); }
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(MeshHollowTest, DialogDefaultsAndANewInsetMesh)
{
  const std::vector<TMeshVertex> before = mesh_->vertices;
  // Solves V = 4/3 π r³ for r. Ten units make a millimetre, so the factor 1000 turns cubic
  // millimetres into cubic units.
  const double R = Radius();
  Answer([](TMeshHollowOptFrm& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Inset / Offset"));
    // The track bar counts tenths of a millimetre: 15 reads "1.5", and 20 below reads "2.0".
    EXPECT_EQ(f.ThicknessTB->value(), 15);
    EXPECT_EQ(f.ThicknessLbl->text(), QStringLiteral("1.5"));
    EXPECT_EQ(f.DetailTB->value(), 50);
    EXPECT_TRUE(f.InsetRB->isChecked());
    EXPECT_TRUE(f.SelectCB->isEnabled());
    f.CreateNewCB->click();
    EXPECT_FALSE(f.SelectCB->isEnabled());
    f.ThicknessTB->setValue(20);
    EXPECT_EQ(f.ThicknessLbl->text(), QStringLiteral("2.0"));
    f.DetailTB->setValue(100);
  });
  FromMenu("PopupMeshBool", "ActionMeshHollow");
  // The new mesh becomes the patient's selected child, so it must differ from the source mesh.
  auto* inner = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner, mesh_);
  // The wall is 20 units (2 mm) inside the ball of the fixture's volume.
  const double expected = 4.0 / 3 * Pi * std::pow(R - 20, 3);
  EXPECT_NEAR(inner->MeshVolume() * 1000, expected, 0.03 * expected);
  ASSERT_EQ(before.size(), mesh_->vertices.size());
  // The source must stay identical byte for byte; the size check above keeps memcmp within both
  // arrays.
  EXPECT_EQ(std::memcmp(before.data(), mesh_->vertices.data(), before.size() * sizeof(TMeshVertex)),
            0);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Inset / Offset");
}

TEST_F(MeshHollowTest, JoinedShellIsOneUndoStep)
{
  const std::vector<TMeshVertex> vertices = mesh_->vertices;
  const std::vector<TMeshEdge> edges = mesh_->edges;
  // Without "create new", the shell is joined to the selected mesh itself.
  Answer([](TMeshHollowOptFrm& f) { f.OffsetRB->click(); });
  FromMenu("PopupMeshBool", "ActionMeshHollow");
  // The edge array holds three entries per triangle, and a second wall roughly doubles it. With
  // 140 triangles, 420 entries, the bound is 740.
  EXPECT_GT(mesh_->edges.size(), 2 * edges.size() - 100);
  EXPECT_EQ(Patient()->SelectedChild, mesh_);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  ASSERT_EQ(mesh_->vertices.size(), vertices.size());
  ASSERT_EQ(mesh_->edges.size(), edges.size());
  EXPECT_EQ(
      std::memcmp(vertices.data(), mesh_->vertices.data(), vertices.size() * sizeof(TMeshVertex)),
      0);
  EXPECT_EQ(std::memcmp(edges.data(), mesh_->edges.data(), edges.size() * sizeof(TMeshEdge)), 0);
}

TEST_F(MeshHollowTest, OpenMeshIsRefusedAndStopChangesNothingWithinASecond)
{
  // One flag per triangle; removing a single one is enough to open the surface.
  std::vector<bool> drop(size_t(mesh_->TriangleCount()), false);
  drop[0] = true;
  mesh_->DeleteTriangles(drop);
  const size_t triangles = mesh_->edges.size();
  // Cleared so that the count below covers this command's message alone.
  files_.asked.clear();
  FromMenu("PopupMeshBool", "ActionMeshHollow");
  EXPECT_EQ(files_.asked.size(), 1u);
  EXPECT_EQ(mesh_->edges.size(), triangles);

  // The first mesh now has a hole, so Stop needs a closed one.
  TMeshSurface* closed = OpenSphereMesh();
  ASSERT_NE(closed, nullptr);
  const size_t closedEdges = closed->edges.size();
  Answer([](TMeshHollowOptFrm& f) { f.DetailTB->setValue(300); });
  StopThroughMenu("PopupMeshBool", "ActionMeshHollow");
  EXPECT_EQ(closed->edges.size(), closedEdges);
}

}  // namespace
