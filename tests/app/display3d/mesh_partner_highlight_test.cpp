// The partner sub-menus of "Mesh Operations" in the real main window with its 3D view: the
// mesh under the pointer in an open sub-menu is drawn in the highlight colour for as long as
// the pointer rests there; closing the menu draws the scene as it was.

#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "mesh/model/mesh_surface.h"
#include "render/render_foundation.h"
#include "view3d_window_fixture.h"

namespace {

class MeshPartnerHighlight : public View3DWindow {
protected:
  // A box over x0..x0 + 200, y -100..100, z -50..50 in the patient.
  TMeshSurface* AddBox(TQXPatient& patient, double x0)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_TRUE(mesh->CreateFromTriSoup(BoxSoup({x0, -100, -50}, {x0 + 200, 100, 50})));
    mesh->CalculateBoundingCoords();
    TMeshSurface* raw = mesh.get();
    patient.InsertChildLastPos(std::move(mesh));
    return raw;
  }
  // The pointer rests on the item; the menu takes it as active when the move arrives.
  static void PointAt(QMenu& menu, QAction* item)
  {
    QTest::mouseMove(&menu, menu.actionGeometry(item).center());
    ASSERT_TRUE(WaitUntil([&] { return menu.activeAction() == item; }, 5000));
  }
  static bool Highlighted(QRgb c)
  {
    const tagRGBTRIPLE h = MenuHighlightColor;
    return std::abs(qRed(c) - h.rgbtRed) < 40 && std::abs(qGreen(c) - h.rgbtGreen) < 40 &&
           std::abs(qBlue(c) - h.rgbtBlue) < 40;
  }
};

TEST_F(MeshPartnerHighlight, ThePartnerUnderThePointerIsHighlightedInTheView)
{
  auto own = std::make_unique<TQXPatient>();
  TQXPatient& patient = *own;
  TMeshSurface* left = AddBox(patient, -300);
  TMeshSurface* right = AddBox(patient, 100);
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, own));
  Form().OpenPatients().SetSelected(&patient, left);
  Show3DPage();
  const QPoint atLeft = PixelOf(-200, 0), atRight = PixelOf(200, 0);
  const QImage before = Frame();
  const QRgb leftBefore = before.pixel(atLeft), rightBefore = before.pixel(atRight);
  ASSERT_NE(rightBefore, qRgb(255, 255, 255)) << "the box is in view";
  ASSERT_FALSE(Highlighted(rightBefore));

  // "Mesh Operations" on the selected mesh's property page.
  Form().UpdateIconArea();
  auto* button = Form().findChild<QToolButton*>("MeshBoolBut");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return button->isVisible(); }, 5000));
  QTest::mouseClick(button, Qt::LeftButton);
  auto* operations = Form().findChild<QMenu*>("PopupMeshBool");
  ASSERT_NE(operations, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return operations->isVisible(); }, 5000));
  auto* add = Form().findChild<QMenu*>("MenuMeshUnion");
  ASSERT_NE(add, nullptr);
  PointAt(*operations, add->menuAction());
  ASSERT_TRUE(WaitUntil([&] { return add->isVisible(); }, 5000));
  ASSERT_EQ(add->actions().size(), 2);
  EXPECT_FALSE(add->actions()[0]->isEnabled()) << "the selected mesh is no partner";

  PointAt(*add, add->actions()[1]);
  EXPECT_TRUE(WaitUntil([&] { return Highlighted(View().PresentedFrame().pixel(atRight)); }, 5000));
  EXPECT_FALSE(Highlighted(View().PresentedFrame().pixel(atLeft)));
  EXPECT_FALSE(right->drawHighlight) << "only for that drawing";

  // Escape leaves the sub-menu: the scene is drawn as it was, the timer stops.
  QTest::keyClick(add, Qt::Key_Escape);
  ASSERT_TRUE(WaitUntil([&] { return !add->isVisible(); }, 5000));
  EXPECT_TRUE(operations->isVisible());
  EXPECT_TRUE(
      WaitUntil([&] { return View().PresentedFrame().pixel(atRight) == rightBefore; }, 5000));
  EXPECT_EQ(View().PresentedFrame().pixel(atLeft), leftBefore);
  auto* timer = operations->findChild<QTimer*>("TimerMenuMesh");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return !timer->isActive(); }, 5000));
  QTest::keyClick(operations, Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return !operations->isVisible(); }, 5000));
}

}  // namespace
