// The commands on the selected record through the real window: "Duplicate" into the
// record's own patient under a name of its own, "Object to Origin", "Freeze Transform"
// with "Object Undo", and "Resize..." to the size of the reference mesh.

#include "app/objects/object_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>
#include <new>

#include <gtest/gtest.h>

#include "app/commands/tracing/object_placement.h"
#include "app/panels/create_page.h"
#include "document/traced/dig_point.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/model/mesh_surface.h"
#include "object_window_fixture.h"
#include "softbody/soft_body.h"
#include "support/allocation_failures.h"

namespace {

class ObjectCommandsTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    mesh_ = OpenSphereMesh();
    ASSERT_NE(mesh_, nullptr);
  }
  TMeshSurface* mesh_ = nullptr;
};

TEST_F(ObjectCommandsTest, DuplicateNamesTheCopyAfterTheCopiesThereAre)
{
  for (const char* taken : {" - Copy", " - Copy (1)"}) {
    TRadChild* other = ObjectDuplicate(Open(), mesh_, false);
    ASSERT_NE(other, nullptr);
    other->name = mesh_->name + taken;
  }
  ASSERT_TRUE(Trigger("ActionObjectDuplicate"));
  auto* copy = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, mesh_);
  EXPECT_EQ(copy->name, mesh_->name + " - Copy (2)");
  EXPECT_EQ(copy->vertices.size(), mesh_->vertices.size());
  EXPECT_EQ(copy->TriangleCount(), mesh_->TriangleCount());
  EXPECT_TRUE(copy->fileName.empty()) << "the copy is saved to a file of its own";
  EXPECT_TRUE(copy->Dirty);
  EXPECT_EQ(Form().Action(ActionId::ActionObjectDuplicate)->shortcut(),
            QKeySequence(Qt::CTRL | Qt::Key_D));
}

// The copy goes where its original lives, even when another patient is current.
TEST_F(ObjectCommandsTest, DuplicateCopiesIntoTheRecordsOwnPatient)
{
  TQXPatient* owner = Patient();
  auto other = std::make_unique<TQXPatient>();
  TQXPatient* current = other.get();
  Open().PlacePatient(1, other);
  Open().SetSelected(current, nullptr);
  ASSERT_EQ(Patient(), current);
  TRadChild* copy = ObjectDuplicate(Open(), mesh_, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(owner->ContainsChild(copy));
  EXPECT_EQ(copy->parent, owner);
  EXPECT_EQ(current->ChildCount(), 0);
}

TEST_F(ObjectCommandsTest, ToOriginThenFreezeAndUndoEachOneStep)
{
  TranslateObject(Open(), mesh_, 100, 50, -20);
  ASSERT_TRUE(Trigger("ActionObjCenterToOrigin"));
  const TVector4f centre = mesh_->ObjectClipCenter(true);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], 0, 1e-3) << i;

  TranslateObject(Open(), mesh_, 100, 0, 0);
  const float x0 = mesh_->vertices[0].x;
  ASSERT_TRUE(Trigger("ActionObjFreezeTransform"));
  EXPECT_NEAR(mesh_->vertices[0].x, x0 + 100, 1e-3) << "the matrix went into the coordinates";
  EXPECT_EQ(mesh_->theMatrix[12], 0);
  EXPECT_TRUE(mesh_->DirtyLink);

  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_NEAR(mesh_->vertices[0].x, x0, 1e-3);
}

// When memory for the undo step runs out, the command asks whether to go on without undo
// and changes the mesh only on Yes. The command's own step is run, with its question
// answered, because memory can be made to run out at the undo step only there.
TEST_F(ObjectCommandsTest, FreezeTransformWithoutMemoryForUndoGoesOnOnlyOnYes)
{
  TranslateObject(Open(), mesh_, 100, 0, 0);
  const float x0 = mesh_->vertices[0].x;
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    int asked = 0;
    bool frozen = false;
    // The n-th allocation fails: the first runs fail before the undo step or inside it.
    for (int n = 0; n < 200 && asked == 0; ++n) {
      FailingAllocation failing(n);
      try {
        frozen = FreezeMeshTransform(mesh_, [&asked, yes] { return ++asked, yes; });
      } catch (const std::bad_alloc&) {}
      ASSERT_TRUE(failing.Fired()) << "no allocation of the undo step failed";
    }
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(frozen, yes);
    EXPECT_EQ(mesh_->vertices[0].x, yes ? x0 + 100 : x0);
    EXPECT_EQ(mesh_->theMatrix[12], yes ? 0 : 100);
    EXPECT_TRUE(mesh_->undoStack.empty()) << "no undo step was kept";
  }
}

// A reference of eight times the volume: "Object Resize" by reference volume doubles the
// record, by reference area too (four times the area).
TEST_F(ObjectCommandsTest, ResizeToTheReferenceMeshsSize)
{
  TRadChild* reference = ObjectDuplicate(Open(), mesh_, false);
  ASSERT_NE(reference, nullptr);
  ScaleAnyChild(Open(), reference, 2, 2, 2);
  Open().ObjectSetRef(reference, true);
  ASSERT_EQ(Open().ReferenceObject, reference);
  EXPECT_NEAR(ReferenceSizeFactor(*mesh_, reference, 1), 2, 1e-6);
  EXPECT_NEAR(ReferenceSizeFactor(*mesh_, reference, 2), 2, 1e-6);
  EXPECT_EQ(ReferenceSizeFactor(*mesh_, nullptr, 1), 0);

  Open().SetSelected(Patient(), mesh_);
  WhenModalShown([](QWidget* dialog) {
    dialog->findChild<QRadioButton*>("SetToRefVolumeSizeRB")->setChecked(true);
    dialog->findChild<QAbstractButton*>("OKBut")->click();
  });
  ASSERT_TRUE(Trigger("ActionObjectResize"));
  EXPECT_NEAR(mesh_->MeshVolume(), static_cast<TMeshSurface*>(reference)->MeshVolume(), 1e-3);
}

}  // namespace

namespace {

// The extent of the mesh's vertices along the world axes.
std::array<double, 3> WorldExtent(const TMeshSurface& mesh)
{
  std::array<double, 3> low{1e30, 1e30, 1e30}, high{-1e30, -1e30, -1e30};
  for (const TMeshVertex& v : mesh.vertices) {
    const vectord3 w = MatrixTransformPoint3D({v.x, v.y, v.z}, mesh.theMatrix);
    for (size_t i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], w[i]);
      high[i] = std::max(high[i], w[i]);
    }
  }
  return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

// An ellipsoid of semi-axes 3, 2 and 1 sphere radii along x, y, z, turned and moved away:
// aligning it to the axes brings back its extents along x, y and z (the sphere's 9.659 mm
// of OpenSCAD's facets times 3, 2, 1, in tenths of a millimetre), largest along x.
TEST_F(ObjectCommandsTest, AlignToAxesPutsTheLongestAxisAlongXAndToReferenceFollowsIt)
{
  ScaleAnyChild(Open(), mesh_, 3, 2, 1);
  ASSERT_TRUE(Trigger("ActionObjFreezeTransform"));
  RotateObject(Open(), mesh_, 0.3, 0.5, 0.7);
  TranslateObject(Open(), mesh_, 100, -40, 25);
  const double r = 96.5926;
  ASSERT_GT(std::abs(WorldExtent(*mesh_)[0] - 6 * r), 10) << "turned away from the axes";
  ASSERT_TRUE(Trigger("ActionObjAlignToAxes"));
  const std::array<double, 3> extent = WorldExtent(*mesh_);
  EXPECT_NEAR(extent[0], 6 * r, 0.05);
  EXPECT_NEAR(extent[1], 4 * r, 0.05);
  EXPECT_NEAR(extent[2], 2 * r, 0.05);
  const vectord3 centre = MatrixTransformPoint3D(mesh_->CG, mesh_->theMatrix);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], 0, 1e-6) << i;

  auto* copy = static_cast<TMeshSurface*>(ObjectDuplicate(Open(), mesh_, false));
  RotateObject(Open(), copy, 1.1, -0.4, 0.2);
  TranslateObject(Open(), copy, -60, 10, 5);
  RotateObject(Open(), mesh_, 0, 0, 0.6);
  TranslateObject(Open(), mesh_, 30, 30, 30);
  Open().ObjectSetRef(mesh_, true);
  Open().SetSelected(Patient(), copy);
  ASSERT_GT(std::abs(WorldExtent(*copy)[0] - WorldExtent(*mesh_)[0]), 10) << "turned otherwise";
  ASSERT_TRUE(Trigger("ActionObjAlignToRef"));
  const vectord3 a = MatrixTransformPoint3D(copy->CG, copy->theMatrix);
  const vectord3 b = MatrixTransformPoint3D(mesh_->CG, mesh_->theMatrix);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-6) << i;
  const std::array<double, 3> mine = WorldExtent(*copy), theirs = WorldExtent(*mesh_);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(mine[i], theirs[i], 0.05) << i;
}

}  // namespace

namespace {

using CreateShapeTest = ObjectWindowTest;

// The Create page's "Soft Body..." button shows its sheet alone (the mesh sheet's button
// goes up), and the sheet's button creates an empty soft body in the current patient.
TEST_F(CreateShapeTest, TheSoftBodySheetCreatesAnEmptySoftBody)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  Form().UpdateActionsAndMenus();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  page.RadAuxCreateSoftBdBut->click();
  EXPECT_FALSE(page.RadAuxCreateMeshBut->isChecked());
  EXPECT_TRUE(page.CreateChildPgCtrl->isVisibleTo(&page));
  EXPECT_EQ(page.CreateChildPgCtrl->currentWidget(), page.CreateSoftBdTS);
  const QColor offered = page.MeshCreateColor();
  page.CreateSoftBdBut->click();
  ASSERT_EQ(p->ChildCount(), 1);
  auto* body = dynamic_cast<TSoftBody*>(p->SelectedChild);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->vertices.empty());
  EXPECT_NE(page.MeshCreateColor(), offered) << "the next colour is offered";
  page.RadAuxCreateSoftBdBut->click();
  EXPECT_FALSE(page.CreateChildPgCtrl->isVisibleTo(&page));
}

// "Create Shape" from the Create page: each primitive a closed, outward-facing mesh of the
// current patient with the page's name and colour (volume positive and near the solid's:
// a 20 mm cube 8000 mm³, spheres of 10 mm radius below 4188.79 mm³ and nearer with more
// triangles, a torus of radii 10 and 4 mm below 2π²·10·4² = 3158.3 mm³); the colour moves on.
TEST_F(CreateShapeTest, EachShapeIsAClosedMeshWithThePagesNameAndColour)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  Form().UpdateActionsAndMenus();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  EXPECT_TRUE(page.CreateChildPgCtrl->isVisibleTo(&page));
  page.MeshCreateNameEd->setText(QStringLiteral("Shape"));
  auto* menu = Form().findChild<QMenu*>("PopupMenuCreateShapes");
  ASSERT_NE(menu, nullptr);

  struct Case {
    const char* action;
    int32_t triangles;
    double lowVolume, highVolume;
  };
  const Case cases[] = {{"ActionShapeCube", 12, 7999.9, 8000.1},
                        {"ActionShapeSphereLow", 80, 3500, 4188.79},
                        {"ActionShapeSphere", 320, 4000, 4188.79},
                        {"ActionShapeSphereHigh", 1280, 4140, 4188.79},
                        {"ActionShapeTorus", 1920, 2300, 2418.05}};
  double lastSphere = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const QColor offered = page.MeshCreateColor();
    ASSERT_TRUE(menu->actions().contains(Form().Action(ActionNamed(c.action))));
    ASSERT_TRUE(Trigger(c.action));
    auto* mesh = dynamic_cast<TMeshSurface*>(p->SelectedChild);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "Shape");
    EXPECT_EQ(mesh->color().rgbtRed, offered.red());
    EXPECT_EQ(mesh->color().rgbtBlue, offered.blue());
    EXPECT_NE(page.MeshCreateColor(), offered) << "the next colour is offered";
    EXPECT_EQ(mesh->TriangleCount(), c.triangles);
    EXPECT_EQ(mesh->CountOpenEdges(), 0);
    const double volume = mesh->MeshVolume();
    EXPECT_GT(volume, c.lowVolume);
    EXPECT_LT(volume, c.highVolume);
    if (std::string(c.action).find("Sphere") != std::string::npos) {
      EXPECT_GT(volume, lastSphere);
      lastSphere = volume;
    }
  }
  EXPECT_EQ(p->ChildCount(), 5);
}

// Each colour panel of the Create page chooses its own kind's colour; a completely
// transparent choice is taken but warned of at the panel; the next creation offers the
// next colour at both panels.
TEST_F(CreateShapeTest, EachColourPanelChoosesItsOwnColourAndWarnsOfTransparency)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  Form().UpdateActionsAndMenus();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  const QColor offered = page.CloudCreateColor();
  if (BalloonTip) BalloonTip->Close();
  AnswerModals([&page] { page.MeshCreateColorPanel->click(); },
               [](QWidget* w) {
                 if (auto* d = qobject_cast<QColorDialog*>(w)) {
                   d->setCurrentColor(QColor(10, 20, 30, 0));
                   QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
                 }
               });
  EXPECT_EQ(page.MeshCreateColor().rgb(), QColor(10, 20, 30).rgb());
  EXPECT_EQ(page.CloudCreateColor(), offered) << "the point-cloud panel keeps its colour";
  ASSERT_NE(BalloonTip, nullptr);
  EXPECT_TRUE(BalloonTip->hWndTip);
  EXPECT_EQ(BalloonTip->ti.text, QStringLiteral("Colour is completely transparent and may not show."));
  BalloonTip->Close();

  ASSERT_TRUE(Trigger("ActionShapeCube"));
  auto* mesh = dynamic_cast<TMeshSurface*>(p->SelectedChild);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->color().rgbtRed, 10);
  EXPECT_EQ(mesh->color().rgbtGreen, 20);
  EXPECT_EQ(mesh->color().rgbtBlue, 30);
  EXPECT_EQ(page.MeshCreateColor(), page.CloudCreateColor()) << "both panels offer the next colour";
  EXPECT_NE(page.MeshCreateColor().rgb(), QColor(10, 20, 30).rgb());
}

// Seven shapes in a row from the first colour: each takes the colour offered, and the
// panels then offer colours 1, 2, 3, 4, 5, 0, 1 of the six. "Create Shape" clicked again
// right after its menu closed does not open it again.
TEST_F(CreateShapeTest, TheOfferedColourCyclesThroughTheSixAndTheShapeMenuIsGuarded)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  Form().UpdateActionsAndMenus();
  TCreatePage& page = *Form().findChild<TCreatePage*>("TabCreate");
  page.RadAuxCreateMeshBut->click();
  const int32_t savedIndex = DefaultObjectColorIndex;
  const auto colourAt = [](size_t i) {
    const tagRGBTRIPLE c = DefaultObjectColors[i];
    return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
  };
  DefaultObjectColorIndex = 0;
  page.SetCreateColor(colourAt(0));
  const size_t offeredAfter[] = {1, 2, 3, 4, 5, 0, 1};
  size_t taken = 0;
  for (const size_t next : offeredAfter) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(Trigger("ActionShapeCube"));
    auto* mesh = dynamic_cast<TMeshSurface*>(p->SelectedChild);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(QColor(mesh->color().rgbtRed, mesh->color().rgbtGreen, mesh->color().rgbtBlue),
              colourAt(taken));
    EXPECT_EQ(page.MeshCreateColor(), colourAt(next));
    EXPECT_EQ(page.CloudCreateColor(), colourAt(next));
    taken = next;
  }
  DefaultObjectColorIndex = savedIndex;

  auto* menu = Form().findChild<QMenu*>("PopupMenuCreateShapes");
  ASSERT_NE(menu, nullptr);
  Form().TimerPopup->stop();
  page.CreateMeshShapesBut->click();
  ASSERT_TRUE(menu->isVisible());
  menu->hide();  // as the click on the button closes it
  page.CreateMeshShapesBut->click();
  EXPECT_FALSE(menu->isVisible()) << "reopened within 500 ms";
  Form().TimerPopup->stop();
  page.CreateMeshShapesBut->click();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
}

}  // namespace

namespace {

// A dataset's copy keeps its name and template and says in its comments that it is one.
TEST_F(ObjectCommandsTest, DuplicateCopiesADatasetWithItsComments)
{
  TXRayType type;
  type.name = "Lateral";
  type.AddElement("S", xrDigPoint);
  type.AddElement("N", xrDigPoint);
  type.RebuildWorkingCopies();
  auto* dataset = static_cast<TXRay*>(Patient()->AddChild(&NewRecord<TXRay>));
  dataset->xRType = &type;
  dataset->InitializeType();
  dataset->Points[0]->SetXYZ(10, 20, 0);
  dataset->Points[1]->SetXYZ(30, 50, 0);
  dataset->Initialize();
  dataset->name = "Before";
  dataset->Comments = "First visit";
  Open().SetSelected(Patient(), dataset);
  ASSERT_TRUE(Trigger("ActionObjectDuplicate"));
  auto* copy = dynamic_cast<TXRay*>(Patient()->SelectedChild);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, dataset);
  EXPECT_EQ(copy->name, "Before");
  EXPECT_EQ(copy->xRType, &type);
  EXPECT_EQ(copy->Comments, "First visit - Copy");
  EXPECT_TRUE(copy->Dirty);
  // The copy's bounds, by which its box is drawn and the view fitted, hold its points.
  EXPECT_EQ(copy->boundingCoords, (TClipAr{{{10, 20, 0}, {30, 50, 0}}}));
  Patient()->DeleteChildbyRef(copy);
  Patient()->DeleteChildbyRef(dataset);
}

}  // namespace
