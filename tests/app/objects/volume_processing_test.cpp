// The Volume page and its processing commands through the real window: a refused
// confirmation changes nothing; a filter, "1/2 Size", "Crop" and the value conversions
// change nibabel's 4 x 5 x 7 test volume, say so and mark it changed.

#include "app/objects/volume_processing.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/panels/volume_page.h"
#include "app/shell/cancel_long_process_form.h"
#include "framework/widgets/modal_driver.h"
#include "object_window_fixture.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_widget.h"
#include "volume/render/volume_render_settings.h"

namespace {

class VolumeProcessingTest : public ObjectWindowTest {
protected:
  void SetUp() override
  {
    ObjectWindowTest::SetUp();
    files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_standard.nii.gz";
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    volume_ = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    ASSERT_NE(volume_, nullptr);
    ASSERT_FALSE(volume_->Dirty);
  }
  // Triggers the action and answers its question with the button named answer.
  bool Answered(const char* action, const char* answer)
  {
    WhenModalShown(
        [answer](QWidget* dialog) { dialog->findChild<QAbstractButton*>(answer)->click(); });
    return Trigger(action);
  }
  TRawVolume* volume_ = nullptr;
};

TEST_F(VolumeProcessingTest, ThePageShowsTheFilterMenuAndRefusedQuestionsChangeNothing)
{
  auto* page = Form().findChild<TVolumePage*>("TabVolume");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Form().ToolsPg->currentWidget(), page);
  auto* menu = Form().findChild<QMenu*>("PopupMenuVolFilter");
  ASSERT_NE(menu, nullptr);
  for (const char* name : {"ActionVolBilateralFilter25", "ActionVolMeanFilter",
                           "ActionVolMedianFilter", "ActionVolSharpenFilter", "ActionVolLoGFilter",
                           "ActionVolInvertFilter", "ActionVolClipVoxels", "ActionVolConvert8bit"})
    EXPECT_TRUE(menu->actions().contains(Form().Action(ActionNamed(name)))) << name;

  for (const char* action : {"ActionVolMeanFilter", "ActionVolDownsampleHalf", "ActionVolCrop"}) {
    ASSERT_TRUE(Answered(action, "No")) << action;
    EXPECT_FALSE(volume_->Dirty) << action;
    EXPECT_EQ(volume_->xnum, 4) << action;
  }
}

TEST_F(VolumeProcessingTest, AFilterChangesTheVoxelsAndMarksTheVolumeChanged)
{
  Form().findChild<QComboBox*>("AuxVolFilterRadius")->setCurrentIndex(1);
  ASSERT_TRUE(Answered("ActionVolMeanFilter", "Yes"));
  EXPECT_TRUE(volume_->Dirty);
  EXPECT_TRUE(ConsoleHas("Mean Filter applied to volume. Undo not available."));
}

// Item "3" of the radius box averages the voxels up to three steps away: at (3, 3, 3) of
// the 4 x 5 x 7 volume that box holds 4 x 5 x 7 voxels, (0, 0, 0) among them, so its one
// bright voxel of 60000 gives 60000 / 140 = 428.6, rounded 429. Item "2" stops short of it.
TEST_F(VolumeProcessingTest, TheRadiusBoxSetsTheReachOfTheFilter)
{
  auto* radius = Form().findChild<QComboBox*>("AuxVolFilterRadius");
  ASSERT_EQ(radius->count(), 5);
  EXPECT_EQ(radius->currentIndex(), 0);
  for (const auto& [item, expected] : {std::pair{2, 429}, std::pair{1, 0}}) {
    SCOPED_TRACE(item);
    std::fill(volume_->theVoxels16.begin(), volume_->theVoxels16.end(), uint16_t(0));
    volume_->theVoxels16[volume_->VoxelAddress(0, 0, 0)] = 60000;
    volume_->globalMin = 0;
    volume_->globalMax = 60000;
    radius->setCurrentIndex(item);
    ASSERT_TRUE(Answered("ActionVolMeanFilter", "Yes"));
    EXPECT_EQ(volume_->theVoxels16[volume_->VoxelAddress(3, 3, 3)], expected);
  }
}

// On a volume of one value "De-noise" has nothing to smooth and "Edges" finds the same sum
// at every voxel: each says so (not that memory ran short) and leaves the volume as it was.
TEST_F(VolumeProcessingTest, AFilterWithNothingToWorkOnSaysSoAndChangesNothing)
{
  std::fill(volume_->theVoxels16.begin(), volume_->theVoxels16.end(), uint16_t(0));
  volume_->globalMin = volume_->globalMax = 0;
  const struct {
    const char* action;
    const char* told;
  } cases[] = {
      {"ActionVolBilateralFilter25",
       "Every voxel of the volume has the same value: the De-noise Filter has nothing to "
       "smooth. The volume is unchanged."},
      {"ActionVolLoGFilter",
       "The Edges Filter finds the same response at every voxel (the volume has no edges), so "
       "there is nothing to enhance. The volume is unchanged."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    std::vector<std::string> told;
    AnswerModals([&] { ASSERT_TRUE(Trigger(c.action)); },
                 [&](QWidget* dialog) {
                   if (auto* yes = dialog->findChild<QAbstractButton*>("Yes")) {
                     QMetaObject::invokeMethod(yes, &QAbstractButton::click, Qt::QueuedConnection);
                     return;
                   }
                   auto* title = dialog->findChild<QLabel*>("MainInstruction");
                   told.push_back(title ? title->text().toStdString() : "");
                   if (auto* close = dialog->findChild<QAbstractButton*>("Close"))
                     QMetaObject::invokeMethod(close, &QAbstractButton::click, Qt::QueuedConnection);
                 });
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], c.told);
    EXPECT_FALSE(volume_->Dirty);
    EXPECT_TRUE(std::all_of(volume_->theVoxels16.begin(), volume_->theVoxels16.end(),
                            [](uint16_t v) { return v == 0; }));
  }
}

// 4 x 5 x 7 halved is 2 x 2 x 3; the command says that it succeeded.
TEST_F(VolumeProcessingTest, HalfSizeReportsItsSuccessAndTheNewSize)
{
  ASSERT_TRUE(Answered("ActionVolDownsampleHalf", "Yes"));
  EXPECT_EQ(volume_->xnum, 2);
  EXPECT_EQ(volume_->ynum, 2);
  EXPECT_EQ(volume_->znum, 3);
  EXPECT_TRUE(volume_->Dirty);
  EXPECT_TRUE(volume_->DirtyLink);
  EXPECT_TRUE(ConsoleHas("Volume downsampled by 1/8 from: 4 x 5 x 7 to: 2 x 2 x 3."));
}

// Clipped to 2 x 5 x 7 voxels: half of the original.
TEST_F(VolumeProcessingTest, CropKeepsTheClipBox)
{
  volume_->clip[0][0] = 1;
  volume_->clip[1][0] = 3;
  ASSERT_TRUE(Answered("ActionVolCrop", "Yes"));
  EXPECT_EQ(volume_->xnum, 2);
  EXPECT_TRUE(volume_->DirtyLink);
  EXPECT_TRUE(ConsoleHas("Voxels reduced from: 4 x 5 x 7 to: 2 x 5 x 7 (50% of original)."));
}

// Each command works under the wait cursor (its console report comes while it shows), asks
// its question before it, and gives the normal cursor back when it is done.
TEST_F(VolumeProcessingTest, TheCommandsWorkUnderTheWaitCursorAndAskBeforeIt)
{
  volume_->clip[0][0] = 1;
  const struct {
    const char* action;
    bool asks;
    const char* report;
  } cases[] = {
      {"ActionVolMeanFilter", true, "Mean Filter applied to volume."},
      {"ActionVolInvertFilter", false, "Voxels inverted."},
      {"ActionVolCrop", true, "Volume Cropped."},
      {"ActionVolDownsampleHalf", true, "Volume downsampled by 1/8"},
      {"ActionVolumeOpen", false, "Loaded Volume from file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    int asked = 0;
    bool waitingWhenAsked = false;
    if (c.asks)
      WhenModalShown([&](QWidget* dialog) {
        ++asked;
        waitingWhenAsked = QGuiApplication::overrideCursor() != nullptr;
        dialog->findChild<QAbstractButton*>("Yes")->click();
      });
    const std::vector<Qt::CursorShape> shapes =
        CursorsWhenPosted(c.report, [&] { ASSERT_TRUE(Trigger(c.action)); });
    EXPECT_EQ(shapes, std::vector<Qt::CursorShape>{Qt::WaitCursor});
    EXPECT_EQ(asked, c.asks ? 1 : 0);
    EXPECT_FALSE(waitingWhenAsked);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}

// The value conversions change the voxels: the volume must be saved again.
TEST_F(VolumeProcessingTest, ConvertingTheValuesMarksTheVolumeChanged)
{
  ASSERT_TRUE(Trigger("ActionVolConvert8bit"));
  EXPECT_TRUE(volume_->Dirty);
}

// After a command the histogram window shows the volume's new range; a neighbourhood
// filter fills the transfer lookup even without transfer widgets, which clears it.
TEST_F(VolumeProcessingTest, TheHistogramWindowAndTheLookupFollowTheVoxels)
{
  ASSERT_EQ(volume_->valueOffset, 0);
  volume_->globalMax = 1000;
  ASSERT_TRUE(Trigger("ActionVTransferFunctDlg"));
  auto* dialog = Form().findChild<TTransferFunctDlg*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  auto* maximum = dialog->findChild<QLabel*>("GlobalMaxLbl");
  ASSERT_EQ(maximum->text(), QStringLiteral("1000"));
  // "CLAHE by Z" leaves grey levels 0..255.
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  ASSERT_TRUE(Trigger("ActionVolFilterCLAHE"));
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
  EXPECT_EQ(maximum->text(), QStringLiteral("255"));
  dialog->hide();

  std::vector<std::unique_ptr<TTransferWidget>> widgets;
  std::swap(widgets, TransferWidgets);
  volume_->FillLUT();
  volume_->theLUT[0].opacity = 1;
  ASSERT_TRUE(Answered("ActionVolMeanFilter", "Yes"));
  EXPECT_EQ(volume_->theLUT[0].opacity, 0);
  std::swap(widgets, TransferWidgets);
}

// The captions of the cancel window, one for each run it shows.
class ShownCaptions : public QObject {
public:
  explicit ShownCaptions(TCancelLongProcessForm& form) : form_(form)
  {
    form_.installEventFilter(this);
  }
  ~ShownCaptions() override { form_.removeEventFilter(this); }
  std::vector<std::string> captions;

protected:
  bool eventFilter(QObject*, QEvent* event) override
  {
    if (event->type() == QEvent::Show) captions.push_back(form_.MessageLbl->text().toStdString());
    return false;
  }

private:
  TCancelLongProcessForm& form_;
};

// After a value mapping the histograms are counted again and, while there are transfer
// widgets, the lookup is filled, each under its own caption.
TEST_F(VolumeProcessingTest, TheRefreshShowsTheHistogramAndTheTransferFunctionSteps)
{
  std::vector<std::unique_ptr<TTransferWidget>> widgets;
  widgets.push_back(std::make_unique<TTransferWidget>());
  std::swap(widgets, TransferWidgets);
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  CancelLongProcessForm->ShowAfterMs = 0;
  {
    ShownCaptions shown(*CancelLongProcessForm);
    ASSERT_TRUE(Trigger("ActionVolClipVoxels"));
    EXPECT_EQ(shown.captions, (std::vector<std::string>{" Calculating histogram... ",
                                                        " Applying transfer function... "}));
  }
  std::swap(widgets, TransferWidgets);
  ASSERT_TRUE(TransferWidgets.empty());
  {
    ShownCaptions shown(*CancelLongProcessForm);
    ASSERT_TRUE(Trigger("ActionVolConvert8bit"));
    EXPECT_EQ(shown.captions, std::vector<std::string>{" Calculating histogram... "});
  }
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
}

// "NLM De-noise" and "Enhance on Edges" run slice by slice in the cancel window; "CLAHE by
// Z" levels each slice. Each is in the filter menu, changes the voxels of a noisy volume
// and marks it changed.
TEST_F(VolumeProcessingTest, TheSliceFiltersChangeTheVoxelsThroughTheCancelWindow)
{
  // nibabel's labels volume, 22 x 13 x 6 voxels of 0 or 1, made a noisy picture.
  files_.openFile = std::string(MORVANE_TEST_DATA) + "/volume/nibabel_labels.nii.gz";
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  volume_ = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume_, nullptr);
  for (size_t i = 0; i < volume_->theVoxels16.size(); ++i)
    volume_->theVoxels16[i] = uint16_t(40 + 120 * volume_->theVoxels16[i] + (i * 37) % 11);
  RefreshVolumeRendering(*volume_);
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
  auto* menu = Form().findChild<QMenu*>("PopupMenuVolFilter");
  for (const char* action :
       {"ActionVolFilterCLAHE", "ActionVolFilterNLMDenoise", "ActionVolFilterSusanEnhance"}) {
    SCOPED_TRACE(action);
    EXPECT_TRUE(menu->actions().contains(Form().Action(ActionNamed(action))));
    const std::vector<uint16_t> before = volume_->theVoxels16;
    volume_->SetDirty(false, d_ObjectSaved, "");
    ASSERT_TRUE(Trigger(action));
    EXPECT_NE(volume_->theVoxels16, before);
    EXPECT_TRUE(volume_->Dirty);
    EXPECT_FALSE(CancelLongProcessForm->isVisible());
  }
  delete CancelLongProcessForm;
  CancelLongProcessForm = nullptr;
}

// The label commands of a volume in the 3D view: offered only once the volume has labels;
// "Multiple Selection" switches label undo off and on as the user agrees; "Show
// Selection" sets whether labels are drawn; "Delete Segmentation Data" frees them after
// the user agrees.
TEST_F(VolumeProcessingTest, TheLabelCommandsFollowTheUsersAnswers)
{
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Form().UpdateActionsAndMenus();
  for (const char* action :
       {"ActionVolDeleteLabels", "ActionVolShowLbls", "ActionVolMultiSelToggle"})
    EXPECT_FALSE(Form().Action(ActionNamed(action))->isEnabled()) << action << " without labels";
  ASSERT_TRUE(volume_->AddLabels());
  volume_->currentLabel = 0;
  volume_->LabelVoxelsByThreshold(128, 255);
  volume_->SetUndoMode(true);

  ASSERT_TRUE(Answered("ActionVolMultiSelToggle", "No"));
  EXPECT_TRUE(volume_->undoSegMode);
  EXPECT_FALSE(Form().Action(ActionId::ActionVolMultiSelToggle)->isChecked());
  ASSERT_TRUE(Answered("ActionVolMultiSelToggle", "Yes"));
  EXPECT_FALSE(volume_->undoSegMode);
  EXPECT_TRUE(Form().Action(ActionId::ActionVolMultiSelToggle)->isChecked());

  const bool shown = ShowVolumeLabels;
  ASSERT_TRUE(Trigger("ActionVolShowLbls"));
  EXPECT_EQ(ShowVolumeLabels, !shown);
  ASSERT_TRUE(Trigger("ActionVolShowLbls"));
  EXPECT_EQ(ShowVolumeLabels, shown);

  ASSERT_TRUE(Answered("ActionVolDeleteLabels", "No"));
  EXPECT_TRUE(volume_->HasLabels);
  ASSERT_TRUE(Answered("ActionVolDeleteLabels", "Yes"));
  EXPECT_FALSE(volume_->HasLabels);
  EXPECT_TRUE(ConsoleHas("Segmentation data deleted."));
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(Form().Action(ActionId::ActionVolDeleteLabels)->isEnabled());
  Form().DisplayPageCtrl->setCurrentIndex(0);
}

}  // namespace
