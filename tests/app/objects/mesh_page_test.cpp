// The "Mesh" property page of the real window: shown for the selected mesh, its switches
// and track bars write into the mesh, filling the page writes nothing back, and the vertex
// selection commands select the mesh's vertices.

#include "app/panels/mesh_page.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "support/menu_entry.h"

namespace {

class MeshPageTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
    page_ = Form().findChild<TMeshPage*>("TabMesh");
    ASSERT_NE(page_, nullptr);
  }
  TMeshSurface* mesh_ = nullptr;
  TMeshPage* page_ = nullptr;
};

TEST_F(MeshPageTest, TheSelectedMeshShowsItsPageAndTheSwitchesChangeIt)
{
  EXPECT_EQ(Form().ToolsPg->currentWidget(), page_);
  EXPECT_EQ(page_->RadMeshSpecularTB->value(), 70) << "filled from the mesh's shininess";
  EXPECT_EQ(mesh_->FShininessFactor, 0.7f) << "filling the page wrote nothing back";

  page_->MeshRenderTransBut->click();
  EXPECT_EQ(mesh_->opacity(), 0.5);
  page_->MeshRenderTransBut->click();
  EXPECT_EQ(mesh_->opacity(), 1.0);
  MenuEntry(*page_->PopupMenuMeshRender, QStringLiteral("Wireframe"))->trigger();
  EXPECT_EQ(mesh_->fillMode(), 2);
  MenuEntry(*page_->PopupMenuMeshShade, QStringLiteral("No Shading"))->trigger();
  EXPECT_EQ(mesh_->shadingMode(), 2);
  page_->MeshRenderNormalsBut->click();
  EXPECT_TRUE(mesh_->showNormals);
  page_->RadMeshSpecularTB->setValue(25);
  EXPECT_FLOAT_EQ(mesh_->FShininessFactor, 0.25f);
}

TEST_F(MeshPageTest, TheVertexSelectionCommandsSelectTheMeshsVertices)
{
  MenuEntry(*page_->PopupMenuMeshVSelect, QStringLiteral("Select All"))->trigger();
  EXPECT_EQ(mesh_->SelectedVerticesCount(), 72);
  MenuEntry(*page_->PopupMenuMeshVSelect, QStringLiteral("Invert Selection"))->trigger();
  EXPECT_EQ(mesh_->SelectedVerticesCount(), 0);
}

// "Vertex Selection" is hidden from the start; pressed, it drops its menu from its own
// top-left corner.
TEST_F(MeshPageTest, TheVertexSelectionButtonIsHiddenAndDropsItsMenuFromItsCorner)
{
  QToolButton* button = page_->RadMeshVertexSelectionBut;
  EXPECT_TRUE(button->isHidden());
  // Well inside the screen, so that the menu is not pushed back onto it.
  Form().move(100, 100);
  button->show();
  ASSERT_TRUE(button->isVisible());
  QTest::mousePress(button, Qt::LeftButton);
  QMenu* menu = page_->PopupMenuMeshVSelect;
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, 0)));
  menu->close();
  QTest::mouseRelease(button, Qt::LeftButton);
  button->hide();
}

// Scripts' switches keep to the modes there are.
TEST(MeshSwitches, ModesOutsideTheirRangeFallBack)
{
  TMeshSurface mesh;
  int redraws = 0;
  const auto redraw = [&redraws] { ++redraws; };
  for (const auto& [given, expected] : {std::pair{0, 1}, {6, 1}, {3, 3}}) {
    MeshFillMode(mesh, given, redraw);
    EXPECT_EQ(mesh.fillMode(), expected) << given;
  }
  MeshShadeMode(mesh, 3, redraw);
  EXPECT_EQ(mesh.shadingMode(), 0);
  mesh.SetVisible(false);
  MeshShadeMode(mesh, 1, redraw);
  EXPECT_EQ(redraws, 4) << "a hidden mesh is not redrawn";
}

}  // namespace
