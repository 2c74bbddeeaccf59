// The histogram window's commands without a display: widgets and their limit, selecting
// voxels, automatic thresholds through the menu against skimage, applying, and the
// transfer-function files (Save, Save As, Open; failed and empty saves keep the file).
#include "ui/volume/transfer_funct_dlg.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/program/program_folders.h"
#include "framework/widgets/modal_driver.h"
#include "platform/ini_file.h"
#include "support/help_topics.h"
#include "support/temp_folder.h"
#include "ui/volume/histogram_pane_rules.h"
#include "ui/volume/up_down_buttons.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_file.h"
#include "volume/render/transfer_widget.h"

namespace {

std::string ReadFile(const std::string& name)
{
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program as the window sees it: the selected volume, the display changes asked for,
// labels made on request, the segmentation windows shown and the default stored. Nothing
// is drawn.
class FakeTransferFunctLinks final : public TTransferFunctLinks {
public:
  TRawVolume* SelectedVolume() override { return selected; }
  bool RenderPane(int, int, bool, const std::function<void()>&, Bitmap&) override { return false; }
  bool RendererReady() override { return ready; }
  void DrawDisplay() override {}
  void DrawDisplayConditional(TDrawChangeParam change, int32_t) override { changes.push_back(change); }
  void UpdateActions() override {}
  void Closed() override {}
  void FunctionFileChanged() override {}
  bool EditThreshold(TRawVolume&, int32_t) override { return false; }
  bool AddLabels(TRawVolume& v) override { return v.HasLabels || v.AddLabels(); }
  void ShowSegmentation(TRawVolume&) override { ++segmentationsShown; }
  void SetDefault(const std::string& name) override { defaultName = name; }

  TRawVolume* selected = nullptr;
  bool ready = false;
  std::vector<TDrawChangeParam> changes;
  int segmentationsShown = 0;
  std::string defaultName;
};

class TransferFunctDlgTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedFolder_ = RenderingFolder;
    RenderingFolder = folder_.Str() + "/";
    TransferWidgets.clear();
  }
  void TearDown() override
  {
    TransferWidgets.clear();
    RenderingFolder = savedFolder_;
  }
  // The 32 x 32 x 16 volume of three materials, window 100..499, histograms computed.
  void MakeVolume()
  {
    volume_.xnum = 32;
    volume_.ynum = 32;
    volume_.znum = 16;
    ASSERT_EQ(volume_.RestructureToBricksMetaBricks(
                  ReadFile(std::string(MORVANE_TEST_DATA) + "/volume/otsu_three_materials.raw"), 0,
                  2, nullptr),
              EC_NoError);
    volume_.winMin = 100;
    volume_.winMax = 499;
    volume_.CalcWin16LookUp();
    volume_.CalculateHistogramForTransferFunct(nullptr);
    links_.selected = &volume_;
  }
  // Runs run answering the message boxes with the button `answer` (Close where it is not
  // offered) and the file dialogs with `file`; the messages' titles go to messages_.
  void Answering(const std::function<void()>& run, const QString& answer = QStringLiteral("Close"),
                 const QString& file = QString())
  {
    AnswerModals(run, [&](QWidget* dialog) {
      if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
        ChooseFile(*chooser, file);
        return;
      }
      if (auto* title = dialog->findChild<QLabel*>("MainInstruction"))
        messages_.push_back(title->text());
      // The asked answer where offered, else Close.
      QAbstractButton* chosen = nullptr;
      for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        const QString text = b->text().remove(QLatin1Char('&'));
        if (text == answer || (!chosen && text == QStringLiteral("Close"))) chosen = b;
      }
      if (chosen) QMetaObject::invokeMethod(chosen, "click", Qt::QueuedConnection);
    });
  }
  void AddBoxes(int n)
  {
    for (int i = 0; i < n; ++i) dialog_.ActionWidgAdd0->trigger();
  }

  TempFolder folder_;
  std::string savedFolder_;
  TRawVolume volume_;
  std::vector<QString> messages_;
  FakeTransferFunctLinks links_;
  TTransferFunctDlg dialog_{links_};
};

TEST_F(TransferFunctDlgTest, WidgetCommandsKeepTheListInOrderAndBounded)
{
  AddBoxes(3);
  ASSERT_EQ(TransferWidgets.size(), 3u);
  EXPECT_EQ(dialog_.selWidgIdx, 2);
  const TTransferWidget* first = TransferWidgets[0].get();
  dialog_.selWidgIdx = 0;
  dialog_.ActionBringToFront->trigger();
  EXPECT_EQ(TransferWidgets.back().get(), first);
  EXPECT_EQ(dialog_.selWidgIdx, 2);
  dialog_.ActionSendToBack->trigger();
  EXPECT_EQ(TransferWidgets.front().get(), first);
  EXPECT_EQ(dialog_.selWidgIdx, 0);
  dialog_.ActionWidgDelete->trigger();
  EXPECT_EQ(TransferWidgets.size(), 2u);
  EXPECT_EQ(dialog_.selWidgIdx, -1);

  AddBoxes(98);
  ASSERT_EQ(TransferWidgets.size(), 100u);
  Answering([this] { dialog_.ActionWidgAdd3->trigger(); });
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], QStringLiteral("Cannot create more then 100 widgets."));
  EXPECT_EQ(TransferWidgets.size(), 100u);
}

TEST_F(TransferFunctDlgTest, AutoApplyFillsTheSelectedVolumesTable)
{
  MakeVolume();
  dialog_.UpdateActionsAndMenus();
  AddBoxes(1);  // covers intensity classes 87..167, gradients 0..100
  TTransferWidget& box = *TransferWidgets[0];
  const auto opacityAt = [this](int i, int g) {
    return volume_.theLUT[size_t(i) * 256 + size_t(g)].opacity;
  };
  EXPECT_GT(opacityAt(127, 10), 0);
  EXPECT_EQ(opacityAt(30, 10), 0);
  box.origin.x = 10;
  dialog_.ActionOptionsAutoApply->setChecked(false);
  dialog_.ActionWidgetTransIncrease->trigger();  // preview only: the table stays
  EXPECT_EQ(opacityAt(30, 10), 0);
  links_.changes.clear();
  dialog_.ActionApplyFunction->trigger();
  EXPECT_GT(opacityAt(30, 10), 0);
  EXPECT_EQ(links_.changes, std::vector<TDrawChangeParam>{dcpTransferFunctionWidgets});
}

TEST_F(TransferFunctDlgTest, OtsuThresholdsAgreeWithSkimageWithinOneBin)
{
  MakeVolume();
  std::istringstream expected(
      ReadFile(std::string(MORVANE_TEST_DATA) + "/volume/otsu_three_materials.txt"));
  int32_t t0 = 0, t1 = 0;
  expected >> t0 >> t1;
  dialog_.ActionThresholdsAutoOtsu->trigger();
  EXPECT_NEAR(volume_.volThresholds[0], t0, 1);
  EXPECT_NEAR(volume_.volThresholds[1], t1, 1);
}

TEST_F(TransferFunctDlgTest, BottomBarStepsAndAppliesThePendingWindow)
{
  MakeVolume();
  volume_.tempwinMin = 100;
  volume_.tempwinMax = 355;
  dialog_.UpdateActionsAndMenus();
  EXPECT_FALSE(dialog_.ApplyMinMaxBut->isEnabled());
  EXPECT_EQ(dialog_.WinMinUD->Min(), volume_.globalMin + UpDownOffset);
  EXPECT_EQ(dialog_.WinMinUD->Position(), 100 + UpDownOffset);
  dialog_.WinMaxUD->Previous->click();  // would leave less than 255 values
  EXPECT_EQ(volume_.tempwinMax, 355);
  dialog_.WinMinUD->Previous->click();
  EXPECT_EQ(volume_.tempwinMin, 99);
  EXPECT_EQ(dialog_.WinMinLbl->text(), QStringLiteral("99"));
  ASSERT_TRUE(dialog_.ApplyMinMaxBut->isEnabled());
  links_.changes.clear();
  dialog_.ApplyMinMaxBut->click();
  EXPECT_EQ(links_.changes, std::vector<TDrawChangeParam>{dcpHistoRecalc}) << "the views that show it redraw";
  EXPECT_EQ(volume_.winMin, 99);
  EXPECT_EQ(volume_.winMax, 355);
  EXPECT_FALSE(volume_.dirtyWinMinMax);
  EXPECT_FALSE(dialog_.ApplyMinMaxBut->isEnabled());
  EXPECT_EQ(volume_.Win16bitLUT[355], 255);

  // "Clip Window Maximum by" 1.0% applies at once: the largest value at or above which
  // at least 1% of the voxels above the lowest value lie, counted here from the file.
  dialog_.findChild<QAction*>("ActionWinClipMax010")->trigger();
  const std::string raw =
      ReadFile(std::string(MORVANE_TEST_DATA) + "/volume/otsu_three_materials.raw");
  int64_t counted = 0, atOrAbove = 0, above = 0;
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    const int v = uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8;
    counted += v > volume_.globalMin;
    atOrAbove += v >= volume_.winMax;
    above += v > volume_.winMax;
  }
  EXPECT_GE(atOrAbove * 100, counted);
  EXPECT_LT(above * 100, counted);
  EXPECT_EQ(volume_.winMax, volume_.tempwinMax);
  EXPECT_FALSE(dialog_.ApplyMinMaxBut->isEnabled());
}

// The view commands invert their flag and check state; Auto Apply inverts only its own.
// The value commands need a volume: "Transform Voxel Values to Selected Range" moves the
// window 100..499 to 0..399 with the thresholds (400 and 1200 by default, the second held
// at the top), "Convert Voxels Values to 8 Bits" then makes the range 0..255, and the
// window stays the new one after the Apply that ends both.
TEST_F(TransferFunctDlgTest, ViewTogglesAndVoxelValueCommands)
{
  const bool wasLog = LogarithmicHistograms;
  dialog_.ActionViewLogHisto->trigger();
  EXPECT_EQ(LogarithmicHistograms, !wasLog);
  EXPECT_EQ(dialog_.ActionViewLogHisto->isChecked(), !wasLog);
  dialog_.ActionViewLogHisto->trigger();
  EXPECT_EQ(LogarithmicHistograms, wasLog);
  const bool wasOutlines = DrawWidgetOutlinesOnly;
  dialog_.ActionOptionsOutlineOnly->trigger();
  EXPECT_EQ(DrawWidgetOutlinesOnly, !wasOutlines);
  dialog_.ActionOptionsOutlineOnly->trigger();
  ASSERT_TRUE(dialog_.ActionOptionsAutoApply->isChecked());
  dialog_.ActionOptionsAutoApply->trigger();
  EXPECT_FALSE(dialog_.ActionOptionsAutoApply->isChecked());
  dialog_.ActionOptionsAutoApply->trigger();

  dialog_.ActionWinClipVoxels->trigger();  // no volume: nothing happens
  MakeVolume();
  volume_.tempwinMin = volume_.winMin;
  volume_.tempwinMax = volume_.winMax;
  ASSERT_LT(volume_.globalMin, 100);
  dialog_.ActionWinClipVoxels->trigger();
  EXPECT_EQ(volume_.globalMin, 0);
  EXPECT_EQ(volume_.globalMax, 399);
  EXPECT_EQ(volume_.winMin, 0);
  EXPECT_EQ(volume_.winMax, 399);
  EXPECT_EQ(volume_.volThresholds, (std::array<int32_t, 2>{300, 399}));
  dialog_.ActionConvert8Bit->trigger();
  EXPECT_EQ(volume_.globalMax, 255);
  EXPECT_EQ(volume_.winMax, 255);
  EXPECT_EQ(volume_.volThresholds[1], 255);
  EXPECT_FALSE(volume_.dirtyWinMinMax);
}

TEST_F(TransferFunctDlgTest, TheBottomBarShowsRealValues)
{
  // The three materials stored 32768 above their values: the range and the pending
  // window read as values below 0.
  MakeVolume();
  volume_.valueOffset = -32768;
  volume_.tempwinMin = 100;
  volume_.tempwinMax = 499;
  dialog_.UpdateActionsAndMenus();
  EXPECT_EQ(dialog_.GlobalMinLbl->text(), QString::number(int(volume_.globalMin) - 32768));
  EXPECT_EQ(dialog_.GlobalMaxLbl->text(), QString::number(int(volume_.globalMax) - 32768));
  EXPECT_EQ(dialog_.WinMinLbl->text(), QStringLiteral("-32668"));
  EXPECT_EQ(dialog_.WinMaxLbl->text(), QStringLiteral("-32269"));
  dialog_.WinMinUD->Next->click();
  EXPECT_EQ(volume_.tempwinMin, 101);
  EXPECT_EQ(dialog_.WinMinLbl->text(), QStringLiteral("-32667"));
}

TEST_F(TransferFunctDlgTest, SelectVoxelsNeedsOneWidget)
{
  MakeVolume();
  dialog_.UpdateActionsAndMenus();
  AddBoxes(2);
  dialog_.selWidgIdx = -1;
  Answering([this] { dialog_.ActionSelectVoxels->trigger(); });
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], QStringLiteral("No transfer function widget has been selected."));
  EXPECT_EQ(links_.segmentationsShown, 0);

  dialog_.selWidgIdx = 0;
  dialog_.ActionSelectVoxels->trigger();
  ASSERT_TRUE(volume_.HasLabels);
  EXPECT_EQ(links_.segmentationsShown, 1);
  EXPECT_GT(volume_.CountLabels(), 0);
}

TEST_F(TransferFunctDlgTest, SaveAsOpenAndSaveRoundTrip)
{
  AddBoxes(1);
  dialog_.ActionWidgAdd3->trigger();
  TransferWidgets[0]->origin = {12, 34};
  TransferWidgets[1]->colors[0].rgbtBlue = 3;
  // A typed name without extension gets ".vtf".
  Answering([this] { dialog_.ActionFileSaveAs->trigger(); }, QStringLiteral("Close"),
            QString::fromStdString(folder_.Str() + "/mine"));
  const std::string file = folder_.Str() + "/mine.vtf";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(dialog_.fileName, file);
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Histogram and Transfer Function - mine.vtf"));
  dialog_.ActionOptionsSetDefault->trigger();
  EXPECT_EQ(links_.defaultName, "mine.vtf");

  TransferWidgets.clear();
  dialog_.fileName.clear();
  Answering([this] { dialog_.ActionFileOpen->trigger(); }, QStringLiteral("Close"),
            QString::fromStdString(file));
  ASSERT_EQ(TransferWidgets.size(), 2u);
  EXPECT_EQ(TransferWidgets[0]->origin.x, 12);
  EXPECT_EQ(TransferWidgets[0]->origin.y, 34);
  EXPECT_EQ(TransferWidgets[1]->kind, twtOneD);
  EXPECT_EQ(TransferWidgets[1]->colors[0].rgbtBlue, 3);

  // Save over a file of five widgets, answered Yes: exactly the two sections remain.
  AddBoxes(3);
  Answering([this] { dialog_.ActionFileSave->trigger(); }, QStringLiteral("Yes"));
  TransferWidgets.resize(2);
  messages_.clear();
  Answering([this] { dialog_.ActionFileSave->trigger(); }, QStringLiteral("Yes"));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            QStringLiteral("Transfer Function file exists and will be overwritten. Are you sure?"));
  const StringList sections = IniFile(file).ReadSections();
  ASSERT_EQ(sections.Count(), 2);
  EXPECT_EQ(sections[0], "Widget0");
  EXPECT_EQ(sections[1], "Widget1");
  // Answered No: nothing written.
  TransferWidgets.resize(1);
  Answering([this] { dialog_.ActionFileSave->trigger(); }, QStringLiteral("No"));
  EXPECT_EQ(LoadTransferFunction(file).size(), 2u);
}

TEST_F(TransferFunctDlgTest, FailedAndEmptySavesKeepTheOldFunction)
{
  const std::string file = folder_.Str() + "/old.vtf";
  AddBoxes(2);
  ASSERT_TRUE(dialog_.WriteToFile(file));
  const std::string before = ReadFile(file);
  dialog_.fileName = file;

  // A file that cannot be written: reported, the old function intact.
  chmod(file.c_str(), 0444);
  TransferWidgets.resize(1);
  Answering([this] { dialog_.ActionFileSave->trigger(); }, QStringLiteral("Yes"));
  EXPECT_EQ(messages_.back(), QStringLiteral("The transfer function could not be saved."));
  EXPECT_EQ(ReadFile(file), before);
  chmod(file.c_str(), 0644);

  // Saving an empty list neither deletes nor empties the file.
  TransferWidgets.clear();
  messages_.clear();
  Answering([this] { dialog_.ActionFileSave->trigger(); }, QStringLiteral("Yes"));
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), QStringLiteral("There is no transfer function to save."));
  EXPECT_EQ(ReadFile(file), before);
}

TEST_F(TransferFunctDlgTest, LoadAndApplyAppliesWhateverAutoApplySays)
{
  MakeVolume();
  AddBoxes(1);
  ASSERT_TRUE(dialog_.WriteToFile(folder_.Str() + "/a.vtf"));
  TransferWidgets.clear();
  volume_.FillLUT();
  dialog_.ActionOptionsAutoApply->setChecked(false);
  dialog_.fileName = folder_.Str() + "/a.vtf";
  dialog_.LoadAndApplyTransferFunction();
  ASSERT_EQ(TransferWidgets.size(), 1u);
  EXPECT_GT(volume_.theLUT[127 * 256 + 10].opacity, 0);

  // A missing file: an empty function, the caption without a name, the table cleared.
  dialog_.fileName = folder_.Str() + "/missing.vtf";
  dialog_.LoadAndApplyTransferFunction();
  EXPECT_TRUE(TransferWidgets.empty());
  EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Histogram and Transfer Function"));
  EXPECT_EQ(volume_.theLUT[127 * 256 + 10].opacity, 0);
}

// Without the program's renderer the panes are left out of the window; with it they show.
TEST_F(TransferFunctDlgTest, PanesShowOnlyWithTheRenderer)
{
  dialog_.show();
  EXPECT_FALSE(dialog_.Splitter1->isVisible());
  dialog_.hide();
  links_.ready = true;
  dialog_.show();
  EXPECT_TRUE(dialog_.Splitter1->isVisible());
  dialog_.hide();
}

// F1 opens the window's page; Delete removes the selected widget wherever the focus is;
// hiding and showing again keep the selection and the file; the lower pane's height is
// kept between 1 and the split's room.
TEST_F(TransferFunctDlgTest, KeysReopeningAndTheSplit)
{
  const HelpTopics help;
  dialog_.show();
  dialog_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog_));
  QTest::keyClick(&dialog_, Qt::Key_F1);
  EXPECT_EQ(help.topics, std::vector<int32_t>{282});

  AddBoxes(2);
  dialog_.fileName = folder_.Str() + "/kept.vtf";
  dialog_.hide();
  dialog_.show();
  EXPECT_EQ(dialog_.selWidgIdx, 1);
  EXPECT_EQ(dialog_.fileName, folder_.Str() + "/kept.vtf");
  dialog_.ApplyMinMaxBut->setEnabled(true);
  dialog_.ApplyMinMaxBut->setFocus();
  QTest::keyClick(dialog_.ApplyMinMaxBut, Qt::Key_Delete);
  EXPECT_EQ(TransferWidgets.size(), 1u);
  EXPECT_EQ(dialog_.selWidgIdx, -1);

  links_.ready = true;
  dialog_.hide();
  dialog_.show();
  QApplication::processEvents();
  const int room = dialog_.Splitter1->height() - dialog_.Splitter1->handleWidth();
  dialog_.SetPanelHeight(0);
  EXPECT_EQ(dialog_.PanelHeight(), 1);
  dialog_.SetPanelHeight(room - 2);
  EXPECT_EQ(dialog_.PanelHeight(), room - 3);
  dialog_.SetPanelHeight(80);
  EXPECT_EQ(dialog_.PanelHeight(), 80);
  dialog_.hide();
}

}  // namespace
