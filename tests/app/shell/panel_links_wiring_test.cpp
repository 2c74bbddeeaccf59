// The side panel's pages and the flicker control call the window's own answers: every
// page button drops the window's menu it names, and the check marks of "Flicker" and
// "Checkerboard" are those of the window's actions.

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/display2d/image_layer.h"
#include "app/display2d/tools/flicker_control.h"
#include "app/panels/create_page.h"
#include "app/panels/image_page.h"
#include "app/panels/mesh_page.h"
#include "app/panels/property_pages.h"
#include "app/panels/slice_page.h"
#include "app/panels/volume_page.h"
#include "app/shell/main_form_page_links.h"
#include "app/shell/main_form_properties.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"

namespace {

// Both tests drive the real widgets of a window that the fixture has already shown, then read the
// result back from that window or from the globals FlickerOn and CheckerOn. The first clicks page
// buttons and looks for the menu each one opens. The second selects an image, triggers two
// actions, and compares each check mark with its global. Objects the tests don't hold directly are
// looked up by object name, so renaming a menu or the rate window breaks the lookup.
TEST_F(MainWindowTest, ThePropertyPagesLinksAreTheWindowsOwnAndEachButtonDropsItsMenu)
{
  const TPropertyPages& pages = Form().Properties().Pages();
  // Casting the address gives null on a wrong type, where casting the reference would throw.
  ASSERT_NE(dynamic_cast<const TMainFormPageLinks*>(&pages.Links()), nullptr);

  const struct {
    QAbstractButton* button;
    const char* menu;
  } cases[] = {
      {pages.TabCreate->CreateMeshShapesBut, "PopupMenuCreateShapes"},
      {pages.TabImage->ImageAuxRot, "PopupMenuImageRot"},
      {pages.TabImage->RadImSelectBut, "PopupMenuImageSelect"},
      {pages.TabImage->RadImBrushSizeBut, "PopupMenuImBrushSize"},
      {pages.TabMesh->MeshIsolinesBut, "PopupMenuMeshIsolines"},
      {pages.TabMesh->MeshCropClippedBut, "PopupMenuMeshCrop"},
      {pages.TabMesh->MeshManifoldBut, "PopupMenuMeshRepair"},
      {pages.TabMesh->MeshNormalsBut, "PopupMenuMeshNormals"},
      {pages.TabMesh->RadMeshVertBut, "PopupMenuMeshVert"},
      {pages.TabSlice->SliceAttachedBut, "PopupMenuSliceAttach"},
      {pages.TabSlice->SliceSectionMenuBut, "PopupMenuSliceSections"},
      {pages.TabVolume->VolumeFilterBut, "PopupMenuVolFilter"},
      {pages.TabVolume->ToolButVolRenderMode, "PopupMenuVolMode"},
      {pages.TabVolume->ToolButVolRenderEngine, "PopupMenuVolEngine"},
      {pages.TabVolume->ToolButVolRenderSel, "PopupMenuVolObj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    auto* menu = Form().findChild<QMenu*>(QString::fromLatin1(c.menu));
    ASSERT_NE(menu, nullptr) << "the window has no such menu";
    Form().TimerPopup->stop();  // the guard against reopening from the last case
    // click() runs the connected handlers before it returns, so the menu has to be still open at
    // that point for the next check to hold.
    c.button->click();
    EXPECT_TRUE(menu->isVisible());
    // Hidden so that the next case starts without this menu open.
    menu->hide();
  }
}

// Closing the rate window stops flicker and clears the action's check mark.
TEST_F(MainWindowTest, FlickerAndCheckerboardShowTheirStateOnTheWindowsActions)
{
  auto patient = std::make_unique<TQXPatient>();
  // The raw pointer is taken first because PlacePatient is handed the unique_ptr itself, which may
  // be empty afterwards.
  TQXPatient* p = patient.get();
  ASSERT_TRUE(Form().OpenPatients().PlacePatient(0, patient));
  p->InsertChildToChildren(std::make_unique<TRawImage>(), 0);
  // Child 0 is the image just inserted at index 0.
  Form().OpenPatients().SetSelected(p, p->Child(0));

  QAction* flicker = Form().Action(ActionId::ActionFlickerToggle);
  flicker->trigger();
  EXPECT_TRUE(flicker->isChecked());
  ASSERT_TRUE(FlickerOn);
  auto* rate = Form().findChild<TFlickerRateFrm*>(QStringLiteral("FlickerRateFrm"));
  ASSERT_NE(rate, nullptr);
  ASSERT_TRUE(rate->isVisible());
  // Equal size and a position of (0, 0) together mean the slider fills the window with no margin.
  EXPECT_EQ(rate->size(), rate->TrackBar1->size());
  EXPECT_EQ(rate->TrackBar1->pos(), QPoint(0, 0));
  rate->close();
  // qWaitFor keeps processing events until FlickerOn clears, for up to 5000 ms, so the stop need
  // not happen inside close().
  EXPECT_TRUE(QTest::qWaitFor([] { return !FlickerOn; }, 5000));
  EXPECT_FALSE(flicker->isChecked());

  QAction* checker = Form().Action(ActionId::ActionCheckerToggle);
  checker->trigger();
  EXPECT_TRUE(checker->isChecked());
  EXPECT_TRUE(CheckerOn);
  // The second trigger takes both the mark and CheckerOn back to off.
  checker->trigger();
  EXPECT_FALSE(checker->isChecked());
  EXPECT_FALSE(CheckerOn);
}

}  // namespace
