// The segmentation window driven offscreen: threshold ranges add to the current label,
// automatic classes replace every selection only after asking, the region-growing
// controls share their settings, label transfers combine bits, dilation and erosion are
// committed to the undo ring, and the current label is renamed and recoloured through its
// dialogs.
#include "ui/volume/segment_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <string_view>

#include <gtest/gtest.h>

#include "framework/widgets/balloon_tip.h"
#include "framework/widgets/color_dialog.h"
#include "framework/widgets/modal_driver.h"
#include "volume/volume_samples.h"

namespace {

// The program as the window sees it: counts the redraws and "Multiple Selection" runs and
// answers the question as told; of its actions it has only the selection's Undo.
class FakeSegmentFormLinks final : public TSegmentFormLinks {
public:
  void RedrawViews() override { ++redraws; }
  void UpdateActions() override {}
  void ThresholdsChanged() override { ++thresholdChanges; }
  void ToggleMultipleSelections() override { ++toggles; }
  void ShowMultipleSelectionsOn() override { ++shownOn; }
  // The answer is false unless a test changes it, so a test that expects a replacement has to
  // agree first.
  bool AskYesNo(const QString&) override
  {
    ++questions;
    return answer;
  }
  // The other action names give null, so the window has to work with the Undo action alone.
  QAction* ToolAction(const char* name) override
  {
    return std::string_view(name) == "ActionVolSegUndo" ? &undo : nullptr;
  }

  QAction undo;

  // Public counters that the tests compare directly. Where earlier steps have already redrawn, a
  // test takes the count first and checks the difference.
  int redraws = 0, thresholdChanges = 0, toggles = 0, shownOn = 0, questions = 0;
  bool answer = false;
};

// Values 0, 100, ..., 500 along x (six voxels); a bimodal 20-voxel volume for Otsu.
class SegmentFormTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    row_ = MakeVolume(6, 1, 1, [](int x, int, int) { return 100 * x; });
    ASSERT_TRUE(row_ && row_->AddLabels());
    // Undo mode off means multiple selections, the state in which a voxel can carry several
    // labels. Tests of the undo ring or of single selection switch it on themselves.
    row_->SetUndoMode(false);
    form_.theVol = row_.get();
    // The region-growing settings are globals that outlive the form; TearDown puts them back so
    // that no test changes what the next one starts with.
    saved_ = {RGThresArea, RGThresDir};
  }
  void TearDown() override
  {
    RGThresArea = saved_.first;
    RGThresDir = saved_.second;
  }
  // The x positions carrying bit `label`.
  std::vector<int> Selected(const TRawVolume& v, int label, int n) const
  {
    std::vector<int> xs;
    // Each label is one bit of the voxel's label value, so a voxel in labels 0 and 1 holds 3 and
    // is found for both.
    for (int x = 0; x < n; ++x)
      if (v.theLabelVoxels[v.VoxelAddress(x, 0, 0)] & (1 << label)) xs.push_back(x);
    return xs;
  }

  // The window's width once its layout has followed what shows.
  int Width()
  {
    // Layout changes are otherwise applied when events are processed; activating the layout here
    // makes the width current without running the event loop.
    form_.layout()->activate();
    return form_.width();
  }

  // The order of these members matters: the form holds a reference to the links and a plain
  // pointer to the volume. Members are destroyed in reverse, so the form goes before both.
  std::unique_ptr<TRawVolume> row_;
  FakeSegmentFormLinks links_;
  TSegmentForm form_{links_};
  std::pair<int32_t, uint8_t> saved_;
};

TEST_F(SegmentFormTest, ThresholdRangesAddToTheCurrentLabel)
{
  row_->currentLabel = 2;
  form_.MinThresholdEd->setText(QStringLiteral("150"));
  form_.MaxThresholdEd->setText(QStringLiteral("350"));
  // The two buttons select open-ended ranges: this one takes values up to the minimum of 150 (0
  // and 100, voxels 0 and 1), the next takes values from the maximum of 350 (400 and 500, voxels 4
  // and 5).
  form_.SelectThresholdMinBut->click();
  EXPECT_EQ(Selected(*row_, 2, 6), (std::vector<int>{0, 1}));
  form_.SelectThresholdMaxBut->click();
  EXPECT_EQ(Selected(*row_, 2, 6), (std::vector<int>{0, 1, 4, 5})) << "earlier selections stay";
  // Cleared first, since ranges add to the selection and voxels 0, 4 and 5 would otherwise remain.
  form_.ClearSB->click();
  form_.MinThresholdEd->setText(QStringLiteral("300"));
  form_.MaxThresholdEd->setText(QStringLiteral("100"));
  form_.ThresholdApplySB->click();
  // Swapped to 100..300 with both ends included: voxels 1, 2 and 3.
  EXPECT_EQ(Selected(*row_, 2, 6), (std::vector<int>{1, 2, 3})) << "a minimum above the maximum is swapped";
  form_.MaxThresholdEd->setText(QStringLiteral("x"));
  form_.ThresholdApplySB->click();
  EXPECT_EQ(Selected(*row_, 2, 6), (std::vector<int>{1, 2, 3})) << "a text that is no number does nothing";
  EXPECT_EQ(Selected(*row_, 0, 6), std::vector<int>{}) << "other labels untouched";
  // Two open-ended selections, one clear and one applied range make at least four redraws; whether
  // the refused text redraws is left open.
  EXPECT_GE(links_.redraws, 4);

  // Transfers: Subtract from a label into itself clears it.
  form_.UpdateContents();
  // The label list is filled by UpdateContents above, so index 2 is label 2, the same as the
  // current label. Button 2 of the operators is Subtract.
  form_.VolLabelsCB->setCurrentIndex(2);
  form_.OperatorRG->button(2)->setChecked(true);
  form_.TransferFromSB->click();
  EXPECT_EQ(Selected(*row_, 2, 6), std::vector<int>{});
}

// "Dilate" and "Erode" reshape the current label and commit each result to the undo ring:
// in a volume one voxel thick every voxel lies on an outer face, so erosion clears it all.
TEST_F(SegmentFormTest, DilateAndErodeReshapeTheSelectionAndCommitEachStep)
{
  // With undo mode on, each committed step can be taken back with PopLabels at the end of the
  // test.
  row_->SetUndoMode(true);
  form_.MinThresholdEd->setText(QStringLiteral("200"));
  form_.MaxThresholdEd->setText(QStringLiteral("200"));
  form_.ThresholdApplySB->click();
  ASSERT_EQ(Selected(*row_, row_->currentLabel, 6), std::vector<int>{2});
  // Applying the threshold has already redrawn the views, so the two steps below are counted from
  // here.
  const int redraws = links_.redraws;
  form_.DilateBut->click();
  // One step adds the direct neighbours: voxel 2 grows to 1, 2 and 3.
  EXPECT_EQ(Selected(*row_, row_->currentLabel, 6), (std::vector<int>{1, 2, 3}));
  form_.ErodeBut->click();
  EXPECT_EQ(Selected(*row_, row_->currentLabel, 6), std::vector<int>{});
  EXPECT_EQ(links_.redraws, redraws + 2);
  // Each call takes back one commit, the latest first: the selection before Erode, then the single
  // voxel before Dilate.
  row_->PopLabels();
  EXPECT_EQ(Selected(*row_, row_->currentLabel, 6), (std::vector<int>{1, 2, 3})) << "undo of Erode";
  row_->PopLabels();
  EXPECT_EQ(Selected(*row_, row_->currentLabel, 6), std::vector<int>{2}) << "undo of Dilate";
}

TEST_F(SegmentFormTest, SignedVolumesTakeAndShowRealValues)
{
  // Values -300 .. 200 stored 32768 above: the fields, the isovalues they are filled from
  // and the automatic thresholds are real values.
  auto signedRow = MakeVolume(6, 1, 1, [](int x, int, int) { return 32468 + 100 * x; });
  ASSERT_TRUE(signedRow && signedRow->AddLabels());
  // A real value is the stored value plus this offset: 32468 - 32768 = -300 for voxel 0.
  signedRow->valueOffset = -32768;
  signedRow->SetUndoMode(false);
  form_.theVol = signedRow.get();
  signedRow->currentLabel = 1;
  form_.MinThresholdEd->setText(QStringLiteral("-250"));
  form_.MaxThresholdEd->setText(QStringLiteral("50"));
  form_.ThresholdApplySB->click();
  // The typed range -250..50 covers the real values -200, -100 and 0.
  EXPECT_EQ(Selected(*signedRow, 1, 6), (std::vector<int>{1, 2, 3}));
  // Stored in descending order on purpose: the fields must still get the smaller isovalue as the
  // minimum. StoredValue(120) is 120 + 32768 = 32888.
  signedRow->volThresholds = {signedRow->StoredValue(120), signedRow->StoredValue(-80)};
  form_.FillThresholdsFromIsoBut->click();
  EXPECT_EQ(form_.MinThresholdEd->text(), QStringLiteral("-80"));
  EXPECT_EQ(form_.MaxThresholdEd->text(), QStringLiteral("120"));
  links_.answer = true;
  form_.ThresholdAutoClassesCB->setCurrentText(QStringLiteral("2"));
  form_.AutoThresholdApplyBut->click();
  // Two classes need one threshold between them.
  ASSERT_EQ(form_.AutoThresholds().size(), 1u);
  const int32_t t = form_.AutoThresholds()[0];
  // The form keeps the threshold as a stored value, and only the list's text shows the real one.
  // The volume's isovalue below is therefore compared with t itself.
  EXPECT_EQ(form_.AutoThresholdsLB->item(0)->text(), QString::number(t - 32768));
  form_.AutoThresholdsLB->setCurrentRow(0);
  form_.AutoSetThresholdPrimaryBut->click();
  EXPECT_EQ(signedRow->volThresholds[0], t);
  // signedRow is freed when this test returns, before the fixture's form, so the form is pointed
  // back at the fixture's volume.
  form_.theVol = row_.get();
}

TEST_F(SegmentFormTest, AutomaticClassesReplaceTheSelectionsAfterAsking)
{
  // Two materials: 12 voxels near 100, 8 near 400; window 0..499.
  const auto value = [](int x) { return x < 12 ? 95 + x % 3 * 5 : 390 + x % 3 * 10; };
  // The first material takes the values 95, 100 and 105, the second 390, 400 and 410.
  auto v = MakeVolume(20, 1, 1, [&](int x, int, int) { return value(x); });
  ASSERT_TRUE(v && v->AddLabels());
  v->winMin = 0;
  v->winMax = 499;
  v->CalcWin16LookUp();
  // Starts in single-selection mode, so that the switch to multiple selections by the automatic
  // classes can be seen.
  v->undoSegMode = true;
  v->currentLabel = 5;
  // Puts all voxels in label 5, which makes both outcomes visible: 20 voxels remain after a
  // refusal, none after consent.
  v->LabelVoxelsByThreshold(0, 65535);
  form_.theVol = v.get();
  form_.ThresholdAutoClassesCB->setCurrentText(QStringLiteral("2"));
  form_.AutoThresholdApplyBut->click();
  EXPECT_EQ(links_.questions, 1);
  EXPECT_EQ(Selected(*v, 5, 20).size(), 20u) << "declined: nothing changed";

  links_.answer = true;
  form_.AutoThresholdApplyBut->click();
  ASSERT_EQ(form_.AutoThresholds().size(), 1u);
  const int32_t t = form_.AutoThresholds()[0];
  // 105 is the highest value of the first material and 390 the lowest of the second, so a
  // threshold from 105 to 389 parts them.
  EXPECT_GE(t, 105);
  EXPECT_LT(t, 390) << "between the two materials";
  EXPECT_EQ(form_.AutoThresholdsLB->item(0)->text(), QString::number(t)) << "voxel values, not bins";
  EXPECT_TRUE(Selected(*v, 5, 20).empty()) << "every earlier selection cleared";
  // Both ranges include t: a voxel equal to it carries both labels.
  size_t atOrBelow = 0, atOrAbove = 0;
  // Each comparison adds 0 or 1. The upper count is 8, unless t is 105: then the four voxels of
  // value 105 are in both ranges and it is 12.
  for (int x = 0; x < 20; ++x) {
    atOrBelow += value(x) <= t;
    atOrAbove += value(x) >= t;
  }
  EXPECT_EQ(atOrBelow, 12u);
  EXPECT_EQ(Selected(*v, 0, 20).size(), atOrBelow);
  EXPECT_EQ(Selected(*v, 1, 20).size(), atOrAbove);
  // The classes take labels 0 and 1, and the last one written stays current.
  EXPECT_EQ(v->currentLabel, 1);
  EXPECT_FALSE(v->undoSegMode);
  EXPECT_EQ(links_.toggles, 0) << "the toggle would ask again, about the selected volume";
  EXPECT_EQ(links_.shownOn, 1) << "the main window's \"Multiple Selection\" shows the mode";
  EXPECT_TRUE(form_.EnableMultipleCB->isChecked());

  form_.AutoThresholdsLB->setCurrentRow(0);
  form_.AutoSetThresholdSecondaryBut->click();
  EXPECT_EQ(v->volThresholds[1], t);
  EXPECT_EQ(links_.thresholdChanges, 1) << "the histogram window follows";
}

TEST_F(SegmentFormTest, RegionGrowingControlsShareTheirSettings)
{
  RGThresArea = 10000;
  RGThresDir = 0;
  form_.UpdateContents();
  // The track bars count in thousands of the setting, so 10000 shows as 10 and position 25 stores
  // 25000.
  for (QSlider* area : form_.RGThresAreaTB) EXPECT_EQ(area->value(), 10);
  // Moving a single track bar is enough: the setting and the other bars must follow. The direction
  // groups below are checked the same way.
  form_.RGThresAreaTB[3]->setValue(25);
  EXPECT_EQ(RGThresArea, 25000);
  for (QSlider* area : form_.RGThresAreaTB) EXPECT_EQ(area->value(), 25);
  form_.RGThresDirRG[2]->button(3)->click();
  EXPECT_EQ(RGThresDir, 3);
  for (QButtonGroup* group : form_.RGThresDirRG) EXPECT_EQ(group->checkedId(), 3);
  // The track bar holds tenths, rounded to the nearest: a setting of 2.5 stands at 25.
  EXPECT_EQ(form_.RGStatsKappaTB->value(), int(std::nearbyint(RGStatsKappa * 10)));
}

TEST_F(SegmentFormTest, SetValueMenuIsNotReopenedByTheClickThatClosedIt)
{
  form_.show();
  form_.SetValueZeroBut->click();
  ASSERT_TRUE(form_.PopupMenuSetValue->isVisible());
  form_.PopupMenuSetValue->hide();
  form_.SetValueZeroBut->click();
  EXPECT_FALSE(form_.PopupMenuSetValue->isVisible()) << "within 500 ms of closing";
  // Stopping the timer stands in for waiting until the 500 ms are over.
  form_.TimerPopup->stop();
  form_.SetValueZeroBut->click();
  EXPECT_TRUE(form_.PopupMenuSetValue->isVisible());
  form_.PopupMenuSetValue->hide();

  // "Zero (0)" writes 0 into the selected voxels.
  row_->currentLabel = 0;
  // Selects voxels 3 and 4. Voxel 5 lies outside the range and must keep its 500.
  row_->LabelVoxelsByThreshold(300, 400);
  form_.findChild<QAction*>("ActionSetValue0")->trigger();
  EXPECT_EQ(row_->theVoxels16[row_->VoxelAddress(3, 0, 0)], 0);
  EXPECT_EQ(row_->theVoxels16[row_->VoxelAddress(5, 0, 0)], 500);
}

// Single selection shows Undo (the program's action) and hides the label choice, colour,
// rename and drawer, so the window is narrower; multiple selections show them with the
// drawer closed, and its handle opens it.
TEST_F(SegmentFormTest, SelectionModeDecidesWhatShowsAndTheWindowsWidth)
{
  int undos = 0;
  QObject::connect(&links_.undo, &QAction::triggered, [&] { ++undos; });
  form_.show();
  // Measured in multiple-selection mode with the drawer closed; the later widths are compared with
  // this one because absolute widths depend on style and font.
  const int multipleWidth = Width();
  // isVisible is true only when the parents are shown too, so the form has to be shown before
  // these checks.
  EXPECT_TRUE(form_.ActiveSelCB->isVisible());
  EXPECT_TRUE(form_.DrawerBut->isVisible());
  EXPECT_FALSE(form_.PCopy->isVisible()) << "shown with the drawer closed";
  EXPECT_FALSE(form_.UndoBut->isVisible());
  form_.DrawerBut->click();
  EXPECT_TRUE(form_.PCopy->isVisible());
  EXPECT_GT(Width(), multipleWidth);
  form_.DrawerBut->click();
  EXPECT_EQ(Width(), multipleWidth);

  row_->SetUndoMode(true);
  // The mode is changed on the volume, and the form shows it after this call.
  form_.UpdateContents();
  EXPECT_FALSE(form_.ActiveSelCB->isVisible());
  EXPECT_FALSE(form_.PanelTempColor->isVisible());
  EXPECT_FALSE(form_.RenameBut->isVisible());
  EXPECT_FALSE(form_.DrawerBut->isVisible());
  EXPECT_TRUE(form_.UndoBut->isVisible());
  EXPECT_LT(Width(), multipleWidth);
  form_.UndoBut->click();
  EXPECT_EQ(undos, 1);
  // The button takes its enabled state from the action, so disabling the action is all that is
  // done here.
  links_.undo.setEnabled(false);
  EXPECT_FALSE(form_.UndoBut->isEnabled()) << "follows the program's Undo";
}

// The current label's name and colour through their dialogs, as the user answers them.
TEST_F(SegmentFormTest, RenameAndColourChangeTheCurrentLabel)
{
  row_->currentLabel = 3;
  row_->theLabelsInfo[3].name = "Soft";
  form_.show();
  form_.UpdateContents();
  struct Answer {
    const char* typed;
    bool ok;
    const char* name;
  } answers[] = {{"Bone", true, "Bone"}, {"Teeth", false, "Bone"}, {"", true, ""}};
  for (const Answer& a : answers) {
    QString caption, prompt, shown;
    // The handler is set up before the click, because the click does not return until the modal
    // dialog has been answered.
    WhenModalShown([&](QWidget* dialog) {
      auto* input = qobject_cast<QInputDialog*>(dialog);
      ASSERT_NE(input, nullptr);
      caption = input->windowTitle();
      prompt = input->labelText();
      shown = input->textValue();
      input->setTextValue(QString::fromUtf8(a.typed));
      a.ok ? input->accept() : input->reject();
    });
    // A copy rather than a reference, since the click changes the name it is compared with.
    const std::string before = row_->theLabelsInfo[3].name;
    QTest::mouseClick(form_.RenameBut, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Input"));
    EXPECT_EQ(prompt, QStringLiteral("Enter name:"));
    EXPECT_EQ(shown.toStdString(), before) << "starts with the current name";
    EXPECT_EQ(row_->theLabelsInfo[3].name, a.name) << a.typed;
  }
  form_.theVol->theLabelsInfo[3].name = "Bone";
  form_.UpdateContents();
  // The list item carries the label's name once the contents are updated.
  EXPECT_EQ(form_.ActiveSelCB->itemText(3), QStringLiteral("Bone"));

  CreateSharedColorDialog();
  // BalloonTip is a global pointer. It is aimed at a local balloon whose text can be read, and
  // must be put back before that balloon goes out of scope.
  TMyBalloonTip* const savedBalloon = BalloonTip;
  TMyBalloonTip balloon;
  BalloonTip = &balloon;
  // The stored triple is ordered blue, green, red, so QColor(200, 100, 50) is expected as {50,
  // 100, 200}. The cancelled case expects the colour of the case before it.
  struct Colour {
    QColor chosen;
    bool ok;
    tagRGBTRIPLE stored;
    bool warned;
  } colours[] = {{QColor(200, 100, 50), true, {50, 100, 200}, false},
                 {QColor(10, 20, 30), false, {50, 100, 200}, false},
                 {QColor(20, 40, 60, 0), true, {60, 40, 20}, true}};
  for (const Colour& c : colours) {
    balloon.Close();
    // Emptied for each case, so that a warning from an earlier one cannot pass for a new one.
    balloon.ti.text.clear();
    WhenModalShown([&](QWidget* dialog) {
      auto* chooser = qobject_cast<QColorDialog*>(dialog);
      ASSERT_NE(chooser, nullptr);
      chooser->setCurrentColor(c.chosen);
      c.ok ? chooser->accept() : chooser->reject();
    });
    const int redraws = links_.redraws;
    QTest::mouseClick(form_.PanelTempColor, Qt::LeftButton);
    const tagRGBTRIPLE& stored = row_->theLabelsInfo[3].color;
    EXPECT_EQ(std::tie(stored.rgbtBlue, stored.rgbtGreen, stored.rgbtRed),
              std::tie(c.stored.rgbtBlue, c.stored.rgbtGreen, c.stored.rgbtRed))
        << c.chosen.name().toStdString();
    // The views are redrawn exactly when the dialog was accepted.
    EXPECT_EQ(links_.redraws > redraws, c.ok);
    EXPECT_EQ(balloon.ti.text,
              c.warned ? QStringLiteral("Colour is completely transparent and may not show.")
                       : QString());
  }
  EXPECT_TRUE(form_.PanelTempColor->styleSheet().contains(QColor(20, 40, 60).name()))
      << "the panel shows the label's colour";
  balloon.Close();
  BalloonTip = savedBalloon;
}

// The statistics box: title, no icon, one Close button, the five lines in order.
TEST_F(SegmentFormTest, StatisticsOfTheSelectedVoxels)
{
  row_->currentLabel = 0;
  row_->LabelVoxelsByThreshold(100, 300);  // voxels 1, 2, 3: values 100, 200, 300
  QString title, text;
  WhenModalShown([&](QWidget* dialog) {
    title = dialog->findChild<QLabel*>("MainInstruction")->text();
    if (auto* content = dialog->findChild<QLabel*>("Content")) text = content->text();
    // Closing the box ends its modal loop and lets the mouse click below return.
    dialog->findChild<QAbstractButton*>("Close")->click();
  });
  QTest::mouseClick(form_.CalcStatsBut, Qt::LeftButton);
  EXPECT_EQ(title, QStringLiteral("Statistics of selected voxels"));
  // The lines are joined with a carriage return and a line feed; splitting at the line feed alone
  // would leave the former at the end of each line.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 5) << text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("Voxels: 3"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Volume (mm³): ")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Surface area (mm²): ")));
  // (100 + 200 + 300) / 3 = 200. The volume and surface lines are checked by their beginnings
  // only.
  EXPECT_EQ(lines[3], QStringLiteral("Average density: 200.00"));
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Average density of external surface: ")));
}

// The similarity track bars and the brush: positions from the settings, settings from
// the positions; a change of one half-size stores all three.
TEST_F(SegmentFormTest, SimilarityAndBrushControlsWriteTheirSettings)
{
  // These six settings are globals too, but the fixture does not save them, so this test copies
  // them and writes them back at its end.
  const auto saved =
      std::make_tuple(RGStatsKappa, RGStatsWeightP, BrushSizeX, BrushSizeY, BrushSizeZ, BrushShape);
  RGStatsKappa = 1.0f;
  RGStatsWeightP = 0.5f;
  BrushSizeX = BrushSizeY = BrushSizeZ = 3;
  BrushShape = 0;
  form_.UpdateContents();
  // The first track bar counts tenths (1.0 gives 10), the second hundredths (0.5 gives 50).
  EXPECT_EQ(form_.RGStatsKappaTB->value(), 10);
  EXPECT_EQ(form_.RGStatsWeightPTB->value(), 50);
  form_.RGStatsKappaTB->setValue(25);
  form_.RGStatsWeightPTB->setValue(80);
  EXPECT_FLOAT_EQ(RGStatsKappa, 2.5f);
  EXPECT_FLOAT_EQ(RGStatsWeightP, 0.8f);
  BrushSizeX = 9;  // changed elsewhere; the up-downs still show 3
  form_.BrushZSizeUD->stepUp();
  // The step stores what all three fields show, so the 9 set behind the form's back is replaced by
  // 3 while z becomes 4.
  EXPECT_EQ(std::tie(BrushSizeX, BrushSizeY, BrushSizeZ), std::make_tuple(3, 3, 4));
  form_.BrushShapeRG->button(1)->click();
  EXPECT_EQ(BrushShape, 1);
  std::tie(RGStatsKappa, RGStatsWeightP, BrushSizeX, BrushSizeY, BrushSizeZ, BrushShape) = saved;
}

}  // namespace
