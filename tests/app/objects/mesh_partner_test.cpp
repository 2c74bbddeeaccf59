// The partner sub-menus of "Mesh Operations" through the real main window: every mesh of
// every open patient is offered, the selected one disabled; "Add...", "Add All Visible"
// and "Intersection With..." change the mesh as one undo step that restores it exactly
// (a cut or a refined band marks the mesh modified);
// the settings dialog stores its values only on Apply; the highlight timer runs while a
// partner sub-menu is open. "Project" of Modify Vertices takes its target from the tree,
// unless the mouse goes to another window first.

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "app/panels/object_tree.h"
#include "app/shell/cancel_long_process_form.h"
#include "framework/widgets/modal_driver.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh_geometry.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_intersect_opt_frm.h"

namespace {

// The partner sub-menus, by object name.
constexpr const char* PartnerMenus[] = {"MenuMeshUnion",     "MenuMeshZip",
                                        "MenuMeshIntersect", "MenuMeshBoolUnion",
                                        "MenuMeshBoolDiff",  "MenuMeshBoolInter"};

// The soup of the box [x0, x0 + size] x [y0, y0 + size] x [y0, y0 + size], wound outwards.
TVd3Array CubeSoupAt(double x0, double size = 10, double y0 = 0)
{
  const auto p = [=](int i) {
    return vectord3{x0 + size * (i & 1), y0 + size * ((i >> 1) & 1), y0 + size * (i >> 2)};
  };
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  TVd3Array soup;
  for (const auto& f : faces)
    for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]}) soup.push_back(p(k));
  return soup;
}

class MeshPartnerTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    sphere_ = OpenSphereMesh();
    ASSERT_NE(sphere_, nullptr);
  }
  void TearDown() override
  {
    IntersectSeamWidth = 30;
    IntersectSelectOnly = IntersectSelectSeams = false;
    ActiveSelection = 1;
    ObjectWindowTest::TearDown();
  }
  TMeshSurface* AddBox(TQXPatient& patient, double x0, double size = 10, double y0 = 0)
  {
    auto* box = static_cast<TMeshSurface*>(patient.AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(box->CreateFromTriSoup(CubeSoupAt(x0, size, y0)));
    return box;
  }
  // The sphere's radius, from its vertices (it is centred on the origin).
  double SphereRadius() const
  {
    double r = 0;
    for (const TMeshVertex& v : sphere_->vertices) r = std::max(r, double(std::abs(v.x)));
    return r;
  }
  // Answers the settings dialog with the seam width and select-only.
  static void AnswerSettings(int seam, bool selectOnly)
  {
    WhenModalShown([=](QWidget* dialog) {
      auto* form = qobject_cast<TMeshIntersectOptFrm*>(dialog);
      ASSERT_NE(form, nullptr);
      form->CutThicknessTB->setValue(seam);
      form->SelectOnlyBut->setChecked(selectOnly);
      form->OKBut->click();
    });
  }
  QMenu& Operations()
  {
    auto* operations = Form().findChild<QMenu*>("PopupMeshBool");
    EXPECT_NE(operations, nullptr);
    return *operations;
  }
  // The partner sub-menu named name as it is when "Mesh Operations" opens.
  QMenu& Partners(const char* name)
  {
    Q_EMIT Operations().aboutToShow();
    auto* menu = Form().findChild<QMenu*>(QLatin1String(name));
    EXPECT_NE(menu, nullptr) << name;
    return *menu;
  }
  // The item of the sub-menu that names mesh.
  QAction* ItemFor(QMenu& menu, const TMeshSurface& mesh)
  {
    for (QAction* item : menu.actions())
      if (item->text().endsWith(QString::fromStdString(": " + mesh.Title()))) return item;
    return nullptr;
  }

  TMeshSurface* sphere_ = nullptr;
};

// Two patients with two meshes each: four items per sub-menu, "patient: mesh", only the
// selected mesh's disabled.
TEST_F(MeshPartnerTest, EverySubMenuListsEveryMeshOfEveryPatient)
{
  TMeshSurface* box = AddBox(*Patient(), 20);
  auto own = std::make_unique<TQXPatient>();
  own->SetName("Other");
  TQXPatient* other = own.get();
  ASSERT_TRUE(Open().PlacePatient(1, own));
  AddBox(*other, 40);
  AddBox(*other, 60);
  Open().SetSelected(Patient(), box);
  for (const char* name : PartnerMenus) {
    QMenu& menu = Partners(name);
    ASSERT_EQ(menu.actions().size(), 4) << name;
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_EQ(menu.actions()[0]->text().toStdString(),
              Patient()->Title() + ": " + sphere_->Title());
    EXPECT_EQ(menu.actions()[2]->text().toStdString(),
              other->Title() + ": " + other->Child(0)->Title());
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(menu.actions()[i]->isEnabled(), i != 1) << name << " item " << i;
  }
}

TEST_F(MeshPartnerTest, AddAndAddAllVisibleAppendAsOneUndoStep)
{
  TMeshSurface* box = AddBox(*Patient(), 20);
  TMeshSurface* hidden = AddBox(*Patient(), 40);
  hidden->SetVisible(false);
  Open().SetSelected(Patient(), sphere_);
  const TGeometry before(*sphere_);
  const size_t n = sphere_->vertices.size();

  ItemFor(Partners("MenuMeshUnion"), *box)->trigger();
  EXPECT_EQ(sphere_->vertices.size(), n + 8);
  EXPECT_EQ(sphere_->GetObjectUndoCaption(), "Mesh Addition");
  EXPECT_EQ(box->vertices.size(), 8u) << "the partner stays as it was";
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*sphere_) == before);

  FromMenu("PopupMeshBool", "ActionMeshUnionAll");
  EXPECT_EQ(sphere_->vertices.size(), n + 8) << "the hidden box is not added";
  EXPECT_EQ(sphere_->GetObjectUndoCaption(), "Mesh Addition");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*sphere_) == before);

  // No other visible mesh: no undo step, no change.
  box->SetVisible(false);
  const size_t steps = sphere_->undoStack.size();
  FromMenu("PopupMeshBool", "ActionMeshUnionAll");
  EXPECT_EQ(sphere_->undoStack.size(), steps);
  EXPECT_TRUE(TGeometry(*sphere_) == before);
}

// The hidden "Settings..." presets the dialog from the settings and stores them on Apply
// only; the track bar shows its position in millimetres.
TEST_F(MeshPartnerTest, SettingsDialogStoresItsValuesOnApplyOnly)
{
  QString label;
  int preset = 0;
  WhenModalShown([&](QWidget* dialog) {
    auto* form = qobject_cast<TMeshIntersectOptFrm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Mesh Intersection and Boolean Settings"));
    preset = form->CutThicknessTB->value();
    form->CutThicknessTB->setValue(25);
    label = form->Label2->text();
    form->SelectOnlyBut->setChecked(true);
    form->OKBut->click();
  });
  Form().Action(ActionNamed("ActionMeshIntersectOptions"))->trigger();
  EXPECT_FALSE(Form().Action(ActionNamed("ActionMeshIntersectOptions"))->isVisible());
  EXPECT_EQ(preset, 30);
  EXPECT_EQ(label, QStringLiteral("Cut Thickness (mm): 2.5"));
  EXPECT_EQ(IntersectSeamWidth, 25);
  EXPECT_TRUE(IntersectSelectOnly);
  EXPECT_FALSE(IntersectSelectSeams);

  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshIntersectOptFrm*>(dialog);
    EXPECT_TRUE(form->SelectOnlyBut->isChecked()) << "preset from the settings";
    form->CutThicknessTB->setValue(80);
    form->SelectSeamsCB->setChecked(true);
    form->CancelBut->click();
  });
  Form().Action(ActionNamed("ActionMeshIntersectOptions"))->trigger();
  EXPECT_EQ(IntersectSeamWidth, 25);
  EXPECT_FALSE(IntersectSelectSeams);
}

// Opening a partner sub-menu starts the highlight timer; pointing at an item highlights
// its mesh for one drawing only; closing the menu stops the timer.
TEST_F(MeshPartnerTest, HighlightTimerRunsWhileAPartnerSubMenuIsOpen)
{
  TMeshSurface* box = AddBox(*Patient(), 20);
  Open().SetSelected(Patient(), sphere_);
  QMenu& operations = Operations();
  auto* timer = operations.findChild<QTimer*>("TimerMenuMesh");
  ASSERT_NE(timer, nullptr);
  EXPECT_FALSE(timer->isActive());
  operations.popup(Form().mapToGlobal(QPoint(10, 10)));
  QMenu& add = *Form().findChild<QMenu*>("MenuMeshUnion");
  add.popup(Form().mapToGlobal(QPoint(200, 10)));
  EXPECT_TRUE(timer->isActive());
  add.setActiveAction(ItemFor(add, *box));
  QTest::qWait(50);
  EXPECT_TRUE(timer->isActive());
  EXPECT_FALSE(box->drawHighlight) << "cleared after its drawing";
  add.hide();
  operations.hide();
  EXPECT_FALSE(timer->isActive());
}

// The sphere crossed by a box whose face stands a little off its middle: the cut parts it
// in two as one undo step; select-only keeps every piece and puts the band into the
// active group; Cancel in the dialog changes nothing.
TEST_F(MeshPartnerTest, IntersectionWithCutsTheSelectedMeshAsOneUndoStep)
{
  const double r = SphereRadius();
  TMeshSurface* box = AddBox(*Patient(), 0.13 * r, 4 * r, -2 * r);
  Open().SetSelected(Patient(), sphere_);
  const TGeometry before(*sphere_);

  // The last token the mesh was marked modified with, or none.
  const auto modifiedAs = [this]() -> std::optional<TRadDirty> {
    if (!sphere_->Dirty || sphere_->DirtyArray.empty()) return std::nullopt;
    return sphere_->DirtyArray.back().token;
  };
  const auto unmarked = [this] {
    sphere_->Dirty = false;
    sphere_->DirtyArray.clear();
  };
  unmarked();
  AnswerSettings(100, false);
  ItemFor(Partners("MenuMeshIntersect"), *box)->trigger();
  EXPECT_EQ(IntersectSeamWidth, 100);
  EXPECT_NE(sphere_->TriangleCount(), int32_t(before.edges.size() / 3));
  EXPECT_GT(sphere_->DetectHoles(0), 1) << "parted along the crossing";
  EXPECT_EQ(sphere_->GetObjectUndoCaption(), "Mesh Intersection");
  EXPECT_EQ(box->TriangleCount(), 12) << "the partner stays as it was";
  EXPECT_EQ(modifiedAs(), d_MeshTrisDeleted) << "the cut is offered for saving";
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*sphere_) == before);

  ActiveSelection = 6;
  unmarked();
  AnswerSettings(5, true);
  ItemFor(Partners("MenuMeshIntersect"), *box)->trigger();
  EXPECT_EQ(sphere_->DetectHoles(0), 0) << "nothing removed";
  EXPECT_GT(sphere_->TriangleCount(), int32_t(before.edges.size() / 3)) << "the band is refined";
  EXPECT_GT(std::count(sphere_->groupingTris.begin(), sphere_->groupingTris.end(), 6), 0);
  EXPECT_EQ(modifiedAs(), d_MeshSubdivided);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*sphere_) == before);
  ActiveSelection = 1;

  // A partner that does not reach the sphere changes nothing and marks nothing.
  TMeshSurface* far = AddBox(*Patient(), 4 * r);
  unmarked();
  AnswerSettings(100, false);
  ItemFor(Partners("MenuMeshIntersect"), *far)->trigger();
  EXPECT_TRUE(TGeometry(*sphere_) == before);
  EXPECT_EQ(modifiedAs(), std::nullopt);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));

  const size_t steps = sphere_->undoStack.size();
  ClickWhenShown(QStringLiteral("CancelBut"));
  ItemFor(Partners("MenuMeshIntersect"), *box)->trigger();
  EXPECT_EQ(sphere_->undoStack.size(), steps);
  EXPECT_TRUE(TGeometry(*sphere_) == before);
}

// Stop on the progress window ends the cut of a sphere of 250 thousand triangles along
// another within a second (the band's refinement rounds ask between their steps) and
// leaves the mesh as it was, keeping no undo step.
TEST_F(MeshPartnerTest, StopEndsAnIntersectionWithinASecond)
{
  auto* a = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  auto* b = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(a->CreateFromTriSoup(SphereSoup(250, {0, 0, 0})));
  ASSERT_TRUE(b->CreateFromTriSoup(SphereSoup(250, {500, 0, 0})));
  Open().SetSelected(Patient(), a);
  const TGeometry before(*a);
  const size_t steps = a->undoStack.size();
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  CancelLongProcessForm->ShowAfterMs = 0;
  {
    StopClicker user;
    AnswerSettings(1, false);
    ItemFor(Partners("MenuMeshIntersect"), *b)->trigger();
    EXPECT_TRUE(user.clicked);
    EXPECT_GE(user.SinceClick(), 0);
    EXPECT_LT(user.SinceClick(), 1000);
  }
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
  EXPECT_EQ(a->undoStack.size(), steps);
  EXPECT_TRUE(TGeometry(*a) == before);
  EXPECT_TRUE(ConsoleHas("Mesh intersection stopped. The mesh is unchanged."));
}

// "Project" asks for a mesh from the object tree, which stays highlighted until the next
// press: a press on the box around the sphere puts every vertex on the box's faces as one
// undo step; a press on the sphere's own row changes nothing.
TEST_F(MeshPartnerTest, ProjectPutsTheVerticesOnThePickedMesh)
{
  const double r = SphereRadius();
  TMeshSurface* box = AddBox(*Patient(), -2 * r, 4 * r, -2 * r);
  Open().SetSelected(Patient(), sphere_);
  Form().UpdateIconArea();
  TObjectTree& tree = *Form().IconListBox;
  const auto rowOf = [&tree](const TRadChild* record) {
    const auto& rows = tree.Rows();
    for (int32_t i = 0; i < int32_t(rows.size()); ++i)
      if (rows[size_t(i)].record == record)
        return QPoint(20, (tree.RowTop(i) + tree.RowTop(i + 1)) / 2);
    return QPoint();
  };
  const TGeometry before(*sphere_);

  FromMenu("PopupMenuMeshVert", "ActionMeshProject");
  EXPECT_TRUE(ConsoleHas("Select a Mesh from the Icon Area to project the mesh vertices on."));
  EXPECT_TRUE(tree.PickHighlight());
  QTest::mousePress(&tree, Qt::LeftButton, Qt::NoModifier, rowOf(box));
  EXPECT_FALSE(tree.PickHighlight());
  for (const TMeshVertex& v : sphere_->vertices)
    EXPECT_NEAR(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 2 * r, 1e-3 * r);
  EXPECT_TRUE(ConsoleHas("Mesh vertices projected. Normals have been recalculated."));
  EXPECT_EQ(sphere_->GetObjectUndoCaption(), "Projection");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*sphere_) == before);

  const size_t steps = sphere_->undoStack.size();
  FromMenu("PopupMenuMeshVert", "ActionMeshProject");
  QTest::mousePress(&tree, Qt::LeftButton, Qt::NoModifier, rowOf(sphere_));
  EXPECT_FALSE(tree.PickHighlight());
  EXPECT_EQ(sphere_->undoStack.size(), steps);
  EXPECT_TRUE(TGeometry(*sphere_) == before);
}

// The mouse going to another window first abandons the pick: the highlight goes and the
// next press on the box's row is an ordinary press that leaves the sphere as it was.
TEST_F(MeshPartnerTest, PickIsAbandonedWhenAnotherWindowTakesTheMouse)
{
  const double r = SphereRadius();
  TMeshSurface* box = AddBox(*Patient(), -2 * r, 4 * r, -2 * r);
  Open().SetSelected(Patient(), sphere_);
  Form().UpdateIconArea();
  TObjectTree& tree = *Form().IconListBox;
  QPoint boxRow;
  for (int32_t i = 0; i < int32_t(tree.Rows().size()); ++i)
    if (tree.Rows()[size_t(i)].record == box)
      boxRow = QPoint(20, (tree.RowTop(i) + tree.RowTop(i + 1)) / 2);
  const TGeometry before(*sphere_);
  const size_t steps = sphere_->undoStack.size();

  const std::pair<const char*, std::function<void()>> others[] = {
      {"a pop-up menu opens",
       [] {
         QMenu menu;
         menu.addAction(QStringLiteral("Item"));
         QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
         menu.exec(QPoint(10, 10));
       }},
      {"another window becomes active", [] {
         QWidget other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         other.close();
       }}};
  for (const auto& [what, takeTheMouse] : others) {
    SCOPED_TRACE(what);
    Form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    FromMenu("PopupMenuMeshVert", "ActionMeshProject");
    ASSERT_TRUE(tree.PickHighlight());
    takeTheMouse();
    EXPECT_FALSE(tree.PickHighlight());
    QTest::mousePress(&tree, Qt::LeftButton, Qt::NoModifier, boxRow);
    QTest::mouseRelease(&tree, Qt::LeftButton, Qt::NoModifier, boxRow);
    EXPECT_EQ(sphere_->undoStack.size(), steps);
    EXPECT_TRUE(TGeometry(*sphere_) == before);
    Open().SetSelected(Patient(), sphere_);
  }
}

}  // namespace
