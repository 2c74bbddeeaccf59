// The Mesh Holes window through the real main window: "Holes..." on the mesh page shows it
// with the holes of the selected mesh listed by size (the largest unticked), "Fill" and
// "Zip" change the mesh as one undo step each, a zip of other than two outlines or a list
// the mesh no longer fits changes nothing, a fill that would cross the surface leaves its
// hole open, the list's menu ticks and unticks, "Reset List"
// leaves edit mode, and closing the window unchecks its command. A depth image opened as
// a mesh asks for its load options, and Cancel opens nothing.

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "app/panels/mesh_page.h"
#include "framework/widgets/kz_controls.h"
#include "framework/widgets/owner_drawn_menus.h"
#include "framework/widgets/modal_driver.h"
#include "image/formats/viff_image.h"
#include "mesh/model/mesh_settings.h"
#include "mesh/support/mesh_fixtures.h"
#include "mesh_geometry.h"
#include "object_window_fixture.h"
#include "ui/mesh/mesh_decimate_opt_frm.h"
#include "ui/mesh/mesh_holes_form.h"
#include "ui/mesh/mesh_subdivide_opt_frm.h"
#include "ui/mesh/viff_mesh_load_options.h"

namespace {

class MeshHolesTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    ASSERT_NE(OpenSphereMesh(), nullptr);
    mesh_ = AddSheetWithHoles();
  }
  void TearDown() override
  {
    ActiveSelection = 1;
    if (window_) window_->close();
    ObjectWindowTest::TearDown();
  }
  // A 6 x 6 sheet of unit squares in z = 0 without the squares (1, 1), (3, 1) and (3, 3):
  // three holes of 4 vertices and the outer border of 24; extra triangles follow.
  TMeshSurface* AddSheetWithHoles(const TVd3Array& extra = {})
  {
    TVd3Array soup;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        if ((x == 1 && y == 1) || (x == 3 && y == 1) || (x == 3 && y == 3)) continue;
        const vectord3 a{10.0 * x, 10.0 * y, 0}, b{10.0 * x + 10, 10.0 * y, 0},
            c{10.0 * x + 10, 10.0 * y + 10, 0}, d{10.0 * x, 10.0 * y + 10, 0};
        for (const vectord3& p : {a, b, c, a, c, d}) soup.push_back(p);
      }
    soup.insert(soup.end(), extra.begin(), extra.end());
    auto* mesh = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
    EXPECT_TRUE(mesh->CreateFromTriSoup(soup));
    Open().SetSelected(Patient(), mesh);
    Form().UpdateRadAuxPages();
    return mesh;
  }
  // "Holes..." pressed on the mesh page.
  void PressHoles()
  {
    auto* page = Form().findChild<TMeshPage*>("TabMesh");
    ASSERT_NE(page, nullptr);
    auto* button = page->findChild<QToolButton*>("ToolButtonMeshHoles");
    ASSERT_NE(button, nullptr);
    button->click();
    window_ = Form().findChild<TMeshHolesForm*>("MeshHolesForm");
  }
  std::vector<std::string> Items() const
  {
    std::vector<std::string> items;
    for (int r = 0; r < window_->HolesLB->count(); ++r) {
      const QListWidgetItem* item = window_->HolesLB->item(r);
      items.push_back(item->text().toStdString() + (item->checkState() == Qt::Checked ? "+" : "-"));
    }
    return items;
  }
  void Tick(int row, bool on)
  {
    window_->HolesLB->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  void Menu(const char* item)
  {
    QAction* action = window_->PopupMenuSelect->findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }

  TMeshSurface* mesh_ = nullptr;
  TMeshHolesForm* window_ = nullptr;
};

TEST_F(MeshHolesTest, HolesListsTheSelectedMeshsHolesBySizeAndClosingUnchecksIt)
{
  PressHoles();
  ASSERT_NE(window_, nullptr);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(window_->windowTitle(), "Mesh Holes");
  EXPECT_LE((window_->frameGeometry().center() - Form().frameGeometry().center()).manhattanLength(),
            8)
      << "first shown centred on the main window";
  EXPECT_EQ(window_->parentWidget(), Form().window()) << "owned by the main window";
  EXPECT_TRUE(MeshHolesWindowShowing);
  EXPECT_TRUE(Form().Action(ActionNamed("ActionMeshCloseHoles"))->isChecked());
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "24-"})) << "the largest unticked";
  EXPECT_FALSE(mesh_->IsHoleSelected(0)) << "the outer border starts at vertex 0";
  EXPECT_TRUE(dynamic_cast<TMenuStyle*>(window_->PopupMenuSelect->style()))
      << "the list's menu is drawn by the program";

  Menu("SelectAll");
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "24+"}));
  Menu("Invert");
  EXPECT_EQ(Items(), (std::vector<std::string>{"4-", "4-", "4-", "24-"}));
  window_->HolesLB->item(1)->setSelected(true);
  Menu("CheckSelected");
  EXPECT_EQ(Items(), (std::vector<std::string>{"4-", "4+", "4-", "24-"}));
  Tick(3, true);
  EXPECT_TRUE(mesh_->IsHoleSelected(0)) << "a tick is the hole's selection";

  window_->EditModeBut->click();
  EXPECT_TRUE(mesh_->meshHolesEditMode);
  Menu("RefreshList");
  EXPECT_FALSE(mesh_->meshHolesEditMode);
  EXPECT_FALSE(window_->EditModeBut->Down());
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "24-"})) << "detected afresh";

  window_->close();
  EXPECT_FALSE(MeshHolesWindowShowing);
  EXPECT_FALSE(Form().Action(ActionNamed("ActionMeshCloseHoles"))->isChecked());
  window_ = nullptr;
}

TEST_F(MeshHolesTest, FillClosesTheTickedHolesAsOneUndoStep)
{
  PressHoles();
  const TGeometry before(*mesh_);
  const int32_t triangles = mesh_->TriangleCount();
  Tick(1, false);
  ActiveSelection = 3;
  window_->StitchBut->click();  // "Minimize area (slow)"
  EXPECT_EQ(mesh_->TriangleCount(), triangles + 4) << "two square holes, two triangles each";
  EXPECT_EQ(mesh_->SelectionTriCount(3), 4) << "Select new triangles";
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "24-"})) << "the rest listed afresh";
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Fill Holes");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*mesh_) == before);

  window_->StitchSimpleRB->setChecked(true);
  window_->SelectCB->setChecked(false);
  Menu("RefreshList");
  window_->StitchBut->click();
  EXPECT_EQ(mesh_->TriangleCount(), triangles + 6);
  EXPECT_EQ(mesh_->SelectionTriCount(3), 0);
  EXPECT_EQ(Items(), (std::vector<std::string>{"24+"})) << "a single hole stays ticked";
}

// A gear with two holes side by side: the minimum-area fill of either would cross the
// gear, so "Fill" leaves both open and says so; "Simple stitch 2" closes the larger one.
TEST_F(MeshHolesTest, FillLeavesOpenAHoleWhoseFillWouldCrossTheSurface)
{
  files_.openFiles = {MORVANE_TEST_DATA "/mesh/holes/gear_hole_across_crease.ply"};
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  mesh_ = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(mesh_, nullptr);
  Form().UpdateRadAuxPages();
  PressHoles();
  ASSERT_EQ(Items(), (std::vector<std::string>{"97+", "128-"}));
  Tick(1, true);
  const TGeometry before(*mesh_);
  window_->StitchBut->click();  // "Minimize area (slow)"
  EXPECT_TRUE(TGeometry(*mesh_) == before);
  for (const char* size : {"97", "128"})
    EXPECT_TRUE(ConsoleHas(std::string("A hole of ") + size +
                           " vertices was left open: its fill would cross the surface."))
        << size;
  EXPECT_EQ(Items(), (std::vector<std::string>{"97+", "128-"}));

  window_->StitchSimple2RB->setChecked(true);
  Tick(0, false);
  Tick(1, true);
  const int32_t triangles = mesh_->TriangleCount();
  window_->StitchBut->click();
  EXPECT_EQ(mesh_->TriangleCount(), triangles + 126);
  EXPECT_EQ(Items(), (std::vector<std::string>{"97+"})) << "the one hole left, ticked";
}

TEST_F(MeshHolesTest, ZipTakesExactlyTwoOutlinesAndRefusesAStaleList)
{
  PressHoles();
  const TGeometry before(*mesh_);
  QString shown;
  WhenModalShown([&shown](QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) shown += label->text() + "|";
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1) << "Close only";
    buttons[0]->click();
  });
  window_->BridgeBut->click();
  EXPECT_TRUE(shown.contains("Two outlines required for bridging")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("Select two outlines and try again"));
  EXPECT_TRUE(TGeometry(*mesh_) == before);

  // The mesh changed since the list was made: nothing is zipped, the list is made again.
  Tick(2, false);
  mesh_->SurfaceHasChangedSoUpdateDependents({tcHoles});
  window_->BridgeBut->click();
  EXPECT_TRUE(TGeometry(*mesh_) == before);
  EXPECT_TRUE(ConsoleHas("listed again"));

  Tick(2, false);
  const int32_t triangles = mesh_->TriangleCount();
  window_->BridgeBut->click();
  EXPECT_EQ(mesh_->TriangleCount(), triangles + 8) << "a band of 4 + 4 triangles";
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Zip Holes");
  EXPECT_EQ(Items().size(), 2u) << "the band closes both holes";
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*mesh_) == before);
}

// Two tubes of 8 sides, radius 10, one above the other with their facing ends 3 apart and
// vertex above vertex: "Refine" welds the two facing loops at once, so the 8 vertices of
// one go and only the two far ends stay open ("Simple" would add a band and no vertex).
TEST_F(MeshHolesTest, ZipWithRefineWeldsTwoFacingOutlines)
{
  TVd3Array soup;
  const auto ring = [](int k, double z) {
    const double a = 2 * M_PI * (k % 8) / 8;
    return vectord3{10 * std::cos(a), 10 * std::sin(a), z};
  };
  for (const auto& [z0, z1] : {std::pair{0.0, 10.0}, std::pair{13.0, 23.0}})
    for (int k = 0; k < 8; ++k)
      for (const vectord3& p : {ring(k, z0), ring(k + 1, z0), ring(k + 1, z1), ring(k, z0),
                                ring(k + 1, z1), ring(k, z1)})
        soup.push_back(p);
  auto* tubes = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(tubes->CreateFromTriSoup(soup));
  ASSERT_EQ(tubes->vertices.size(), 32u);
  Open().SetSelected(Patient(), tubes);
  Form().UpdateRadAuxPages();
  PressHoles();
  ASSERT_EQ(window_->HolesLB->count(), 4);
  for (int row = 0; row < 4; ++row) {
    const int32_t hole = window_->HolesLB->item(row)->data(Qt::UserRole).toInt();
    const float z = tubes->vertices[size_t(tubes->meshHoles[size_t(hole)][0])].z;
    Tick(row, z == 10 || z == 13);
  }
  const TGeometry before(*tubes);
  window_->RefineFillRB->click();
  window_->BridgeBut->click();
  EXPECT_EQ(tubes->vertices.size(), 24u);
  EXPECT_EQ(tubes->TriangleCount(), 32) << "no triangle added";
  EXPECT_EQ(tubes->GetObjectUndoCaption(), "Zip Holes");
  EXPECT_EQ(Items().size(), 2u) << "the two far ends";
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*tubes) == before);
}

TEST_F(MeshHolesTest, ProjectionMovesTheTickedHolesOntoTheXYPlane)
{
  for (TMeshVertex& v : mesh_->vertices) v.z = 5;
  PressHoles();
  Menu("Deselect");
  Tick(0, true);
  const int32_t hole = window_->HolesLB->item(0)->data(Qt::UserRole).toInt();
  window_->ProzectZBut->click();
  int32_t onPlane = 0;
  for (const TMeshVertex& v : mesh_->vertices) onPlane += v.z == 0;
  EXPECT_EQ(onPlane, 4);
  for (int32_t v : mesh_->meshHoles[size_t(hole)]) EXPECT_EQ(mesh_->vertices[size_t(v)].z, 0);
  EXPECT_EQ(mesh_->GetObjectUndoCaption(), "Project Holes");
}

// The list as the window makes it afresh from the mesh as it is now: sizes in increasing
// order, all ticked but the largest.
std::vector<std::string> FreshItems(const TMeshSurface& mesh)
{
  TMeshSurface copy;
  copy.CopyDataFrom(mesh);
  copy.DetectHoles(0);
  std::vector<int32_t> sizes;
  for (const TMeshHole& hole : copy.meshHolesInfo) sizes.push_back(hole.size);
  std::sort(sizes.begin(), sizes.end());
  std::vector<std::string> items;
  for (size_t i = 0; i < sizes.size(); ++i)
    items.push_back(std::to_string(sizes[i]) +
                    (i + 1 == sizes.size() && sizes.size() > 1 ? "-" : "+"));
  return items;
}

// The 6 x 6 sheet with one triangle (the lower right one) missing from the squares (1, 1),
// (3, 1) and (3, 3): each hole's long side is the diagonal of its square's other triangle,
// so a subdivision of open edges splits it there (and the two outer corner triangles with
// two open sides split both: the border grows from 24 to 28). After every change that
// makes the mesh forget its holes the window lists them afresh (ticks back as a fresh list
// has them, which the "Invert" before each step tells apart), and a fill after the
// subdivision closes the new loops whole.
TEST_F(MeshHolesTest, TheListIsMadeAgainAfterEveryChangeThatForgetsTheHoles)
{
  TVd3Array soup;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const vectord3 a{10.0 * x, 10.0 * y, 0}, b{10.0 * x + 10, 10.0 * y, 0},
          c{10.0 * x + 10, 10.0 * y + 10, 0}, d{10.0 * x, 10.0 * y + 10, 0};
      const bool hole = (x == 1 && y == 1) || (x == 3 && y == 1) || (x == 3 && y == 3);
      if (!hole)
        for (const vectord3& p : {a, b, c}) soup.push_back(p);
      for (const vectord3& p : {a, c, d}) soup.push_back(p);
    }
  auto* sheet = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(sheet->CreateFromTriSoup(soup));
  Open().SetSelected(Patient(), sheet);
  Form().UpdateRadAuxPages();
  mesh_ = sheet;
  PressHoles();
  ASSERT_EQ(Items(), (std::vector<std::string>{"3+", "3+", "3+", "24-"}));
  const auto settle = [] {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };

  Menu("Invert");
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshSubdivideOptFrm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->SubTypeRBUniform->setChecked(true);
    form->SelectionOptRG->findChildren<QRadioButton*>().at(0)->click();
    form->SubdivideBoundaryCB->setChecked(true);
    form->SwapEdgesCB->setChecked(false);
    form->OKBut->click();
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshSubdivideAll");
  settle();
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "28-"}))
      << "subdivision of open edges";

  window_->StitchBut->click();
  settle();
  EXPECT_EQ(OpenHalfEdges(*mesh_), 28) << "only the outer border left open";
  EXPECT_EQ(mesh_->TestManifold(nullptr, {}), 0);
  EXPECT_EQ(Items(), (std::vector<std::string>{"28+"}));

  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  settle();
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "28-"})) << "Undo";

  Menu("Invert");
  mesh_->theMatrix[0] = 2;
  ASSERT_TRUE(Trigger("ActionObjFreezeTransform"));
  settle();
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "28-"})) << "Freeze Transform";

  Menu("Invert");
  WhenModalShown([](QWidget* dialog) {
    auto* form = qobject_cast<TMeshDecimateOptFrm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->MeshDecimateTrackBar->setValue(30);
    form->OKBut->click();
  });
  FromMenu("PopupMenuMeshVert", "ActionMeshDecimate");
  settle();
  EXPECT_FALSE(mesh_->meshHoles.empty());
  EXPECT_EQ(Items(), FreshItems(*mesh_)) << "decimation";

  Menu("Invert");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  settle();
  EXPECT_EQ(Items(), (std::vector<std::string>{"4+", "4+", "4+", "28-"})) << "Undo";
}

// "Repair Mesh" with the window open: the list is made afresh for the repaired surface.
// A square touching the sheet's corner (60, 60) only joins two fans there, and the walk
// along the borders misses the square's; the repair gives it a corner of its own and its
// border becomes a hole apart. A reversed corner triangle of the sheet spoils the walk
// too; the repair only turns it back, with no triangle or vertex gone.
TEST_F(MeshHolesTest, RepairMeshListsTheHolesOfTheRepairedSurface)
{
  const struct {
    const char* fault;
    TVd3Array extra;
    bool reverseFirst;
    std::vector<std::string> repaired;
  } cases[] = {
      {"square on a corner",
       {{60, 60, 0}, {70, 60, 0}, {70, 70, 0}, {60, 60, 0}, {70, 70, 0}, {60, 70, 0}},
       false,
       {"4+", "4+", "4+", "4+", "24-"}},
      {"reversed triangle", {}, true, {"4+", "4+", "4+", "24-"}},
  };
  for (const auto& c : cases) {
    if (window_) window_->close();
    AutoCorrectMeshTopology = false;
    mesh_ = AddSheetWithHoles(c.extra);
    AutoCorrectMeshTopology = true;
    if (c.reverseFirst) mesh_->FlipTriangle(0);
    PressHoles();
    ASSERT_NE(window_, nullptr);
    ASSERT_NE(Items(), c.repaired) << c.fault;
    const int32_t triangles = mesh_->TriangleCount();

    FromMenu("PopupMenuMeshRepair", "ActionMeshManifold");
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(mesh_->TriangleCount(), triangles) << c.fault;
    EXPECT_TRUE(mesh_->IsConsistentlyOriented()) << c.fault;
    EXPECT_EQ(Items(), c.repaired) << c.fault;
  }
}

// A tube of 16 sides and radius 10 from z0 to z0 + 10, open at both ends.
TVd3Array TubeSoup(double z0)
{
  TVd3Array soup;
  const auto at = [z0](int k, int level) {
    const double a = 2 * M_PI * (k % 16) / 16;
    return vectord3{10 * std::cos(a), 10 * std::sin(a), z0 + 10 * level};
  };
  for (int k = 0; k < 16; ++k)
    for (const vectord3& p :
         {at(k, 0), at(k + 1, 0), at(k + 1, 1), at(k, 0), at(k + 1, 1), at(k, 1)})
      soup.push_back(p);
  return soup;
}

// "Zip With..." of the Mesh Operations menu lists every mesh, the selected one disabled;
// the upper tube is joined to the lower along their facing ends as one undo step; a mesh
// without holes joins nothing and says so.
TEST_F(MeshHolesTest, ZipWithJoinsThePartnerAlongFacingHolesAsOneUndoStep)
{
  auto* lower = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(lower->CreateFromTriSoup(TubeSoup(0)));
  auto* upper = static_cast<TMeshSurface*>(Patient()->AddChild(&NewRecord<TMeshSurface>));
  ASSERT_TRUE(upper->CreateFromTriSoup(TubeSoup(13)));
  Open().SetSelected(Patient(), lower);
  auto* operations = Form().findChild<QMenu*>("PopupMeshBool");
  ASSERT_NE(operations, nullptr);
  Q_EMIT operations->aboutToShow();
  auto* zip = Form().findChild<QMenu*>("MenuMeshZip");
  ASSERT_NE(zip, nullptr);
  ASSERT_EQ(zip->actions().size(), Patient()->ChildCount());
  QAction* withUpper = zip->actions().back();
  EXPECT_EQ(withUpper->text().toStdString(), Patient()->Title() + ": " + upper->Title());
  EXPECT_FALSE(zip->actions()[Patient()->ChildCount() - 2]->isEnabled()) << "the selected mesh";
  const TGeometry before(*lower);
  withUpper->trigger();
  EXPECT_EQ(lower->vertices.size(), 48u) << "the facing loops welded";
  EXPECT_EQ(lower->DetectHoles(0), 2);
  EXPECT_EQ(upper->vertices.size(), 32u);
  EXPECT_EQ(lower->GetObjectUndoCaption(), "Mesh Zip");
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  EXPECT_TRUE(TGeometry(*lower) == before);

  const size_t steps = lower->undoStack.size();
  Q_EMIT operations->aboutToShow();
  zip->actions()[0]->trigger();  // the closed sphere
  EXPECT_TRUE(TGeometry(*lower) == before);
  EXPECT_EQ(lower->undoStack.size(), steps);
  EXPECT_TRUE(ConsoleHas("not joined"));
}

// A 3 x 3 depth image of 5000 units, the first of them zero.
std::string DepthImage()
{
  TViffImage image;
  image.DataStorageType = 2;
  image.BitsPerSample = 16;
  std::vector<uint16_t> depths(9, 5000);
  depths[0] = 0;
  MemoryStream raw(std::string(reinterpret_cast<const char*>(depths.data()), depths.size() * 2));
  image.BuildStream(raw, 3, 3);
  return image.theStream.Bytes();
}

TEST_F(MeshHolesTest, ADepthImageAsksForItsLoadOptionsAndCancelOpensNothing)
{
  files_.openFiles = {Write("depth.viff", DepthImage())};
  const int32_t records = Patient()->ChildCount();
  QString title;
  const QCursor* cursorOverOptions = nullptr;
  WhenModalShown([&title, &cursorOverOptions](QWidget* dialog) {
    title = dialog->windowTitle();
    cursorOverOptions = QApplication::overrideCursor();
    // The load's wait cursor gives way to the arrow while the options are asked.
    EXPECT_TRUE(cursorOverOptions && cursorOverOptions->shape() == Qt::ArrowCursor);
    qobject_cast<TVIFFMeshLoadOptions*>(dialog)->CancelBut->click();
  });
  Trigger("ActionMeshOpen");
  EXPECT_EQ(title, "VIFF Load Options");
  EXPECT_NE(cursorOverOptions, nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(Patient()->ChildCount(), records);

  // Zero depths kept and depth in hundreds per millimetre: all 8 triangles, 50 mm deep.
  WhenModalShown([](QWidget* dialog) {
    auto* options = qobject_cast<TVIFFMeshLoadOptions*>(dialog);
    EXPECT_EQ(options->ZEd->text(), "1000");
    EXPECT_TRUE(options->IgnoreZeroZCB->isChecked());
    options->ZEd->setText("100");
    options->IgnoreZeroZCB->setChecked(false);
    options->TriThresholdNoneRB->setChecked(true);
    options->OKBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  auto* depth = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->TriangleCount(), 8);
  EXPECT_FLOAT_EQ(depth->vertices[8].z, 500) << "5000 units at 100 per mm: 50 mm, 500 model units";

  // The choices are shown again; a depth scale that is no number reads as 1000.
  QString shownAgain;
  WhenModalShown([&shownAgain](QWidget* dialog) {
    auto* options = qobject_cast<TVIFFMeshLoadOptions*>(dialog);
    shownAgain = options->ZEd->text();
    options->ZEd->setText("deep");
    options->OKBut->click();
  });
  ASSERT_TRUE(Trigger("ActionMeshOpen"));
  EXPECT_EQ(shownAgain, "100");
  depth = dynamic_cast<TMeshSurface*>(Patient()->SelectedChild);
  ASSERT_NE(depth, nullptr);
  EXPECT_FLOAT_EQ(depth->vertices[8].z, 50);
}

}  // namespace
