// "Load Segmentation Data", "Save Segmentation Data" and "Undo" through the real window on
// nibabel's 4 x 5 x 7 test volume: labels nibabel wrote load (also from ".nii.gz"), a file
// of another size is refused with its reason, the labels saved as an Analyze pair are what
// nibabel reads back (references.json).

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/objects/volume_label_files.h"
#include "app/panels/volume_labels_panel.h"
#include "app/panels/volume_page.h"
#include "framework/files/file_io.h"
#include "framework/widgets/modal_driver.h"
#include "math/geometry/matrix_ops.h"
#include "object_window_fixture.h"
#include "ui/volume/segment_form.h"
#include "volume/record/raw_volume.h"
#include "volume/render/local_thresholds.h"
#include "volume/render/volume_render_settings.h"

namespace fs = std::filesystem;

namespace {

class VolumeSegmentationTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    // The label commands are offered in the 3D view.
    Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    volume_ = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    ASSERT_NE(volume_, nullptr);
  }
  TRawVolume* volume_ = nullptr;
};

TEST(SegmentationFileNames, TheProposedNameDropsBothExtensionsOfAGzipNifti)
{
  EXPECT_EQ(ProposedSegmentationName("/data/ct.nii.gz"), "/data/ct_seg");
  EXPECT_EQ(ProposedSegmentationName("/data/ct.NII"), "/data/ct_seg");
  EXPECT_EQ(ProposedSegmentationName("/data/head.nrrd"), "/data/head_seg");
}

TEST_F(VolumeSegmentationTest, LabelsNibabelWroteLoadAndUndoTakesTheLoadBack)
{
  EXPECT_FALSE(Form().Action(ActionId::ActionVolSegSave)->isEnabled());
  files_.openFile = Fixture("standard_labels.nii.gz");
  ASSERT_TRUE(Trigger("ActionVolSegLoad"));
  EXPECT_EQ(files_.asked.back(), "Select file");
  EXPECT_NE(files_.dialogFilter.find("*.nii.gz"), std::string::npos);
  ASSERT_TRUE(volume_->HasLabels);
  EXPECT_EQ(volume_->CountLabels(), 4);
  EXPECT_EQ(volume_->theLabelVoxels[volume_->VoxelAddress(1, 2, 3)], 1);
  EXPECT_EQ(volume_->theLabelVoxels[volume_->VoxelAddress(3, 4, 6)], 1);

  EXPECT_FALSE(Trigger("ActionVolSegUndo")) << "several selections keep no undo";

  // In single-selection mode the load is committed as one undo step, which "Undo" takes
  // back.
  volume_->SetUndoMode(true);
  ASSERT_TRUE(Trigger("ActionVolSegLoad"));
  EXPECT_EQ(volume_->CountLabels(), 4);
  ASSERT_TRUE(Trigger("ActionVolSegUndo"));
  EXPECT_EQ(volume_->CountLabels(), 0);
}

TEST_F(VolumeSegmentationTest, AFileOfAnotherSizeIsRefusedWithItsReason)
{
  files_.openFile = Fixture("standard_labels_short.nii.gz");
  ASSERT_TRUE(Trigger("ActionVolSegLoad"));
  EXPECT_EQ(files_.asked.back(), "Could not load segmentation data");
  EXPECT_FALSE(volume_->HasLabels);
  files_.openFile.clear();
  ASSERT_TRUE(Trigger("ActionVolSegLoad"));
  EXPECT_EQ(files_.asked.back(), "Select file") << "cancelled: nothing told";
}

TEST_F(VolumeSegmentationTest, SavedAsAnAnalyzePairNibabelReadsTheLabelsLoaded)
{
  files_.openFile = Fixture("standard_labels.nii.gz");
  ASSERT_TRUE(Trigger("ActionVolSegLoad"));
  const std::string hdr = folder_.File("saved_segmentation.hdr");
  const std::string img = folder_.File("saved_segmentation.img");
  files_.saveFile = img;
  ASSERT_TRUE(Trigger("ActionVolSegSave"));
  EXPECT_EQ(files_.dialogFolder, std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard_seg");
  ASSERT_TRUE(fs::exists(hdr));
  ASSERT_TRUE(fs::exists(img));
  if (const char* keep = std::getenv("MORVANE_OBJECT_SAVE_FIXTURES"))
    for (const std::string& f : {hdr, img})
      fs::copy_file(f, fs::path(keep) / fs::path(f).filename(),
                    fs::copy_options::overwrite_existing);
  EXPECT_EQ(Reference("saved_segmentation.hdr", "x"), 4);
  EXPECT_EQ(Reference("saved_segmentation.hdr", "z"), 7);
  EXPECT_EQ(Reference("saved_segmentation.hdr", "labels_as_loaded"), 1)
      << "nibabel finds in the pair the labels of the file loaded";
  EXPECT_EQ(ReadWholeFile(img), ReadWholeFile(Fixture("saved_segmentation.img")));

  // The pair exists now: saving again asks first, and No writes nothing.
  fs::remove(img);
  ASSERT_TRUE(Trigger("ActionVolSegSave"));
  EXPECT_EQ(files_.asked.back(), "Overwrite files?");
  EXPECT_FALSE(fs::exists(img));
  files_.yesAnswers = {true};
  ASSERT_TRUE(Trigger("ActionVolSegSave"));
  EXPECT_TRUE(fs::exists(img));

  // A name without extension is saved as ".nii"; a folder that does not exist is told.
  files_.saveFile = folder_.File("labels");
  ASSERT_TRUE(Trigger("ActionVolSegSave"));
  EXPECT_TRUE(fs::exists(folder_.File("labels.nii")));
  const std::pair<std::string, std::string> failures[] = {
      {folder_.File("missing/labels.nii"), "No such file or directory"},
      {folder_.File("missing/labels.hdr"), "No such file or directory"},
  };
  for (const auto& [file, reason] : failures) {
    files_.saveFile = file;
    ASSERT_TRUE(Trigger("ActionVolSegSave"));
    EXPECT_EQ(files_.asked.back(), "Could not save segmentation data");
    EXPECT_NE(files_.messageTexts.back().find(reason), std::string::npos) << files_.messageTexts.back();
  }
}

// The Volume page's labels panel runs the same commands: its buttons load and save, its
// list chooses the current label, its check boxes follow their actions.
TEST_F(VolumeSegmentationTest, TheLabelsPanelLoadsSavesAndChoosesTheLabel)
{
  TVolumeLabelsPanel& panel = *Form().findChild<TVolumeLabelsPanel*>("VolLabelsPanel");
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(panel.VolShowLabelsCB->isEnabled()) << "no labels yet";
  files_.openFile = Fixture("standard_labels.nii.gz");
  panel.ToolButVolSegLoad->click();
  ASSERT_TRUE(volume_->HasLabels);
  EXPECT_EQ(volume_->CountLabels(), 4);
  Form().UpdateRadAuxPages();
  EXPECT_TRUE(panel.VolShowLabelsCB->isEnabled());
  ASSERT_EQ(panel.VolLabelsCB->count(), 8);
  panel.VolLabelsCB->setCurrentIndex(2);
  EXPECT_EQ(volume_->currentLabel, 2);
  // In the segmentation's undo mode the list is empty and disabled, and "Multiple" is
  // unchecked; the page shows the volume's mode whenever it is filled.
  volume_->undoSegMode = true;
  Form().UpdateRadAuxPages();
  EXPECT_FALSE(panel.VolLabelsCB->isEnabled());
  EXPECT_EQ(panel.VolLabelsCB->count(), 0);
  EXPECT_FALSE(panel.VolMultiSelCB->isChecked());
  volume_->undoSegMode = false;
  Form().UpdateRadAuxPages();
  EXPECT_EQ(panel.VolLabelsCB->currentIndex(), 2);
  EXPECT_TRUE(panel.VolMultiSelCB->isChecked());

  const bool shown = ShowVolumeLabels;
  panel.VolShowLabelsCB->click();
  EXPECT_EQ(ShowVolumeLabels, !shown);
  EXPECT_EQ(panel.VolShowLabelsCB->isChecked(), ShowVolumeLabels);
  panel.VolShowLabelsCB->click();

  const bool multiple = panel.VolMultiSelCB->isChecked();
  WhenModalShown([](QWidget* dialog) { dialog->findChild<QAbstractButton*>("No")->click(); });
  panel.VolMultiSelCB->click();
  EXPECT_EQ(panel.VolMultiSelCB->isChecked(), multiple) << "No leaves the box as it was";

  files_.saveFile = folder_.File("panel_labels.nii.gz");
  panel.ToolButVolSegSave->click();
  EXPECT_TRUE(fs::exists(files_.saveFile));
}

// A label renamed in the segmentation window shows at once in the page's label list, as
// it does after the page is filled again.
TEST_F(VolumeSegmentationTest, ThePageListShowsALabelRenamedInTheSegmentationWindow)
{
  ASSERT_TRUE(Trigger("ActionVolSegmentation"));
  TSegmentForm& window = *Form().SegmentForm;
  QComboBox& list = *Form().findChild<TVolumeLabelsPanel*>("VolLabelsPanel")->VolLabelsCB;
  Form().UpdateRadAuxPages();
  const QImage before = list.grab().toImage();
  WhenModalShown([](QWidget* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    ASSERT_NE(input, nullptr);
    input->setTextValue(QStringLiteral("Mandible"));
    input->accept();
  });
  window.RenameBut->click();
  ASSERT_EQ(volume_->theLabelsInfo[size_t(volume_->currentLabel)].name, "Mandible");
  const QImage shown = list.grab().toImage();
  Form().UpdateRadAuxPages();
  EXPECT_NE(shown, before) << "the new name is drawn";
  EXPECT_EQ(shown, list.grab().toImage()) << "as the filled page draws it";
}

// "Multiple Selection" of the Volume page answered Yes: the shown segmentation window takes
// the new mode at once (label choice and drawer instead of Undo, and back).
TEST_F(VolumeSegmentationTest, MultipleSelectionFromThePageRefreshesTheSegmentationWindow)
{
  ASSERT_TRUE(Trigger("ActionVolSegmentation"));
  TSegmentForm& window = *Form().SegmentForm;
  TVolumeLabelsPanel& panel = *Form().findChild<TVolumeLabelsPanel*>("VolLabelsPanel");
  volume_->SetUndoMode(true);
  Form().UpdateRadAuxPages();
  ASSERT_TRUE(window.UndoBut->isVisible());
  for (const bool multiple : {true, false}) {
    WhenModalShown([](QWidget* dialog) { dialog->findChild<QAbstractButton*>("Yes")->click(); });
    panel.VolMultiSelCB->click();
    EXPECT_EQ(volume_->undoSegMode, !multiple);
    EXPECT_EQ(window.EnableMultipleCB->isChecked(), multiple);
    EXPECT_EQ(window.ActiveSelCB->isVisible(), multiple);
    EXPECT_EQ(window.UndoBut->isVisible(), !multiple);
    EXPECT_EQ(panel.VolLabelsCB->isEnabled(), multiple) << "the page's label list follows";
  }
}

// The adaptive threshold's levels from the right button of the labels panel's button:
// "Delete All" leaves the eight corners at the primary threshold, "Set All to Secondary"
// moves every level there, "Delete Last" drops one, "Show Adaptive Markers" switches them.
TEST_F(VolumeSegmentationTest, TheAdaptiveLevelsMenuEditsTheLocalThresholds)
{
  TVolumeLabelsPanel& panel = *Form().findChild<TVolumeLabelsPanel*>("VolLabelsPanel");
  auto* menu = Form().findChild<QMenu*>("PopupMenuVolAdapLevels");
  ASSERT_NE(menu, nullptr);
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2),
                               panel.ToolButtonVolSeg3->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(panel.ToolButtonVolSeg3, &rightClick);
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  volume_->volThresholds = {100, 200};
  ASSERT_TRUE(Trigger("ActionVolAIsoDeleteAll"));
  ASSERT_EQ(volume_->localThresholds.size(), 8u);
  for (const TVolLocalThresholdPt& p : volume_->localThresholds) EXPECT_EQ(p.value, 100);
  ASSERT_TRUE(Trigger("ActionVolAIsoSetToSec"));
  for (const TVolLocalThresholdPt& p : volume_->localThresholds) EXPECT_EQ(p.value, 200);
  ASSERT_TRUE(Trigger("ActionVolAIsoSetToPri"));
  for (const TVolLocalThresholdPt& p : volume_->localThresholds) EXPECT_EQ(p.value, 100);
  volume_->MarkLocalThreshold(1, 1, 1, true);
  const size_t marked = volume_->localThresholds.size();
  ASSERT_TRUE(Trigger("ActionVolAIsoDeleteLast"));
  EXPECT_EQ(volume_->localThresholds.size(), marked - 1);
  ASSERT_TRUE(Trigger("ActionVolAIsoDeleteLast"));
  EXPECT_EQ(volume_->localThresholds.size(), 8u) << "the corners stay";

  const bool shown = ShowAdaptiveMarkers;
  ASSERT_TRUE(Trigger("ActionVolShowAdaptMarkers"));
  EXPECT_EQ(ShowAdaptiveMarkers, !shown);
  ASSERT_TRUE(Trigger("ActionVolShowAdaptMarkers"));
  EXPECT_EQ(ShowAdaptiveMarkers, shown);
}

// "Render:" switches the volume's rendering; "Show Isolines" and "Show Gradient"
// switch the slices' displays and show their state.
TEST_F(VolumeSegmentationTest, TheVolumePageSwitchesRenderingIsolinesAndGradient)
{
  TVolumePage& page = *Form().findChild<TVolumePage*>("TabVolume");
  ASSERT_TRUE(page.RadAuxVolRenderCB->isEnabled());
  const bool rendered = volume_->renderVolumeFlag;
  page.RadAuxVolRenderCB->click();
  EXPECT_EQ(volume_->renderVolumeFlag, !rendered);
  page.RadAuxVolRenderCB->click();
  EXPECT_EQ(volume_->renderVolumeFlag, rendered);

  const std::pair<QToolButton*, bool*> switches[] = {
      {page.VolRenderShowIsolinesBut, &IsolinesShow},
      {page.VolRenderShowGradientBut, &SliceGradientsShow}};
  for (const auto& [button, flag] : switches) {
    const bool before = *flag;
    button->click();
    EXPECT_EQ(*flag, !before) << button->objectName().toStdString();
    EXPECT_EQ(button->isChecked(), *flag);
    button->click();
    EXPECT_EQ(*flag, before);
  }
}

// "Delete Segmentation Data", answered Yes, frees the labels and hides the segmentation
// window; answered No it keeps both.
TEST_F(VolumeSegmentationTest, DeletingTheSegmentationDataHidesItsWindow)
{
  ASSERT_TRUE(Trigger("ActionVolSegmentation"));
  TSegmentForm* window = Form().SegmentForm;
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  for (const char* answer : {"No", "Yes"}) {
    WhenModalShown([answer](QWidget* dialog) {
      dialog->findChild<QAbstractButton*>(QLatin1String(answer))->click();
    });
    ASSERT_TRUE(Trigger("ActionVolDeleteLabels")) << answer;
    const bool deleted = std::string(answer) == "Yes";
    EXPECT_EQ(volume_->HasLabels, !deleted) << answer;
    EXPECT_EQ(window->isVisible(), !deleted) << answer;
  }
}

// The automatic classes of the segmentation window ask once; Yes puts the volume into
// multiple selections and "Multiple Selection" shows it, with no second question that an
// answer could contradict; No changes nothing.
TEST_F(VolumeSegmentationTest, AutomaticThresholdsAskOnceAndSwitchToMultipleSelections)
{
  ASSERT_TRUE(Trigger("ActionVolSegmentation"));
  TSegmentForm& window = *Form().SegmentForm;
  volume_->SetUndoMode(true);
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(0, 65535);
  Form().UpdateActionsAndMenus();
  const int32_t all = volume_->CountLabels();
  ASSERT_GT(all, 0);
  QAction* multiple = Form().Action(ActionId::ActionVolMultiSelToggle);
  multiple->setChecked(false);
  window.ThresholdAutoClassesCB->setCurrentText(QStringLiteral("2"));
  for (const char* first : {"No", "Yes"}) {
    int questions = 0;
    // Any further question is answered No, as a user who did not expect it would.
    AnswerModals([&window] { window.AutoThresholdApplyBut->click(); },
                 [&questions, first](QWidget* dialog) {
                   auto* button = dialog->findChild<QAbstractButton*>(
                       QLatin1String(++questions == 1 ? first : "No"));
                   if (button) QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                 });
    EXPECT_EQ(questions, 1) << first;
    const bool applied = std::string(first) == "Yes";
    EXPECT_EQ(volume_->undoSegMode, !applied) << first;
    EXPECT_EQ(multiple->isChecked(), applied) << first;
    EXPECT_EQ(window.EnableMultipleCB->isChecked(), applied) << first;
    if (!applied) {
      EXPECT_EQ(volume_->CountLabels(), all) << "No keeps the selection";
    }
  }
  EXPECT_EQ(window.AutoThresholds().size(), 1u);
}

}  // namespace
