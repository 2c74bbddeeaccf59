// Saving through the real window: "Save..." shows the save prompt even for a patient with
// a file, its "Save Object" writes a new image to the picture file the user chooses, and
// closing a modified image saves it from the prompt for that object alone.

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/commands/save_prompt.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/widgets/jpg_options_dlg.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "main_window_fixture.h"

namespace {

class MainFormSaveTest : public MainWindowTest {
protected:
  // A patient of a patients file in the test folder holding a new 3 x 2 image, selected.
  void SetUp() override
  {
    MainWindowTest::SetUp();
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    patient_->SetID("7");
    patient_->SetName("Smith");
    patient_->FileName = folder_.File("patients.xml");
    auto image = std::make_unique<TRawImage>();
    Bitmap bitmap(3, 2, 0xFF204060u);
    image->GetBitsFromBitmap(&bitmap);
    image->RI_bitmap = bitmap;
    image->PrepareTexture();
    image->CalculateBoundingCoords();
    image_ = image.get();
    patient_->InsertChildLastPos(std::move(image));
    image_->SetDirty(true, d_ImageScanned, "");
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(patient_, image_);
    Form().UpdateActionsAndMenus();
  }
  void TearDown() override
  {
    TOpenPatients& open = Form().OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
    MainWindowTest::TearDown();
  }
  static void Click(QWidget* dialog, const char* button)
  {
    auto* found = dialog->findChild<QAbstractButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    QMetaObject::invokeMethod(found, "click", Qt::QueuedConnection);
  }
  static void Choose(QFileDialog& chooser, const std::string& file)
  {
    ChooseFile(chooser, QString::fromStdString(file));
  }
  static bool IsPicture(const std::string& file, int width, int height)
  {
    const QImage picture(QString::fromStdString(file));
    return picture.width() == width && picture.height() == height;
  }

  TQXPatient* patient_ = nullptr;
  TRawImage* image_ = nullptr;
};

// "Save...": the prompt, even though the patient has a file. The objects are listed one by
// one: "Save Object" writes the image where the user says, then "Save Patient" writes the
// patient, linked to that file, and the prompt closes.
TEST_F(MainFormSaveTest, SaveShowsThePromptWhereEachObjectIsSavedToTheFileChosen)
{
  ASSERT_TRUE(Form().Action(ActionId::ActionSaveInto)->isEnabled());
  const std::string picture = folder_.File("photo.png");
  int shown = 0;
  AnswerModals([this] { Form().Action(ActionId::ActionSaveInto)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   Choose(*chooser, picture);
                 } else if (auto* prompt = qobject_cast<TDirtyAsk*>(dialog)) {
                   if (prompt->findChild<QWidget*>("PanelPack")->isVisible())
                     prompt->findChild<QAbstractButton*>("LinkSeparate")->click();
                   Click(prompt, ++shown == 1 ? "SaveObjectBut" : "SaveTracingBut");
                 }
               });
  EXPECT_EQ(shown, 2) << "the prompt stays open while the patient is unsaved";
  EXPECT_TRUE(IsPicture(picture, 3, 2));
  EXPECT_EQ(image_->fileName, picture);
  EXPECT_FALSE(image_->Dirty);
  EXPECT_FALSE(patient_->GetDeepDirty());
  EXPECT_NE(ReadWholeFile(patient_->FileName).find("photo.png"), std::string::npos);
}

// The main tool bar's "Save..." button is the command: the prompt, here cancelled, and no
// file written.
TEST_F(MainFormSaveTest, TheMainToolBarsSaveButtonShowsThePrompt)
{
  QWidget* button =
      Form().ToolBarMainFixed->widgetForAction(Form().Action(ActionId::ActionSaveInto));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled());
  int prompts = 0;
  AnswerModals([button] { QTest::mouseClick(button, Qt::LeftButton); },
               [&prompts](QWidget* dialog) {
                 if (auto* prompt = qobject_cast<TDirtyAsk*>(dialog)) {
                   ++prompts;
                   QMetaObject::invokeMethod(prompt, "reject", Qt::QueuedConnection);
                 }
               });
  EXPECT_EQ(prompts, 1);
  EXPECT_FALSE(std::filesystem::exists(patient_->FileName));
  EXPECT_TRUE(patient_->GetDeepDirty());
}

// Closing the modified image offers to save it alone; saved, it is closed.
TEST_F(MainFormSaveTest, ClosingAModifiedImageSavesItFromThePromptForItAlone)
{
  const std::string picture = folder_.File("scan.bmp");
  AnswerModals([this] { Form().Action(ActionId::ActionObjectClose)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                   Choose(*chooser, picture);
                 else if (qobject_cast<TDirtyAsk*>(dialog))
                   Click(dialog, "SaveSingleObjectBut");
               });
  EXPECT_TRUE(IsPicture(picture, 3, 2));
  EXPECT_EQ(patient_->ChildCount(), 0);
}

// Cancelling the file dialog saves nothing and keeps the prompt and the image.
TEST_F(MainFormSaveTest, CancellingTheFileDialogKeepsTheImageUnsaved)
{
  int prompts = 0;
  AnswerModals([this] { Form().Action(ActionId::ActionObjectClose)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
                   QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
                 else if (qobject_cast<TDirtyAsk*>(dialog))
                   Click(dialog, ++prompts == 1 ? "SaveSingleObjectBut" : "CancelBtn");
               });
  EXPECT_EQ(prompts, 2);
  EXPECT_EQ(patient_->ChildCount(), 1);
  EXPECT_TRUE(image_->Dirty);
  EXPECT_TRUE(image_->fileName.empty());
}

// "Save As..." of the image writes the picture as shown in the format of the extension
// chosen: a PGM of the header line and one grey byte (30 red + 59 green + 11 blue) div 100
// a pixel, a JPEG with the quality and greyscale choice of its options dialog.
TEST_F(MainFormSaveTest, SaveAsWritesThePgmAndJpegOfThePictureShown)
{
  const std::string pgm = folder_.File("scan.pgm");
  AnswerModals([this] { Form().Action(ActionId::ActionObjectSave)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) Choose(*chooser, pgm);
               });
  // Red 0x20, green 0x40, blue 0x60: (32 x 30 + 64 x 59 + 96 x 11) div 100 = 57.
  EXPECT_EQ(ReadWholeFile(pgm), std::string("P5 3 2 255\n") + std::string(6, char(57)));
  EXPECT_EQ(image_->fileName, pgm);
  EXPECT_FALSE(image_->Dirty);

  const std::string jpeg = folder_.File("scan.jpg");
  bool asked = false;
  AnswerModals([this] { Form().Action(ActionId::ActionObjectSave)->trigger(); },
               [&](QWidget* dialog) {
                 if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                   Choose(*chooser, jpeg);
                 } else if (auto* options = qobject_cast<TJPGOptionsDlg*>(dialog)) {
                   asked = true;
                   options->CompressionTrackBar->setValue(100);
                   options->GrayscaleCB->setChecked(true);
                   QMetaObject::invokeMethod(options->OKBtn, "click", Qt::QueuedConnection);
                 }
               });
  EXPECT_TRUE(asked);
  const QImage picture(QString::fromStdString(jpeg));
  ASSERT_EQ(picture.size(), QSize(3, 2));
  EXPECT_TRUE(picture.isGrayscale());
  EXPECT_NEAR(qGray(picture.pixel(1, 1)), 57, 3);
  EXPECT_EQ(image_->fileName, jpeg);
}

// A name with an extension no picture format has is an error in the console and in a box
// naming the image; cancelling the JPEG options leaves the file unwritten without a word.
TEST_F(MainFormSaveTest, AnUnknownExtensionFailsAloudAndCancelledJpegOptionsQuietly)
{
  image_->name = "scan";
  const std::string tif = folder_.File("picture.tif");
  QString boxes;
  const auto save = [&](const std::string& file) {
    AnswerModals([this] { Form().Action(ActionId::ActionObjectSave)->trigger(); },
                 [&](QWidget* dialog) {
                   if (auto* chooser = qobject_cast<QFileDialog*>(dialog)) {
                     Choose(*chooser, file);
                   } else if (auto* options = qobject_cast<TJPGOptionsDlg*>(dialog)) {
                     QMetaObject::invokeMethod(options, "reject", Qt::QueuedConnection);
                   } else {
                     for (QLabel* label : dialog->findChildren<QLabel*>()) boxes += label->text();
                     Click(dialog, "Close");
                   }
                 });
  };
  save(tif);
  EXPECT_TRUE(boxes.contains("Could not save object: scan")) << boxes.toStdString();
  const std::vector<std::string> lines = ConsoleLines(Form());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Could not save object: scan"), lines.end());
  EXPECT_FALSE(std::filesystem::exists(tif));
  EXPECT_TRUE(image_->Dirty);

  boxes.clear();
  const size_t consoleLines = ConsoleLines(Form()).size();
  const std::string jpeg = folder_.File("scan.jpg");
  save(jpeg);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.toStdString();
  EXPECT_EQ(ConsoleLines(Form()).size(), consoleLines);
  EXPECT_FALSE(std::filesystem::exists(jpeg));
  EXPECT_TRUE(image_->Dirty);
  EXPECT_TRUE(image_->fileName.empty());
}

}  // namespace
