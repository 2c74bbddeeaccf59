#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "app/commands/exchange/batch_process_form.h"
#include "app/commands/fake_file_questions.h"
#include "app/commands/image_open.h"
#include "app/commands/movement_form.h"
#include "app/commands/object_reload.h"
#include "app/commands/patient_open.h"
#include "app/commands/update_dicom_dlg.h"
#include "app/settings/settings_values.h"
#include "app/settings/window_positions.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/state/open_patients.h"
#include "document/elements/movement.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/translation/log_file.h"
#include "framework/widgets/modal_driver.h"
#include "image/record/raw_image.h"
#include "support/command_defaults.h"
#include "support/dicom_test_files.h"
#include "support/outside_tool.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"
#include "ui/volume_open/volume_open_dialog.h"

namespace {

const std::string kPgm = std::string("P5\n2 2\n255\n") + "\x0A\x14\x1E\x28";

class MainFormPatientFiles : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    saved_ = {SettingsFileName, LogFileName, UserDataFolder};
    UserDataFolder = folder_.Str() + "/user/";
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
    ResetPatientDefaults();
    ResetImageDefaults();
    ObjTransformMode = 0;
    ObjTransformIntegrate = true;
    form_ = std::make_unique<TMainForm>();
    form_->SetFileQuestions(&files_);
    form_->AskNewPatient = [](TNewPatientFields& fields, bool) {
      fields.id = "7";
      fields.name = "Ann";
      fields.fileName = RadiographSettings.defaultFile;
      return true;
    };
  }
  void TearDown() override
  {
    form_.reset();
    ResetWindowPositions();
    SettingsFileName = saved_[0];
    LogFileName = saved_[1];
    UserDataFolder = saved_[2];
    ResetPatientDefaults();
    ResetShellGlobals();
    InstallTestShellLinks();
    ResetSettingsValues();
    ResetPatientDefaults();
  }
  std::string Write(const std::string& name, const std::string& bytes)
  {
    const std::string file = folder_.File(name);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  TRawImage* SelectedImage()
  {
    TQXPatient* p = form_->OpenPatients().CurrentPatient;
    return p ? dynamic_cast<TRawImage*>(p->SelectedChild) : nullptr;
  }

  TempFolder folder_;
  std::array<std::string, 3> saved_;
  TFakeFileQuestions files_;
  std::unique_ptr<TMainForm> form_;
};

// Open Image on a VIFF file of 32-bit floats (little endian, storage type 5): the image
// keeps the samples and is marked floating point.
TEST_F(MainFormPatientFiles, OpenImageReadsAFloatViffAsFloatingPoint)
{
  std::string viff(1024, '\0');
  viff[0] = '\xAB', viff[1] = 1, viff[4] = 8;
  viff[520] = 2, viff[524] = 1, viff[560] = 1, viff[564] = 5;
  const std::string samples("\x00\x00\x80\x3F\x00\x00\x20\xC1", 8);  // 1.0, -10.0
  files_.openFiles = {Write("heights.viff", viff + samples)};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->height, 1);
  EXPECT_EQ(image->BitsPerSample, 32);
  EXPECT_TRUE(image->dataFormatFloat);
  EXPECT_EQ(image->theBits.Bytes(), samples);
}

// Open Image takes camera-raw and TIFF files by their extension: the CR2 flat field
// becomes a 14-bit colour image of its sensor area (blue 1759, green 3000, red 3074 after
// black level and white balance), the TIFF keeps its samples; a TIFF the reader refuses
// adds no image.
TEST_F(MainFormPatientFiles, OpenImageReadsCameraRawAndTiffFiles)
{
  const std::string formats = MORVANE_TEST_DATA "/image/formats/";
  std::string pixel;
  for (uint16_t v : {1759, 3000, 3074})
    pixel += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  std::string flat;
  for (int i = 0; i < 8 * 991; ++i) flat += pixel;
  struct Case {
    const char* file;
    int32_t width, height, samples, bits;
    std::string bytes;
  };
  const Case cases[] = {
      {"cr2/flat.cr2", 8, 991, 3, 14, flat},
      {"tiff/rgb8.tif", 7, 5, 3, 8, ReadWholeFile(formats + "tiff/rgb8.raw")},
      {"tiff/grey16.tif", 7, 5, 1, 16, ReadWholeFile(formats + "tiff/grey16.raw")},
  };
  for (const Case& c : cases) {
    const std::string name = std::filesystem::path(c.file).filename().string();
    files_.openFiles = {Write(name, ReadWholeFile(formats + c.file))};
    form_->Action(ActionId::ActionImageOpen)->trigger();
    TRawImage* image = SelectedImage();
    ASSERT_NE(image, nullptr) << c.file;
    EXPECT_EQ(image->width, c.width) << c.file;
    EXPECT_EQ(image->height, c.height) << c.file;
    EXPECT_EQ(image->SamplesPerPixel, c.samples) << c.file;
    EXPECT_EQ(image->BitsPerSample, c.bits) << c.file;
    EXPECT_TRUE(image->theBits.Bytes() == c.bytes) << c.file;
  }
  TRawImage* last = SelectedImage();
  files_.openFiles = {Write("lzw.tif", ReadWholeFile(formats + "tiff/lzw.tif"))};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  EXPECT_EQ(SelectedImage(), last);
}

// A new user's path: open an image without a patient, move its file away, reload it.
TEST_F(MainFormPatientFiles, OpenImageMakesAPatientAndReloadFindsTheMovedFile)
{
  files_.openFiles = {Write("scan.pgm", kPgm)};
  ASSERT_TRUE(form_->Action(ActionId::ActionImageOpen)->isEnabled());
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(form_->OpenPatients().CurrentPatient->GetName(), "Ann");
  EXPECT_EQ(image->width, 2);
  const std::vector<std::string> console = ConsoleLines(*form_);
  EXPECT_NE(std::find(console.begin(), console.end(),
                      "Loaded image from file \"" + folder_.File("scan.pgm") +
                          "\". Size:  2 x 2 pixels."),
            console.end());

  std::filesystem::create_directories(folder_.Path() / "moved");
  std::filesystem::remove(folder_.File("scan.pgm"));
  const std::string moved = Write("moved/scan.pgm", std::string("P5\n3 1\n255\n") + "\x01\x02\x03");
  files_.yesAnswers = {true, false};
  files_.openFile = moved;
  form_->Action(ActionId::ActionObjectReload)->trigger();
  EXPECT_EQ(image->fileName, moved);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->theBits.Bytes(), "\x01\x02\x03");

  // The file gone and the search given up: the image keeps its pixels.
  std::filesystem::remove(moved);
  files_.asked.clear();
  files_.yesAnswers = {false};
  form_->Action(ActionId::ActionObjectReload)->trigger();
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(files_.asked.back(), "File could not be found.");

  image->fileName.clear();
  form_->Action(ActionId::ActionObjectReload)->trigger();
  EXPECT_EQ(files_.asked.back(), "No file name. Close object and re-open it.");
}

// Standard output of a shell command.
std::string RunCommand(const std::string& command)
{
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// The grey samples of a PNG file as netpbm decodes them (maximum value first).
std::vector<int> NetpbmGrey(const std::string& png)
{
  std::istringstream plain(RunCommand("pngtopnm '" + png + "' 2>/dev/null | pnmtoplainpnm"));
  std::string magic;
  int width = 0, height = 0;
  plain >> magic >> width >> height;
  std::vector<int> values;
  for (int v; plain >> v;) values.push_back(v);
  return values;
}

// "Pack and Save" used to write a 16-bit image's 8-bit display and relink the patient to
// that copy. The packed file now holds every sample at 16 bits, as netpbm reads it, and
// the relinked image reloads at that depth. An image changed on screen (here inverted)
// is written as shown, at 8 bits, and the console says that its depth is lost.
TEST_F(MainFormPatientFiles, PackAndSaveKeepsA16BitImageAtItsDepth)
{
  for (const char* tool : {"/usr/bin/pngtopnm", "/usr/bin/pnmtoplainpnm", "/usr/bin/identify"})
    REQUIRE_OUTSIDE_TOOL(tool);
  // 60 x 50 grey samples 7919 i mod 65536: 3000 distinct levels (written by pnmtopng).
  const std::string source =
      Write("grey16.png", ReadWholeFile(MORVANE_TEST_DATA "/image/io/grey16_3000_levels.png"));
  const std::vector<int> original = NetpbmGrey(source);
  ASSERT_EQ(original.size(), 3001u);
  EXPECT_EQ(original[0], 65535);
  EXPECT_EQ(std::set<int>(original.begin() + 1, original.end()).size(), 3000u);
  struct Case {
    const char* edit;
    const char* depth;
  };
  for (const Case& c : {Case{"", "16"}, Case{"ActionImageInvert", "8"}}) {
    SCOPED_TRACE(c.edit);
    RadiographSettings.defaultFile = folder_.File(std::string("patients") + c.edit + ".xml");
    files_.openFiles = {source};
    form_->Action(ActionId::ActionImageOpen)->trigger();
    TRawImage* image = SelectedImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->BitsPerSample, 16);
    ASSERT_EQ(image->SamplesPerPixel, 1);
    const std::string samples = image->theBits.Bytes();
    if (*c.edit) form_->Action(ActionNamed(c.edit))->trigger();

    form_->Action(ActionId::ActionSave)->trigger();
    const std::string packed = image->fileName;
    EXPECT_TRUE(
        std::filesystem::equivalent(std::filesystem::path(packed).parent_path(),
                                    form_->OpenPatients().CurrentPatient->GetObjectFolderName()));
    EXPECT_EQ(std::filesystem::path(packed).extension(), ".png");
    EXPECT_EQ(RunCommand("identify -format %z '" + packed + "'"), c.depth);
    const std::vector<std::string> console = ConsoleLines(*form_);
    const bool warned =
        std::find(console.begin(), console.end(),
                  "The image \"" + image->name +
                      "\" is saved as shown on screen, with 8 bits per sample instead of 16: its "
                      "changes (filters, turns, crops, size) exist only there.") != console.end();
    if (*c.edit) {
      EXPECT_TRUE(warned);
      EXPECT_EQ(NetpbmGrey(packed)[1], 255);  // red of the first pixel: sample 0 inverted
    } else {
      EXPECT_FALSE(warned);
      EXPECT_EQ(NetpbmGrey(packed), original);
      image->theBits.Clear();
      form_->Action(ActionId::ActionObjectReload)->trigger();
      EXPECT_EQ(image->BitsPerSample, 16);
      EXPECT_EQ(image->SamplesPerPixel, 1);
      EXPECT_EQ(image->theBits.Bytes(), samples);
    }
    TOpenPatients& open = form_->OpenPatients();
    while (open.Slot(0)) open.RemovePatient(open.Slot(0));
  }
}

// "Batch Processing..." through the window: two saved patients, each with an image, are
// opened one at a time, their objects other than datasets removed by the listed command,
// saved into the output file and closed; the patients file itself is left as it was.
TEST_F(MainFormPatientFiles, BatchProcessingRunsItsListOnEachPatientIntoTheOutputFile)
{
  RadiographSettings.defaultFile = folder_.File("patients.xml");
  for (const char* id : {"7", "8"}) {
    form_->AskNewPatient = [id](TNewPatientFields& fields, bool) {
      fields.id = id;
      fields.name = std::string("Name ") + id;
      fields.fileName = RadiographSettings.defaultFile;
      return true;
    };
    files_.openFiles = {Write(std::string("scan") + id + ".pgm", kPgm)};
    form_->Action(ActionId::ActionImageOpen)->trigger();
    form_->Action(ActionId::ActionSave)->trigger();
    form_->Action(ActionId::ActionCloseAll)->trigger();
  }
  ASSERT_EQ(form_->OpenPatients().NumberOfPatients(), 0);
  const std::string output = folder_.File("processed.xml");
  QStringList summary, listed;
  WhenModalShown([&](QWidget* dialog) {
    auto* batch = qobject_cast<TBatchProcessFrm*>(dialog);
    ASSERT_NE(batch, nullptr);
    batch->pickRecords = [](std::string& file, std::vector<int32_t>& records) {
      file = RadiographSettings.defaultFile;
      records = {2, 1};
      return true;
    };
    batch->chooseOutputFile = [&output] { return output; };
    batch->showMessage = [&summary](const QString& title, const QString&, TTaskDialogIcon,
                                    TTaskDialogCommonButtons) {
      summary << title;
      return int(mrYes);
    };
    batch->FileInBut->click();
    batch->FileOutBut->click();
    batch->AllActionsCB->setCurrentIndex(
        batch->AllActionsCB->findText(QStringLiteral("Remove all Objects except Datasets")));
    batch->AddActionBut->click();
    for (int i = 0; i < batch->ActionsLB->count(); ++i) listed << batch->ActionsLB->item(i)->text();
    batch->BatchOKBtn->click();
    EXPECT_EQ(batch->BatchOKBtn->text(), QStringLiteral("Process and Save"));
    EXPECT_EQ(batch->ProgressBar1->value(), 0);
    EXPECT_EQ(batch->FileInLbl->text(), QStringLiteral("2 Patients/Datasets from file:"));
    batch->CancelBut->click();
  });
  form_->Action(ActionId::ActionRuler)->trigger();
  ASSERT_TRUE(form_->Action(ActionId::ActionRuler)->isChecked());
  form_->Action(ActionId::ActionBatchProcess)->trigger();
  // "None" as after "Close", which the action rules turn into Orbit where Orbit can be used.
  EXPECT_FALSE(form_->Action(ActionId::ActionRuler)->isChecked());
  EXPECT_TRUE(form_->Action(ActionId::ActionNone)->isChecked() ||
              form_->Action(ActionId::Action3DOrbit)->isChecked());
  EXPECT_EQ(listed, QStringList({"Remove all Objects except Datasets"}));
  EXPECT_EQ(summary, QStringList({"Patients saved: 2. Not saved: 0"}));
  EXPECT_EQ(form_->OpenPatients().NumberOfPatients(), 0) << "each patient is closed";
  // Processed in file order whatever the order chosen; a new block goes first in a
  // patients file, so the output lists them the other way round.
  for (int32_t row : {1, 2}) {
    TQXPatient processed, source;
    ASSERT_EQ(processed.LoadFromXMLFile(output, row), 0) << row;
    ASSERT_EQ(source.LoadFromXMLFile(RadiographSettings.defaultFile, 3 - row), 0) << row;
    EXPECT_EQ(processed.GetID(), source.GetID()) << row;
    const auto records = [](const TQXPatient& p) {
      return p.Children.size() + p.SkippedLinkedObjects.size();
    };
    EXPECT_EQ(records(processed), 0u) << row;
    EXPECT_EQ(records(source), 1u) << row;
  }
}

// The list is built in place: with no item selected a command goes to the end, with one
// selected it goes before it, and a double-click takes one out. The list, the chosen
// patients and the output file stay for the next showing; the command box starts again
// at its first entry.
TEST_F(MainFormPatientFiles, BatchListIsEditedInPlaceAndKeptForTheNextShowing)
{
  const std::string output = folder_.File("kept.xml");
  const auto listed = [](const TBatchProcessFrm* batch) {
    QStringList texts;
    for (int i = 0; i < batch->ActionsLB->count(); ++i) texts << batch->ActionsLB->item(i)->text();
    return texts;
  };
  QStringList built, removed, reshown;
  QString firstOffered, keptIn, keptOut, keptLbl, shownCommand;
  WhenModalShown([&](QWidget* dialog) {
    auto* batch = qobject_cast<TBatchProcessFrm*>(dialog);
    ASSERT_NE(batch, nullptr);
    batch->pickRecords = [](std::string& file, std::vector<int32_t>& records) {
      file = RadiographSettings.defaultFile;
      records = {1, 2, 3};
      return true;
    };
    batch->chooseOutputFile = [&output] { return output; };
    batch->FileInBut->click();
    batch->FileOutBut->click();
    firstOffered = batch->AllActionsCB->itemText(0);
    const auto add = [batch](const char* caption) {
      batch->AllActionsCB->setCurrentIndex(batch->AllActionsCB->findText(QString(caption)));
      batch->AddActionBut->click();
    };
    add("Mirror Object X");
    add("Mirror Object Y");
    batch->ActionsLB->setCurrentRow(1);
    add("Close Patient");
    built = listed(batch);
    QListWidgetItem* first = batch->ActionsLB->item(0);
    const QRect at = batch->ActionsLB->visualItemRect(first);
    QTest::mouseClick(batch->ActionsLB->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(batch->ActionsLB->viewport(), Qt::LeftButton, {}, at.center());
    removed = listed(batch);
    batch->AllActionsCB->setCurrentIndex(3);
    batch->CancelBut->click();
  });
  form_->Action(ActionId::ActionBatchProcess)->trigger();
  WhenModalShown([&](QWidget* dialog) {
    auto* batch = qobject_cast<TBatchProcessFrm*>(dialog);
    ASSERT_NE(batch, nullptr);
    reshown = listed(batch);
    shownCommand = batch->AllActionsCB->currentText();
    keptIn = batch->FileInEd->text();
    keptLbl = batch->FileInLbl->text();
    keptOut = batch->FileOutEd->text();
    batch->CancelBut->click();
  });
  form_->Action(ActionId::ActionBatchProcess)->trigger();
  EXPECT_EQ(built, QStringList({"Mirror Object X", "Close Patient", "Mirror Object Y"}));
  EXPECT_EQ(removed, QStringList({"Close Patient", "Mirror Object Y"}));
  EXPECT_EQ(reshown, removed);
  EXPECT_EQ(shownCommand, firstOffered);
  EXPECT_EQ(shownCommand, QStringLiteral("Slide and Project Semilandmarks"));
  EXPECT_EQ(keptIn, QString::fromStdString(RadiographSettings.defaultFile));
  EXPECT_EQ(keptLbl, QStringLiteral("3 Patients/Datasets from file:"));
  EXPECT_EQ(keptOut, QString::fromStdString(output));
}

// The window opens images with the readers of image/formats, installed as it is made.
TEST_F(MainFormPatientFiles, WindowInstallsTheImageFormatReaders)
{
  const TImageFormatReaders& readers = form_->OpenPatients().ImageReaders;
  EXPECT_TRUE(readers.byExtension);
  EXPECT_TRUE(readers.dicom);
  EXPECT_TRUE(readers.nnt);
}

// "DICOM Patient Data" 1: Open Image of a DICOM file that names its patient asks in
// "Update from DICOM data" what the current patient takes. Cancel takes nothing, "&Update"
// the ticked values (the ticks stay from one showing to the next), "Update &All" every
// value the file holds; either button marks the patient changed. The image is added
// whatever the answer. The ID is taken without the blank that pads it to an even length.
TEST_F(MainFormPatientFiles, OpenImageAsksBeforeTakingTheDicomPatientData)
{
  GeneralSettings.dicomPatientData = 1;
  TTestDicom d;
  d.patientName = "Doe^Jane";
  d.patientID = "D-7";  // stored with a padding blank
  d.rows = 2;
  d.columns = 3;
  d.pixels = std::string(12, '\x01');
  const std::string file = Write("scan.dcm", TestDicomFile(d));
  struct Case {
    QPushButton* TUpdateDICMDlg::*button;
    bool tickID;  // ticked by the user; otherwise as left by the last showing
    std::string name, id;
    bool changed;
  };
  const Case cases[] = {
      {&TUpdateDICMDlg::CancelBut, true, "Ann", "7", false},
      {&TUpdateDICMDlg::UpdateBut, false, "Ann", "D-7", true},
      {&TUpdateDICMDlg::AllBut, false, "Jane Doe", "D-7", true},
  };
  files_.openFiles = {Write("first.pgm", kPgm)};
  form_->Action(ActionId::ActionImageOpen)->trigger();  // makes the patient
  TQXPatient* p = form_->OpenPatients().CurrentPatient;
  ASSERT_NE(p, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id + c.name);
    p->SetName("Ann");
    p->SetID("7");
    p->SetDirty(false, d_PatientSaved, "");
    const size_t before = p->Children.size();
    bool asked = false;
    bool idTicked = false;
    std::string shownName;
    QTimer::singleShot(0, [&] {
      TUpdateDICMDlg* dialog = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&dialog] {
        dialog = qobject_cast<TUpdateDICMDlg*>(QApplication::activeModalWidget());
        return dialog != nullptr;
      }));
      asked = true;
      shownName = dialog->NameLbl->text().toStdString();
      if (c.tickID) dialog->PatientIDCB->setChecked(true);
      idTicked = dialog->PatientIDCB->isChecked();
      QTest::mouseClick(dialog->*c.button, Qt::LeftButton);
    });
    files_.openFiles = {file};
    form_->Action(ActionId::ActionImageOpen)->trigger();
    ASSERT_EQ(form_->OpenPatients().CurrentPatient, p);
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownName, "Name: Ann");
    EXPECT_TRUE(idTicked);
    EXPECT_EQ(p->Children.size(), before + 1);
    EXPECT_EQ(p->GetName(), c.name);
    EXPECT_EQ(p->GetID(), c.id);
    EXPECT_EQ(p->Dirty, c.changed);
    EXPECT_EQ(DirtyLine(p->DirtyArray.back()),
              c.changed ? "Changed properties" : "Saved patient to file");
  }
}

TEST_F(MainFormPatientFiles, ReloadNeverTakesPatientDataAndRestoresTheSetting)
{
  GeneralSettings.dicomPatientData = 2;
  int32_t modeDuringRead = -1;
  form_->OpenPatients().ImageReaders.dicom = [&](std::string_view, TRawImage& image,
                                                 TDicomImageInfo& info, int32_t) {
    modeDuringRead = GeneralSettings.dicomPatientData;
    info.patientDataRead = true;
    info.patient.nameFlag = true;
    info.patient.name = "FROM^TAGS";
    image.width = image.height = 1;
    image.SamplesPerPixel = 1;
    image.BitsPerSample = 8;
    image.theBits = MemoryStream(std::string(1, '\x40'));
    return true;
  };
  files_.openFiles = {Write("scan.dcm", "DICM")};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  ASSERT_NE(SelectedImage(), nullptr);
  TQXPatient* p = form_->OpenPatients().CurrentPatient;
  EXPECT_EQ(p->GetName(), "FROM^TAGS");
  p->SetName("Ann");
  form_->Action(ActionId::ActionObjectReload)->trigger();
  EXPECT_EQ(modeDuringRead, 0);
  EXPECT_EQ(p->GetName(), "Ann");
  EXPECT_EQ(GeneralSettings.dicomPatientData, 2);
}

TEST_F(MainFormPatientFiles, TransformTargetIsARadioGroupAndIntegrateToggles)
{
  // The choices sit in the Object menu's "Transform..." submenu.
  auto* submenu = form_->findChild<QMenu*>(QStringLiteral("MenuTransform"));
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(submenu->title(), QStringLiteral("Transform..."));
  ASSERT_NE(qobject_cast<QMenu*>(submenu->parent()), nullptr);
  EXPECT_EQ(qobject_cast<QMenu*>(submenu->parent())->title(), QStringLiteral("O&bject"));
  for (ActionId id : {ActionId::ActionObjTransformObj, ActionId::ActionObjTransformPivot,
                      ActionId::ActionObjTransformObjPiv, ActionId::ActionObjTransformIntegrate})
    EXPECT_TRUE(submenu->actions().contains(form_->Action(id)));
  form_->Action(ActionId::ActionObjTransformPivot)->trigger();
  form_->Action(ActionId::ActionObjTransformObjPiv)->trigger();
  EXPECT_EQ(ObjTransformMode, 2);
  EXPECT_FALSE(form_->Action(ActionId::ActionObjTransformObj)->isChecked());
  EXPECT_FALSE(form_->Action(ActionId::ActionObjTransformPivot)->isChecked());
  EXPECT_TRUE(form_->Action(ActionId::ActionObjTransformObjPiv)->isChecked());
  EXPECT_TRUE(form_->Action(ActionId::ActionObjTransformIntegrate)->isChecked());
  for (bool expected : {false, true}) {
    form_->Action(ActionId::ActionObjTransformIntegrate)->trigger();
    EXPECT_EQ(ObjTransformIntegrate, expected);
    EXPECT_EQ(form_->Action(ActionId::ActionObjTransformIntegrate)->isChecked(), expected);
  }
}

TEST_F(MainFormPatientFiles, MovementWindowShowsTheSelectedRecordsMovements)
{
  files_.openFiles = {Write("scan.pgm", kPgm)};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr);
  const double x0 = image->theMatrix[12];
  TMovement::BuildTranslation(mTransAll, nullptr, 30, 0, 0)->RedoAndKeep(*image);
  EXPECT_DOUBLE_EQ(image->theMatrix[12], x0 + 30);
  form_->Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& window = form_->MovementWindow();
  EXPECT_TRUE(window.isVisible());
  ASSERT_EQ(window.ListBox->count(), 1);
  window.ActionUndo->trigger();
  EXPECT_DOUBLE_EQ(image->theMatrix[12], x0);
  EXPECT_EQ(image->TotalRedo.size(), 1u);
  EXPECT_TRUE(image->TotalUndo.empty());
}

}  // namespace

namespace {

TEST_F(MainFormPatientFiles, MovementWindowFollowsTheSelectedRecord)
{
  files_.openFiles = {Write("a.pgm", kPgm), Write("b.pgm", kPgm)};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TQXPatient* p = form_->OpenPatients().CurrentPatient;
  ASSERT_EQ(p->Children.size(), 2u);
  TRadChild* first = p->Children[0].get();
  TMovement::BuildTranslation(mTransAll, nullptr, 1, 0, 0)->RedoAndKeep(*first);
  form_->Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& window = form_->MovementWindow();
  EXPECT_EQ(window.ListBox->count(), 0);  // the second image is selected
  form_->OpenPatients().SetSelected(p, first);
  form_->UpdateIconArea();
  EXPECT_EQ(window.ListBox->count(), 1);
}

// "Close" on the last patient leaves nothing to show: the list of the closed record's
// movements goes with it.
TEST_F(MainFormPatientFiles, ClosingTheLastPatientEmptiesTheMovementWindow)
{
  files_.openFiles = {Write("scan.pgm", kPgm)};
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr);
  TMovement::BuildTranslation(mTransAll, nullptr, 5, 0, 0)->RedoAndKeep(*image);
  image->SetDirty(false, d_ObjectSaved, "");
  image->SetLinkDirty(false, d_ObjectSaved, "");
  form_->OpenPatients().CurrentPatient->Dirty = false;
  form_->Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& window = form_->MovementWindow();
  ASSERT_EQ(window.ListBox->count(), 1);
  form_->Action(ActionId::ActionClose)->trigger();
  ASSERT_EQ(form_->OpenPatients().NumberOfPatients(), 0);
  EXPECT_EQ(window.ListBox->count(), 0);
  EXPECT_FALSE(window.ActionClearUndo->isEnabled());
}

}  // namespace

namespace {

TEST_F(MainFormPatientFiles, MovementWindowOpensAndClosesAtItsSettingsPlace)
{
  ToolWindowPositions.movement = {120, 130, 500, 420};
  TMovementForm& window = form_->MovementWindow();
  EXPECT_EQ(window.geometry().size(), QSize(500, 420));
  window.show();
  window.resize(360, 380);
  window.close();
  EXPECT_EQ(ToolWindowPositions.movement.width, 360);
  EXPECT_EQ(ToolWindowPositions.movement.height, 380);
}


// Open Image on a DICOMDIR: the open-slices dialog lists the directory, and the image picked
// there is read like any image file; a cancelled dialog adds nothing.
TEST_F(MainFormPatientFiles, OpenImageOnADicomDirReadsTheImagePickedInIt)
{
  const std::string disc = MORVANE_TEST_DATA "/ui/volume_open/disc";
  files_.openFiles = {disc + "/DICOMDIR"};
  auto answer = [](bool pick) {
    QTimer::singleShot(0, [pick] {
      TVolumeOpenSlicesDlg* dialog = nullptr;
      ASSERT_TRUE(QTest::qWaitFor([&dialog] {
        dialog = qobject_cast<TVolumeOpenSlicesDlg*>(QApplication::activeModalWidget());
        return dialog != nullptr;
      }));
      auto* tree = dialog->findChild<QTreeWidget*>("TreeView1");
      ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }));
      if (!pick) return dialog->reject();
      const auto series = tree->findItems("SERIES 1:", Qt::MatchStartsWith | Qt::MatchRecursive);
      ASSERT_EQ(series.size(), 1);
      tree->setCurrentItem(series[0]->child(0));
      QTest::mouseClick(dialog->findChild<QPushButton*>("ImageOKBut"), Qt::LeftButton);
    });
  };

  answer(true);
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr) << "the picked image was not added";
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->height, 5);
  EXPECT_EQ(std::filesystem::path(image->fileName).parent_path(),
            std::filesystem::path(disc) / "IMAGES");
  TQXPatient& patient = *form_->OpenPatients().CurrentPatient;
  const size_t records = patient.Children.size();

  answer(false);
  form_->Action(ActionId::ActionImageOpen)->trigger();
  EXPECT_EQ(patient.Children.size(), records);
}

// A frame picked in a DICOMDIR's multi-frame image is the frame read, not the first.
TEST_F(MainFormPatientFiles, OpenImageOnADicomDirReadsTheFramePicked)
{
  const std::string enhanced = MORVANE_TEST_DATA "/image/formats/dicom/enhanced_implicit";
  std::filesystem::create_directory(folder_.File("IMAGES"));
  std::filesystem::copy_file(enhanced + ".dcm", folder_.File("IMAGES/MF1"));
  const TTestDirRecord series{"SERIES", "", "", {{"IMAGE", "", "IMAGES\\MF1", {}}}};
  const TTestDirRecord patient{"PATIENT", "Frames", "", {{"STUDY", "", "", {series}}}};
  files_.openFiles = {Write("DICOMDIR", TestDicomDirFile({patient}))};
  QTimer::singleShot(0, [] {
    TVolumeOpenSlicesDlg* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&dialog] {
      dialog = qobject_cast<TVolumeOpenSlicesDlg*>(QApplication::activeModalWidget());
      return dialog != nullptr;
    }));
    auto* tree = dialog->findChild<QTreeWidget*>("TreeView1");
    ASSERT_TRUE(QTest::qWaitFor([tree] { return tree->topLevelItemCount() > 0; }));
    const auto frames = tree->findItems(": FRAME: 2", Qt::MatchEndsWith | Qt::MatchRecursive);
    if (frames.size() != 1) return dialog->reject();
    tree->setCurrentItem(frames[0]);
    QTest::mouseClick(dialog->findChild<QPushButton*>("ImageOKBut"), Qt::LeftButton);
  });
  form_->Action(ActionId::ActionImageOpen)->trigger();
  TRawImage* image = SelectedImage();
  ASSERT_NE(image, nullptr) << "no frame was picked";
  // The second frame's converted samples, 5 x 4 of two bytes.
  EXPECT_EQ(image->theBits.Bytes(), ReadWholeFile(enhanced + ".raw").substr(40, 40));
}

}  // namespace
