// Links to records in the real main window with its OpenGL context: a slice attached,
// through its page's menu, to a volume and a mesh of another patient, with its own window
// and the segmentation and histogram windows open on that volume; then that patient is
// closed, or the attached records themselves are, and the slice and the windows are used.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/panels/slice_page.h"
#include "ui/slices/vol_slice_frm.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "view3d_window_fixture.h"
#include "volume/slices/vol_slice.h"

namespace {

class RecordLinksWindow : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    ASSERT_TRUE(OpenGLReady);
    RegisterVolumeSliceRecordType();
  }
  TOpenPatients& Open() { return Form().OpenPatients(); }
  bool Trigger(const char* name)
  {
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(ActionNamed(name));
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  TSlicePage& SlicePage() { return *Form().findChild<TSlicePage*>("TabSlice"); }
  // The ball volume, not ray cast and showing no slice, as the only record of a new
  // patient in slot 0, selected.
  TRawVolume& AddBall()
  {
    auto volume = MakeBallVolume();
    volume->renderVolumeFlag = false;
    volume->sliceVisibility = {false, false, false};
    return PlaceSelected(Open(), std::move(volume));
  }
  TMeshSurface& AddBox(TQXPatient& patient)
  {
    auto mesh = std::make_unique<TMeshSurface>();
    EXPECT_TRUE(mesh->CreateFromTriSoup(BoxSoup({-300, -200, -50}, {300, 200, 50})));
    TMeshSurface* raw = mesh.get();
    patient.InsertChildLastPos(std::move(mesh));
    return *raw;
  }
  // "Create Slice" in the current patient; the new slice is selected.
  TVolSlice& CreateSlice()
  {
    EXPECT_TRUE(Trigger("ActionSliceCreateCur"));
    auto* slice = dynamic_cast<TVolSlice*>(Open().CurrentPatient->SelectedChild);
    EXPECT_NE(slice, nullptr);
    return *slice;
  }
  // The slice page's "Attached Objects" menu as it drops: its record items.
  std::vector<QAction*> AttachItems()
  {
    // A click soon after a button's menu closed is ignored, as the window's guard wants.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form().TimerPopup->isActive(); }, 5000));
    SlicePage().SliceAttachedBut->click();
    auto* menu = Form().findChild<QMenu*>("PopupMenuSliceAttach");
    EXPECT_NE(menu, nullptr);
    std::vector<QAction*> items;
    for (QAction* a : menu->actions())
      if (a->isCheckable()) items.push_back(a);
    menu->hide();
    return items;
  }
  // "Slice Viewer" of the slice page, the picture drawn at zoom 200 (the image fills the
  // top-left quarter).
  TVolSliceFrm& ShowSliceWindow()
  {
    SlicePage().SliceShowWindowBut->click();
    TVolSliceFrm* window = nullptr;
    for (TVolSliceFrm* w : Form().findChildren<TVolSliceFrm*>())
      if (w->isVisible()) window = w;
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(WaitUntil([window] { return window->PanelDisplay->width() > 150; }));
    window->view.zoom = 200;
    return *window;
  }
  bool BallMiddleBright(TVolSliceFrm& window)
  {
    window.RepaintOpenGL();
    return (window.picture.Pixel(64, 64) & 0xFF) > 200;
  }
  // "Segmentation..." on the selected volume.
  TSegmentForm& ShowSegmentation()
  {
    EXPECT_TRUE(Trigger("ActionVolSegmentation"));
    EXPECT_NE(Form().SegmentForm, nullptr);
    EXPECT_TRUE(Form().SegmentForm->isVisible());
    return *Form().SegmentForm;
  }
  static void MarkSaved(TQXPatient& patient)
  {
    patient.Dirty = false;
    for (const auto& child : patient.Children) child->Dirty = child->DirtyLink = false;
  }
};

TEST_F(RecordLinksWindow, ClosingAnotherPatientDetachesItsRecordsFromTheSliceAndTheWindows)
{
  TRawVolume& volume = AddBall();
  TQXPatient* other = Open().CurrentPatient;
  other->SetName("Other");
  AddBox(*other);
  auto own = std::make_unique<TQXPatient>();
  own->SetName("Own");
  TQXPatient* mine = own.get();
  ASSERT_TRUE(Open().PlacePatient(1, own));
  Open().SetSelected(mine, nullptr);
  TVolSlice& slice = CreateSlice();
  ASSERT_TRUE(slice.theAttachedAr().empty());

  // The menu offers the mesh and the volume of the other patient; both are attached.
  const std::vector<QAction*> offered = AttachItems();
  ASSERT_EQ(offered.size(), 2u);
  for (QAction* item : offered) item->trigger();
  ASSERT_EQ(slice.theAttachedAr().size(), 2u);
  EXPECT_EQ(slice.AttachedVolume(), &volume);
  Show3DPage();
  TVolSliceFrm& sliceWindow = ShowSliceWindow();
  EXPECT_TRUE(BallMiddleBright(sliceWindow)) << "the slice samples the other patient's volume";

  Open().SetSelected(other, &volume);
  TSegmentForm& segmentation = ShowSegmentation();
  EXPECT_EQ(segmentation.theVol.get(), &volume);
  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  TTransferFunctDlg& histogram = *Form().TransferFunctDlg;
  ASSERT_TRUE(histogram.isVisible());

  MarkSaved(*other);
  ASSERT_TRUE(Trigger("ActionClose"));
  ASSERT_EQ(Open().NumberOfPatients(), 1);
  ASSERT_EQ(Open().CurrentPatient, mine);
  EXPECT_TRUE(slice.theAttachedAr().empty());
  EXPECT_EQ(slice.AttachedVolume(), nullptr);
  EXPECT_EQ(segmentation.theVol.get(), nullptr);
  EXPECT_FALSE(segmentation.isVisible()) << "no volume with segmentation data is selected";
  EXPECT_TRUE(histogram.isVisible());

  // The slice is used: drawn in the view and its window, its page and menu filled, its
  // commands run; the windows refresh.
  Form().DrawDisplay();
  EXPECT_FALSE(BallMiddleBright(sliceWindow));
  EXPECT_EQ(Open().CurrentPatient->SelectedChild, &slice);
  EXPECT_TRUE(SlicePage().isVisibleTo(Form().ToolsPg));
  EXPECT_TRUE(AttachItems().empty()) << "only the open patients' records are offered";
  Trigger("ActionSliceSelectVoxels");
  histogram.UpdateData();
  segmentation.UpdateContents();
  segmentation.ClearSB->click();
  EXPECT_EQ(Open().NumberOfPatients(), 1);
}

// Closing the attached records themselves: each leaves the slice, the segmentation window
// lets go of its volume, and it follows the next volume selected.
TEST_F(RecordLinksWindow, ClosingAnAttachedRecordDetachesItAndTheSegmentationWindowFollows)
{
  TRawVolume& volume = AddBall();
  TQXPatient* patient = Open().CurrentPatient;
  TMeshSurface& mesh = AddBox(*patient);
  auto second = MakeBallVolume();
  ASSERT_TRUE(second->AddLabels());
  TRawVolume* other = second.get();
  patient->InsertChildLastPos(std::move(second));
  Open().SetSelected(patient, &volume);
  TVolSlice& slice = CreateSlice();
  slice.AddAttached(&mesh);
  ASSERT_EQ(slice.theAttachedAr(), (std::vector<TRadChild*>{&volume, &mesh}));
  Show3DPage();
  TVolSliceFrm& sliceWindow = ShowSliceWindow();

  Open().SetSelected(patient, &volume);
  TSegmentForm& segmentation = ShowSegmentation();
  Open().SetSelected(patient, other);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(segmentation.theVol.get(), other) << "the window follows the selected volume";
  EXPECT_TRUE(segmentation.isVisible());
  Open().SetSelected(patient, &volume);
  Form().UpdateActionsAndMenus();
  EXPECT_EQ(segmentation.theVol.get(), &volume);

  MarkSaved(*patient);
  ASSERT_TRUE(Trigger("ActionObjectClose"));
  EXPECT_EQ(slice.theAttachedAr(), (std::vector<TRadChild*>{&mesh}));
  EXPECT_EQ(segmentation.theVol.get(), nullptr);
  EXPECT_FALSE(segmentation.isVisible());
  Form().DrawDisplay();
  EXPECT_FALSE(BallMiddleBright(sliceWindow));

  Open().SetSelected(patient, &mesh);
  ASSERT_TRUE(Trigger("ActionObjectClose"));
  EXPECT_TRUE(slice.theAttachedAr().empty());
  Form().DrawDisplay();

  Open().SetSelected(patient, other);
  ShowSegmentation();
  EXPECT_EQ(segmentation.theVol.get(), other);
  segmentation.InvertSB->click();
  EXPECT_GT(other->CountLabels(), 0) << "the window acts on the volume it follows";
}

}  // namespace
