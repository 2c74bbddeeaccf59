// "Flatten..." of the mesh page's "Modify Vertices" menu through the real window: the
// dialog's defaults, the flattening that keeps angles (placed mesh, world plane, area, one
// undo step that restores the mesh exactly), the projection onto a plane (of the selected
// vertices only, as the dialog opens), Cancel, a closed mesh refused with the mesh
// unchanged, and Stop on a long run within a second.

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/tracing/object_placement.h"
#include "app/panels/mesh_page.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "object_window_fixture.h"
#include "ui/mesh/flatten_mesh_opt_form.h"

namespace {

// A spherical cap of radius 100 down to 60 degrees from its pole, as a triangle soup:
// rings of segments around the pole.
TVd3Array CapSoup(int rings, int segments)
{
  const auto at = [rings, segments](int k, int s) -> vectord3 {
    if (k == 0) return {0, 0, 100};
    const double polar = M_PI / 3 * k / rings, az = 2 * M_PI * (s % segments) / segments;
    return {100 * std::sin(polar) * std::cos(az), 100 * std::sin(polar) * std::sin(az),
            100 * std::cos(polar)};
  };
  TVd3Array soup;
  for (int s = 0; s < segments; ++s) soup.insert(soup.end(), {at(0, 0), at(1, s), at(1, s + 1)});
  for (int k = 1; k < rings; ++k)
    for (int s = 0; s < segments; ++s) {
      soup.insert(soup.end(), {at(k, s), at(k + 1, s), at(k + 1, s + 1)});
      soup.insert(soup.end(), {at(k, s), at(k + 1, s + 1), at(k, s + 1)});
    }
  return soup;
}

// Checks the radio item of a radio group of the dialog.
void Choose(QGroupBox* group, int item)
{
  group->findChildren<QRadioButton*>().at(item)->setChecked(true);
}

class MeshFlattenTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    ASSERT_NE(OpenSphereMesh(), nullptr);
  }
  TMeshSurface* AddCap(int rings, int segments)
  {
    auto* mesh = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(mesh->CreateFromTriSoup(CapSoup(rings, segments)));
    Open().SetSelected(Patient(), mesh);
    Form().UpdateRadAuxPages();
    return mesh;
  }
  TMeshSurface* Selected() { return dynamic_cast<TMeshSurface*>(Patient()->SelectedChild); }
  // Chooses "Flatten..." in the menu the mesh page's "Modify Vertices" button drops.
  void Flatten()
  {
    auto* page = Form().findChild<TMeshPage*>("TabMesh");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->RadMeshVertBut->text(), QStringLiteral("Modify Vertices"));
    EXPECT_EQ(Form().Action(ActionId::ActionMeshFlattenRigid)->text(),
              QStringLiteral("Flatten..."));
    FromMenu("PopupMenuMeshVert", "ActionMeshFlattenRigid");
  }
  // World positions through the mesh's matrix.
  static TVd3Array World(const TMeshSurface& m)
  {
    TVd3Array p;
    for (const TMeshVertex& v : m.vertices) {
      const TVector4f q = MatrixProjectVector4S({v.x, v.y, v.z, 1.0f}, m.theMatrix);
      p.push_back({q[0], q[1], q[2]});
    }
    return p;
  }
  static bool SameVertices(const TMeshSurface& m, const std::vector<TMeshVertex>& before)
  {
    return m.vertices.size() == before.size() &&
           std::memcmp(m.vertices.data(), before.data(), before.size() * sizeof(TMeshVertex)) == 0;
  }
};

TEST_F(MeshFlattenTest, FlattensAPlacedCapIntoTheWorldPlaneAndUndoRestoresIt)
{
  TMeshSurface* cap = AddCap(12, 36);
  TranslateObject(Open(), cap, 0, 50, 0);
  const std::vector<TMeshVertex> before = cap->vertices;
  const double area = cap->MeshArea();
  cap->Dirty = false;
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TFlattenMeshToZOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Flatten Mesh"));
    EXPECT_TRUE(form->Option2BFFlattenRB->isChecked());
    EXPECT_EQ(TFlattenMeshToZOptForm::ItemIndex(form->MatrixSolverRG), 1);
    EXPECT_EQ(TFlattenMeshToZOptForm::ItemIndex(form->PlainProjRB), 0);
    EXPECT_TRUE(form->SimpleProjSelectedOnlyCB->isChecked());
    EXPECT_FALSE(form->PreserveCB->isVisibleTo(form));
    Choose(form->MatrixSolverRG, 0);
    form->OKBut->click();
  });
  Flatten();
  // Both interior solves, then the whole one; the second interior line counts from the
  // same start as the first, so it never shows less time.
  std::vector<std::array<int, 2>> interior, whole;
  for (const std::string& line : ConsoleLines(Form())) {
    const size_t at = line.find("Time for solving");
    if (at == std::string::npos) continue;
    std::array<int, 2> read{};
    if (std::sscanf(line.c_str() + at, "Time for solving Aii: %d, iterations: %d", &read[0],
                    &read[1]) == 2)
      interior.push_back(read);
    else if (std::sscanf(line.c_str() + at, "Time for solving A: %d, iterations: %d", &read[0],
                         &read[1]) == 2)
      whole.push_back(read);
  }
  ASSERT_EQ(interior.size(), 2u);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_GE(interior[1][0], interior[0][0]);
  for (const auto& [ms, iterations] : {interior[0], interior[1], whole[0]}) {
    EXPECT_GE(ms, 0);
    EXPECT_GT(iterations, 0);
  }
  EXPECT_TRUE(ConsoleHas("Mesh vertices projected. Normals have been recalculated."));
  for (const vectord3& p : World(*cap)) EXPECT_NEAR(p[2], 0, 1e-3);
  EXPECT_NEAR(cap->MeshArea(), area, 1e-4 * area);
  EXPECT_TRUE(cap->Dirty);

  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(SameVertices(*cap, before));
}

TEST_F(MeshFlattenTest, ProjectsOntoTheChosenWorldPlane)
{
  TMeshSurface* cap = AddCap(4, 12);
  TranslateObject(Open(), cap, 0, 50, 0);
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TFlattenMeshToZOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->Option1PlainProjectionRB->setChecked(true);
    Choose(form->PlainProjRB, 1);
    form->SimpleProjSelectedOnlyCB->setChecked(false);
    form->OKBut->click();
  });
  Flatten();
  for (const vectord3& p : World(*cap)) EXPECT_NEAR(p[1], 0, 1e-4);
  for (const TMeshVertex& v : cap->vertices) EXPECT_NEAR(v.y, -50, 1e-4);
  EXPECT_TRUE(ConsoleHas("Mesh vertices projected. Normals have been recalculated."));
}

// The dialog's "Apply to selected vertices only", on as it opens: only the vertices whose
// selection bit is set come down onto z = 0; the others keep their place.
TEST_F(MeshFlattenTest, TheProjectionKeepsToTheSelectedVerticesAsTheDialogOpens)
{
  TMeshSurface* cap = AddCap(4, 12);
  for (TMeshVertex& v : cap->vertices)
    if (v.z > 90) v.bitFlag |= 1;
  const std::vector<TMeshVertex> before = cap->vertices;
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TFlattenMeshToZOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->Option1PlainProjectionRB->setChecked(true);
    form->OKBut->click();
  });
  Flatten();
  size_t moved = 0;
  for (size_t v = 0; v < before.size(); ++v) {
    const TMeshVertex& now = cap->vertices[v];
    EXPECT_EQ(now.x, before[v].x) << v;
    EXPECT_EQ(now.y, before[v].y) << v;
    if (before[v].bitFlag & 1) {
      EXPECT_EQ(now.z, 0) << v;
      ++moved;
    } else {
      EXPECT_EQ(now.z, before[v].z) << v;
    }
  }
  EXPECT_GT(moved, 0u);
  EXPECT_LT(moved, before.size());
}

TEST_F(MeshFlattenTest, CancelAndAClosedMeshLeaveTheMeshAsItWas)
{
  TMeshSurface* sphere = Selected();
  const std::vector<TMeshVertex> before = sphere->vertices;
  const size_t undoSteps = sphere->undoStack.size();
  ClickWhenShown(QStringLiteral("CancelBut"));
  Flatten();
  EXPECT_TRUE(SameVertices(*sphere, before));
  EXPECT_EQ(sphere->undoStack.size(), undoSteps);

  ClickWhenShown(QStringLiteral("OKBut"));
  Flatten();
  EXPECT_TRUE(ConsoleHas("Error during mesh flattening: invalid boundary."));
  EXPECT_TRUE(SameVertices(*sphere, before));
}

// A cap of 300 thousand triangles flattens for seconds; Stop ends it within a second and
// the mesh stays as it was.
TEST_F(MeshFlattenTest, StopEndsALongFlatteningWithinASecond)
{
  TMeshSurface* cap = AddCap(220, 700);
  const std::vector<TMeshVertex> before = cap->vertices;
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TFlattenMeshToZOptForm*>(dialog);
    ASSERT_NE(form, nullptr);
    Choose(form->MatrixSolverRG, 0);
    form->OKBut->click();
  });
  StopThroughMenu("PopupMenuMeshVert", "ActionMeshFlattenRigid");
  EXPECT_TRUE(ConsoleHas("Error during mesh flattening: user cancelled."));
  EXPECT_TRUE(SameVertices(*cap, before));
}

}  // namespace
