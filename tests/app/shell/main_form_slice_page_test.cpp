// The "Slice" page in the real main window: the attach menu under its button, the path
// switch, the viewer window's button and "Select Voxels".

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "main_window_fixture.h"
#include "mesh/model/mesh_surface.h"
#include "ui/slices/vol_slice_frm.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"
#include "volume/volume_samples.h"

namespace {

// Shared setup for the slice page tests. Patients own the records added to them, so the references
// the helpers return are borrowed and end with the patient or record.
class MainFormSlicePage : public MainWindowTest {
protected:
  // The raw pointer is taken before PlacePatient gets the unique_ptr, so the returned reference
  // does not depend on what that call leaves in it.
  TQXPatient& AddPatient(int slot, const std::string& id)
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    p->SetID(id);
    Form().OpenPatients().PlacePatient(slot, patient);
    return *p;
  }
  // Moves the record into the patient's child list and returns a reference of its concrete type,
  // so a test can go on changing it. The pointer is read first because the unique_ptr is empty
  // after the move.
  template <class T>
  T& Add(TQXPatient& patient, std::unique_ptr<T> record, const std::string& file)
  {
    T* raw = record.get();
    raw->fileName = file;
    patient.InsertChildLastPos(std::move(record));
    return *raw;
  }
  // Selecting alone is not enough here: the second call brings pages, actions and menus in line
  // with the new selection, so it has to come last.
  void Select(TQXPatient& patient, TRadChild& record)
  {
    Form().OpenPatients().SetSelected(&patient, &record);
    Form().UpdateActionsAndMenus();
  }
  QMenu& AttachMenu() { return *Form().findChild<QMenu*>(QStringLiteral("PopupMenuSliceAttach")); }
  // Gives null for an unknown name, and the callers click the result unchecked.
  QToolButton* Button(const char* name)
  {
    return Form().findChild<QToolButton*>(QLatin1String(name));
  }
  // The texts of the open attach menu (sections too), "[x] " before a checked item.
  std::vector<std::string> MenuTexts()
  {
    std::vector<std::string> texts;
    // The section heading is an action too, so it takes index 0 and the meshes start at 1.
    for (QAction* a : AttachMenu().actions())
      texts.push_back((a->isChecked() ? "[x] " : "") + a->text().toStdString());
    return texts;
  }
};

TEST_F(MainFormSlicePage, TheAttachMenuListsEveryOpenMeshAndTogglesItsAttachment)
{
  TQXPatient& first = AddPatient(0, "P1");
  TQXPatient& second = AddPatient(1, "P2");
  TMeshSurface& skull = Add(first, std::make_unique<TMeshSurface>(), "skull.ply");
  TVolSlice& slice = Add(first, std::make_unique<TVolSlice>(), "");
  TMeshSurface& jaw = Add(second, std::make_unique<TMeshSurface>(), "jaw.ply");
  // The mesh belongs to the other patient, so the test covers an attachment across patients.
  slice.AddAttached(&jaw);
  Select(first, slice);
  ASSERT_EQ(Form().ToolsPg->currentWidget()->objectName().toStdString(), "TabSlice");

  QToolButton* button = Button("SliceAttachedBut");
  button->click();
  ASSERT_TRUE(AttachMenu().isVisible());
  const std::vector<std::string> want{"Attached Meshes", first.Title() + ": " + skull.Title(),
                                      "[x] " + second.Title() + ": " + jaw.Title()};
  EXPECT_EQ(MenuTexts(), want);
  // Index 2 is the jaw, after the heading and the skull. It is attached, so triggering it detaches
  // it. Triggering an action from code leaves the popup open, hence the explicit close.
  AttachMenu().actions().at(2)->trigger();
  AttachMenu().close();
  EXPECT_FALSE(slice.IsAttached(&jaw));

  // A click within 500 ms of the menu closing opens nothing.
  button->click();
  EXPECT_FALSE(AttachMenu().isVisible());
  // 600 ms outlasts the 500 ms in which a click is ignored.
  QTest::qWait(600);
  button->click();
  ASSERT_TRUE(AttachMenu().isVisible());
  EXPECT_EQ(MenuTexts()[2], second.Title() + ": " + jaw.Title());
  AttachMenu().actions().at(1)->trigger();
  AttachMenu().close();
  EXPECT_TRUE(slice.IsAttached(&skull));
}

TEST_F(MainFormSlicePage, WithNoMeshOrVolumeTheAttachMenuSaysNothingIsAttached)
{
  TQXPatient& patient = AddPatient(0, "P1");
  TVolSlice& slice = Add(patient, std::make_unique<TVolSlice>(), "");
  Select(patient, slice);
  Button("SliceAttachedBut")->click();
  EXPECT_EQ(MenuTexts(), std::vector<std::string>{"Nothing Attached"});
  AttachMenu().close();
}

TEST_F(MainFormSlicePage, ThePathSwitchAndTheViewerButtonFollowTheSlice)
{
  TQXPatient& patient = AddPatient(0, "P1");
  TVolSlice& slice = Add(patient, std::make_unique<TVolSlice>(), "");
  Select(patient, slice);
  auto* path = Form().findChild<QCheckBox*>(QStringLiteral("SliceShowPathCB"));
  path->click();
  EXPECT_TRUE(slice.showPath);

  QToolButton* viewer = Button("SliceShowWindowBut");
  viewer->click();
  auto* window = Form().findChild<TVolSliceFrm*>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(viewer->isChecked());
  // Closed by the user: the button follows.
  window->close();
  EXPECT_FALSE(viewer->isChecked());
  viewer->click();
  // The same pointer is used again, so closing must only hide the window, not destroy it.
  EXPECT_TRUE(window->isVisible());

  // The window goes with its slice.
  Form().OpenPatients().SetSelected(&patient, nullptr);
  // The selection is cleared first so that it does not point at a destroyed record. After this
  // line the slice reference dangles.
  patient.RemoveChildbyRef(&slice).reset();
  Form().UpdateActionsAndMenus();
  // Runs the event loop, giving a deferred deletion of the window time to happen.
  QTest::qWait(50);
  EXPECT_EQ(Form().findChild<TVolSliceFrm*>(), nullptr);
}

TEST_F(MainFormSlicePage, SelectVoxelsMarksTheVoxelsTheSliceCoversInItsAttachedVolume)
{
  TQXPatient& patient = AddPatient(0, "P1");
  auto volume = MakeVolume(8, 8, 8, [](int, int, int) { return 0x1010; });
  ASSERT_NE(volume, nullptr);
  TRawVolume& v = Add(patient, std::move(volume), "");
  TVolSlice& slice = Add(patient, std::make_unique<TVolSlice>(), "");
  // A small box along a short path: 4 x 4 x 4 pixels of 1 unit from z 0 to 4.
  slice.width = slice.height = slice.depth = 4;
  slice.SetPixelDims(1, 1, 1);
  slice.SetPoint(1, 0, 0, 4);
  // Comes after the size, pixel dimensions and end point are set, as the frames are worked out
  // from the path.
  slice.CalcPointsFrames();
  Select(patient, slice);
  QAction* select = Form().Action(ActionId::ActionSliceSelectVoxels);
  select->trigger();
  EXPECT_FALSE(v.HasLabels) << "nothing attached: nothing done";
  slice.AddAttached(&v);
  select->trigger();
  ASSERT_TRUE(v.HasLabels);
  EXPECT_GT(v.CountLabels(), 0);
}

// With label undo on, one "Undo" after Select Voxels takes back the selection alone: the
// stroke committed before it stays.
TEST_F(MainFormSlicePage, UndoAfterSelectVoxelsKeepsTheEarlierLabelStep)
{
  TQXPatient& patient = AddPatient(0, "P1");
  auto volume = MakeVolume(8, 8, 8, [](int, int, int) { return 0x1010; });
  ASSERT_NE(volume, nullptr);
  TRawVolume& v = Add(patient, std::move(volume), "");
  ASSERT_TRUE(v.AddLabels());
  v.SetUndoMode(true);
  // An earlier step: one voxel the slice never reaches, committed.
  const uint32_t stroke = v.VoxelAddress(7, 7, 7);
  // Each label is one bit of the voxel's byte: label 2, for instance, sets mask 4. Or-ing keeps
  // the other labels.
  v.theLabelVoxels[stroke] |= uint8_t(1u << v.currentLabel);
  v.PushLabels();
  TVolSlice& slice = Add(patient, std::make_unique<TVolSlice>(), "");
  slice.width = slice.height = slice.depth = 4;
  slice.SetPixelDims(1, 1, 1);
  slice.SetPoint(1, 0, 0, 4);
  slice.CalcPointsFrames();
  slice.AddAttached(&v);
  Select(patient, slice);
  Form().Action(ActionId::ActionSliceSelectVoxels)->trigger();
  // The stroke alone counts 1, so more than 1 proves that the slice added voxels.
  ASSERT_GT(v.CountLabels(), 1);

  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Select(patient, v);
  QAction* undo = Form().Action(ActionId::ActionVolSegUndo);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  // A count of 0 would mean that the undo took the stroke as well; the next check shows that the
  // voxel left is the stroke's own.
  EXPECT_EQ(v.CountLabels(), 1);
  EXPECT_TRUE(v.theLabelVoxels[stroke] & (1u << v.currentLabel));
}

}  // namespace
