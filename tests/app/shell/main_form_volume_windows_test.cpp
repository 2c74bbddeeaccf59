// The volume windows in the real main window: "Save Image Stack..." on the selected
// volume, driven through its dialog and the folder chooser; the threshold, segmentation
// and histogram windows and the links they reach the window through.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/panels/volume_page.h"
#include "app/shell/main_form_volume_window_links.h"
#include "app/shell/shell_steps.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/widgets/modal_driver.h"
#include "main_window_fixture.h"
#include "platform/bitmap.h"
#include "ui/volume/segment_form.h"
#include "ui/volume/threshold_prop_dlg.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "ui/volume/volume_save_stack_form.h"
#include "volume/record/raw_volume.h"
#include "volume/volume_samples.h"

namespace {

class MainFormVolumeWindows : public MainWindowTest {
protected:
  // A patient holding a 3 x 2 x 12 volume (voxel value 10 z + x), window 0..255, selected.
  TRawVolume& SelectVolume()
  {
    auto patient = std::make_unique<TQXPatient>();
    TQXPatient* p = patient.get();
    auto volume = MakeVolume(3, 2, 12, [](int x, int, int z) { return 10 * z + x; });
    EXPECT_NE(volume, nullptr);
    volume->winMin = 0;
    volume->winMax = 255;
    volume->CalcWin16LookUp();
    TRawVolume* raw = volume.get();
    p->InsertChildLastPos(std::move(volume));
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(p, raw);
    Form().UpdateActionsAndMenus();
    return *raw;
  }

  // Runs "Save Image Stack..." choosing `folder` (once) and the prefix; the texts of the
  // messages shown after saving go to `messages`.
  void SaveStack(const std::string& folder, const QString& prefix, std::vector<QString>& messages)
  {
    int shown = 0;
    AnswerModals([this] { Form().Action(ActionId::ActionVolSaveImageStack)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     ChooseFile(*chooser, QString::fromStdString(folder));
                   } else if (auto* form = qobject_cast<TVolumeSaveStackForm*>(dialog)) {
                     form->PrefixEd->setText(prefix);
                     const bool chooseFolder = ++shown == 1 && !folder.empty();
                     QMetaObject::invokeMethod(chooseFolder ? form->FolderBut : form->OKBtn,
                                               "click", Qt::QueuedConnection);
                   } else if (auto* instruction = dialog->findChild<QLabel*>("MainInstruction")) {
                     messages.push_back(instruction->text());
                     QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                   }
                 });
  }
};

TEST_F(MainFormVolumeWindows, SaveImageStackWritesTheSlicesIntoTheChosenFolder)
{
  SelectVolume();
  QAction* action = Form().Action(ActionId::ActionVolSaveImageStack);
  ASSERT_TRUE(action->isEnabled());
  const std::string folder = folder_.File("stack");
  std::filesystem::create_directory(folder);
  std::vector<QString> messages;
  SaveStack(folder, QStringLiteral("ct"), messages);
  EXPECT_TRUE(messages.empty());
  auto* form = Form().findChild<TVolumeSaveStackForm*>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->DirEd->text().toStdString(), folder + "/");
  EXPECT_EQ(form->ExampleLbl->text().toStdString(), folder + "/ct01.PNG");
  EXPECT_EQ(action->toolTip(), QStringLiteral("Save Volume as an Image Stack"));
  for (int z = 0; z < 12; ++z) {
    const std::string name = folder + "/ct" + (z < 10 ? "0" : "") + std::to_string(z) + ".png";
    ASSERT_TRUE(std::filesystem::exists(name)) << name;
    Bitmap picture;
    picture.LoadFromFile(name);
    EXPECT_EQ(picture.Pixel(2, 1), 0xFF000000u | uint32_t(10 * z + 2) * 0x010101u) << name;
  }

  // Again into the same folder, kept from the last time: existing files are skipped
  // silently, the missing one is written.
  const auto kept = std::filesystem::last_write_time(folder + "/ct04.png");
  std::filesystem::remove(folder + "/ct05.png");
  SaveStack(std::string(), QStringLiteral("ct"), messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(std::filesystem::exists(folder + "/ct05.png")) << "the missing slice is written";
  EXPECT_EQ(std::filesystem::last_write_time(folder + "/ct04.png"), kept) << "not overwritten";
}

// "Primary..." and "Secondary..." of the Volume page open the threshold properties of the
// selected volume: OK keeps the edited isovalue, Cancel restores the one before.
TEST_F(MainFormVolumeWindows, ThresholdButtonsEditTheSelectedVolumesThresholds)
{
  TRawVolume& volume = SelectVolume();
  volume.volThresholds = {50, 60};
  auto* page = Form().findChild<TVolumePage*>("TabVolume");
  ASSERT_NE(page, nullptr);
  const auto edit = [](const char* value, const char* button) {
    WhenModalShown([value, button](QWidget* dialog) {
      auto* form = qobject_cast<TThresholdPropDlg*>(dialog);
      ASSERT_NE(form, nullptr);
      form->IsovalueEd->setText(QString::fromLatin1(value));
      QMetaObject::invokeMethod(form->findChild<QPushButton*>(button), "click",
                                Qt::QueuedConnection);
    });
  };
  edit("120", "OKBut");
  page->RenderOptIso2But->click();
  EXPECT_EQ(volume.volThresholds[1], 120);
  EXPECT_EQ(volume.volThresholds[0], 50);
  edit("7", "CancelBut");
  page->RenderOptIso1But->click();
  EXPECT_EQ(volume.volThresholds[0], 50) << "restored on Cancel";
}

// "Segmentation..." on the 3D page allocates the labels of the selected volume and shows
// the window; a threshold range selects voxels of the current label; leaving the 3D page
// hides the window.
TEST_F(MainFormVolumeWindows, SegmentationWindowSelectsVoxelsOfTheSelectedVolume)
{
  TRawVolume& volume = SelectVolume();
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Form().UpdateActionsAndMenus();
  QAction* action = Form().Action(ActionId::ActionVolSegmentation);
  ASSERT_TRUE(action->isEnabled());
  EXPECT_FALSE(volume.HasLabels);
  action->trigger();
  auto* form = Form().findChild<TSegmentForm*>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(volume.HasLabels);
  EXPECT_EQ(form->theVol, &volume);

  // Values 10 z + x: the range 30..41 holds slices z = 3 and 4 at x <= 1 (0..2 at z = 3).
  form->MinThresholdEd->setText(QStringLiteral("30"));
  form->MaxThresholdEd->setText(QStringLiteral("41"));
  form->ThresholdApplySB->click();
  const auto bit = uint8_t(1u << volume.currentLabel);
  int selected = 0;
  for (int z = 0; z < 12; ++z)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        const bool in = (volume.theLabelVoxels[volume.VoxelAddress(x, y, z)] & bit) != 0;
        const int value = 10 * z + x;
        EXPECT_EQ(in, value >= 30 && value <= 41) << x << "," << y << "," << z;
        selected += in;
      }
  EXPECT_EQ(selected, 2 * (3 + 2));

  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet2D);
  Form().UpdateActionsAndMenus();
  EXPECT_FALSE(form->isVisible()) << "hidden while Segmentation... is disabled";
}

// The segmentation window first stands in the middle of the main window, and F1 in it
// opens its own help page.
TEST_F(MainFormVolumeWindows, SegmentationWindowOpensCentredWithItsHelp)
{
  SelectVolume();
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Form().UpdateActionsAndMenus();
  Form().move(Form().pos() + QPoint(40, 30));
  Form().Action(ActionId::ActionVolSegmentation)->trigger();
  TSegmentForm* form = Form().SegmentForm;
  ASSERT_NE(form, nullptr);
  const QPoint offset = form->frameGeometry().center() - Form().frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2);

  std::string helpPage;
  Form().OpenHelpPage = [&helpPage](const std::string& page) { helpPage = page; };
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::keyClick(form, Qt::Key_F1);
  EXPECT_EQ(helpPage, HelpPageFor(227));
}

// The histogram and segmentation windows are made with the window's own links: the sticky
// buttons are the window's tool actions, the question before automatic classes is the
// window's message box, and a threshold set in the segmentation window reaches the shown
// histogram window.
TEST_F(MainFormVolumeWindows, TheVolumeWindowsLinksAreTheWindowsOwn)
{
  TTransferFunctDlg& histogram = *Form().TransferFunctDlg;
  EXPECT_NE(dynamic_cast<const TMainFormTransferFunctLinks*>(&histogram.Links()), nullptr);
  TRawVolume& volume = SelectVolume();
  Form().DisplayPageCtrl->setCurrentWidget(Form().TabSheet3D);
  Form().UpdateActionsAndMenus();
  Form().Action(ActionId::ActionVolSegmentation)->trigger();
  TSegmentForm* form = Form().SegmentForm;
  ASSERT_NE(form, nullptr);
  EXPECT_NE(dynamic_cast<const TMainFormSegmentLinks*>(&form->Links()), nullptr);

  QAction* brush = Form().Action(ActionId::ActionLabelBrush);
  ASSERT_TRUE(brush->isEnabled());
  form->PaintBrushStickBut->click();
  EXPECT_TRUE(brush->isChecked());
  EXPECT_TRUE(form->PaintBrushStickBut->isChecked());

  // With a selection, "Apply" of the automatic classes asks first; No keeps it.
  form->MinThresholdEd->setText(QStringLiteral("30"));
  form->MaxThresholdEd->setText(QStringLiteral("41"));
  form->ThresholdApplySB->click();
  const uint8_t bit = uint8_t(1u << volume.currentLabel);
  const uint8_t before = volume.theLabelVoxels[volume.VoxelAddress(0, 0, 3)];
  ASSERT_NE(before & bit, 0);
  std::vector<QString> questions;
  AnswerModals([form] { form->AutoThresholdApplyBut->click(); }, [&](QWidget* dialog) {
    if (auto* instruction = dialog->findChild<QLabel*>("MainInstruction"))
      questions.push_back(instruction->text());
    for (auto* button : dialog->findChildren<QAbstractButton*>())
      if (button->text().remove(QLatin1Char('&')) == QStringLiteral("No"))
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
  });
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            QStringLiteral("Automatic thresholds replace every selection of the volume. Continue?"));
  EXPECT_EQ(volume.theLabelVoxels[volume.VoxelAddress(0, 0, 3)], before) << "declined";

  // "Set Primary" refreshes the shown histogram window, whose bottom bar then shows the
  // volume's pending window.
  Form().Action(ActionId::ActionVTransferFunctDlg)->trigger();
  ASSERT_TRUE(histogram.isVisible());
  volume.tempwinMin = 17;
  form->AutoThresholdsLB->addItem(QStringLiteral("44"));
  form->AutoThresholdsLB->setCurrentRow(0);
  form->AutoSetThresholdPrimaryBut->click();
  EXPECT_EQ(volume.volThresholds[0], 44);
  EXPECT_EQ(histogram.WinMinLbl->text(), QStringLiteral("17"));
  histogram.close();
}

}  // namespace
