// The ambient-occlusion bake as the mesh page's "Ambient Occlusion" menu runs it in the
// real main window. The bake draws in an off-screen target of the view's own context:
// on a torus (axis z, ring radius 10, tube radius 3) the vertices on the hole's side see
// less of the sky than those on the outside, and no result is all dark.

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/panels/mesh_page.h"
#include "view3d_window_fixture.h"

namespace {

class AmbientBakeWindow : public View3DWindow {
protected:
  TMeshSurface& AddTorus()
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_EQ(mesh->LoadFromFile(std::string(MORVANE_TEST_DATA) + "/mesh/torus.off", nullptr, true)
                  .errorCode,
              EC_NoError);
    mesh->CalculateBoundingCoords();
    return PlaceSelected(Form().OpenPatients(), std::move(mesh));
  }
  // Chooses the item of the page's ambient-occlusion menu as a user does: the button
  // drops the menu and the item is clicked.
  void ChooseFromAmbientMenu(const QString& caption)
  {
    auto* page = Form().findChild<TMeshPage*>("TabMesh");
    ASSERT_NE(page, nullptr);
    Form().UpdateRadAuxPages();
    Form().UpdateActionsAndMenus();
    QMenu* menu = page->PopupMenuMeshAmbient;
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
      if (a->text() == caption) item = a;
    ASSERT_NE(item, nullptr) << caption.toStdString();
    ASSERT_TRUE(item->isEnabled());
    // The press runs the menu's own event loop until the menu closes: the item is clicked
    // from within that loop.
    bool shown = false;
    QTimer::singleShot(0, menu, [menu, item, &shown] {
      shown = QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
      if (shown)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      else
        menu->close();
    });
    QTest::mouseClick(page->MeshRenderAmbOccBut, Qt::LeftButton);
    ASSERT_TRUE(shown) << "the menu did not drop";
  }
};

double MeanAo(const TMeshSurface& mesh, double rMin, double rMax)
{
  double sum = 0;
  int n = 0;
  for (const TMeshVertex& v : mesh.vertices)
    if (const double r = std::hypot(v.x, v.y); r >= rMin && r <= rMax) {
      sum += v.ao;
      ++n;
    }
  EXPECT_GT(n, 0);
  return n ? sum / n : 0;
}

TEST_F(AmbientBakeWindow, RecalculateFromTheMenuBakesOcclusionThatVaries)
{
  TMeshSurface& torus = AddTorus();
  Show3DPage();
  for (TMeshVertex& v : torus.vertices) v.ao = 0;
  ChooseFromAmbientMenu(QStringLiteral("Recalculate"));

  EXPECT_FALSE(torus.needsAmbientRecalc) << "the bake was not kept";
  EXPECT_TRUE(torus.ambientOcclusion());
  const auto [low, high] = std::minmax_element(
      torus.vertices.begin(), torus.vertices.end(),
      [](const TMeshVertex& a, const TMeshVertex& b) { return a.ao < b.ao; });
  EXPECT_GT(high->ao, 200) << "the outermost ring sees about the whole hemisphere";
  EXPECT_LT(low->ao + 60, high->ao) << "the result hardly varies";
  // The inner ring (radius 7 of the file's 7..13, whatever units the load applied) faces
  // the other side of the tube across the hole; the outer ring faces open space.
  double rMin = HUGE_VAL, rMax = 0;
  for (const TMeshVertex& v : torus.vertices) {
    rMin = std::min(rMin, double(std::hypot(v.x, v.y)));
    rMax = std::max(rMax, double(std::hypot(v.x, v.y)));
  }
  const double tol = (rMax - rMin) / 60;
  EXPECT_LT(MeanAo(torus, rMin - tol, rMin + tol) + 60, MeanAo(torus, rMax - tol, rMax + tol));
}

}  // namespace
