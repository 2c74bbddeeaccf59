// "Open Volume..." and "Save As..." of a volume through the real window: nibabel's test
// volume opened into a new patient with its size reported, unreadable files told and
// leaving nothing behind, its thresholds set from the histogram as the settings say, and
// the volume saved as NIfTI-1 that nibabel reads back (references.json).

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/objects/volume_open.h"
#include "app/panels/object_tree.h"
#include "app/panels/object_tree_rows.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "framework/files/file_io.h"
#include "framework/program/services.h"
#include "framework/widgets/modal_driver.h"
#include "object_window_fixture.h"
#include "ui/volume/transfer_funct_dlg.h"
#include "volume/record/raw_volume.h"
#include "volume/render/transfer_widget.h"
#include "volume/render/volume_render_settings.h"

namespace fs = std::filesystem;

namespace {

class VolumeTest : public ObjectWindowTest {
protected:
  static std::string NibabelVolume()
  {
    return MORVANE_TEST_DATA "/volume/nibabel_standard.nii.gz";
  }
  // Three noisy materials (means 180, 300, 420) in 32 x 32 x 16 voxels.
  std::string MaterialsVolume()
  {
    return Write("materials.nrrd",
                 "NRRD0004\ntype: unsigned short\ndimension: 3\nsizes: 32 32 16\n"
                 "spacings: 1 1 1\nendian: little\nencoding: raw\n\n" +
                     ReadWholeFile(MORVANE_TEST_DATA "/volume/otsu_three_materials.raw"));
  }
  // nibabel's volume opened and the transfer-function window shown; null when either
  // failed.
  TTransferFunctDlg* OpenVolumeAndItsTransferFunctionWindow()
  {
    files_.openFile = NibabelVolume();
    EXPECT_TRUE(Trigger("ActionVolumeOpen"));
    auto* window = Form().findChild<TTransferFunctDlg*>();
    if (!window) return nullptr;
    EXPECT_TRUE(Trigger("ActionVTransferFunctDlg"));
    return window->isVisible() ? window : nullptr;
  }
};

// nibabel's standard.nii.gz: 4 x 5 x 7 voxels of 1 x 3 x 2 mm.
TEST_F(VolumeTest, OpensIntoANewPatientAndReportsItsSize)
{
  files_.openFile = NibabelVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  EXPECT_EQ(newPatientAsked_, 1);
  ASSERT_NE(Patient(), nullptr);
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->name, "nibabel_standard.nii.gz");
  EXPECT_EQ(volume->fileName, NibabelVolume());
  EXPECT_EQ(volume->xnum, 4);
  EXPECT_EQ(volume->ynum, 5);
  EXPECT_EQ(volume->znum, 7);
  EXPECT_TRUE(ConsoleHas("Size (mm): 4.0 x 15.0 x 14.0.")) << "nibabel's voxel sizes";
  EXPECT_TRUE(ConsoleHas("There is no transfer function"));
  bool listed = false;
  for (const TTreeRow& row : Form().IconListBox->Rows()) listed = listed || row.record == volume;
  EXPECT_TRUE(listed);
}

// Records the progress captions on their way to the main window's services.
class GaugeCaptions : public TMainServices {
public:
  explicit GaugeCaptions(TMainServices& window) : window_(window) {}
  void PostToConsole(const std::string& text, uint8_t priority, int32_t imIdx) override
  {
    window_.PostToConsole(text, priority, imIdx);
  }
  TProgressGauge* InitializeGauge(const std::string& caption, int32_t max) override
  {
    shown.push_back(caption);
    return window_.InitializeGauge(caption, max);
  }
  void CloseGauge() override { window_.CloseGauge(); }
  void DrawDisplay() override { window_.DrawDisplay(); }
  void UpdateActionsAndMenus() override { window_.UpdateActionsAndMenus(); }
  void UpdateIconArea() override { window_.UpdateIconArea(); }
  void ShowErrorMessage(const std::string& title) override { window_.ShowErrorMessage(title); }

  std::vector<std::string> shown;

private:
  TMainServices& window_;
};

// With a transfer function the new volume's lookup is filled under its own progress text,
// and no warning is posted.
TEST_F(VolumeTest, OpeningAppliesTheTransferFunctionUnderItsProgressText)
{
  TransferWidgets.push_back(std::make_unique<TTransferWidget>());
  TMainServices& window = MainServices();
  GaugeCaptions captions(window);
  InstallMainServices(&captions);
  files_.openFile = NibabelVolume();
  const bool opened = Trigger("ActionVolumeOpen");
  InstallMainServices(&window);
  TransferWidgets.clear();
  ASSERT_TRUE(opened);
  EXPECT_NE(std::find(captions.shown.begin(), captions.shown.end(),
                      " Applying transfer function... "),
            captions.shown.end());
  EXPECT_FALSE(ConsoleHas("There is no transfer function"));
}

// "Reload from File" reads the volume again with its histogram, warns of the missing
// transfer function, keeps a moved volume where it is, and tells a failed load in a box.
TEST_F(VolumeTest, ReloadReadsTheVolumeAgainAndTellsAFailedLoad)
{
  files_.openFile = NibabelVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  volume->theMatrix[12] += 50;
  const TMatrix4d placed = volume->theMatrix;
  volume->theHistogram.clear();
  const size_t lines = ConsoleLines(Form()).size();
  ASSERT_TRUE(Trigger("ActionObjectReload"));
  EXPECT_EQ(volume->theMatrix, placed);
  EXPECT_FALSE(volume->theHistogram.empty()) << "the histogram is built again";
  const std::vector<std::string> console = ConsoleLines(Form());
  ASSERT_GT(console.size(), lines);
  EXPECT_EQ(console.back().rfind("There is no transfer function", 0), 0u);

  files_.asked.clear();
  volume->fileName = Write("broken.nii", "not a volume");
  ASSERT_TRUE(Trigger("ActionObjectReload"));
  EXPECT_EQ(files_.asked, std::vector<std::string>{"Error during volume loading. Loading aborted."});
}

// The histogram window follows a reload (through the refresh of the property pages): its
// range labels show the volume read again.
TEST_F(VolumeTest, ReloadRefreshesTheHistogramWindow)
{
  TTransferFunctDlg* histogram = OpenVolumeAndItsTransferFunctionWindow();
  ASSERT_NE(histogram, nullptr);
  const QString shown = histogram->GlobalMaxLbl->text();
  ASSERT_FALSE(shown.isEmpty());
  histogram->GlobalMaxLbl->clear();
  ASSERT_TRUE(Trigger("ActionObjectReload"));
  EXPECT_EQ(histogram->GlobalMaxLbl->text(), shown);
  ASSERT_TRUE(Trigger("ActionVTransferFunctDlg"));
}

// An open transfer-function window shows the newly opened volume: the range of the
// materials volume (100..499) after nibabel's.
TEST_F(VolumeTest, OpeningRefreshesTheTransferFunctionWindow)
{
  TTransferFunctDlg* histogram = OpenVolumeAndItsTransferFunctionWindow();
  ASSERT_NE(histogram, nullptr);
  const QString first = histogram->GlobalMaxLbl->text();
  files_.openFile = MaterialsVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  EXPECT_NE(histogram->GlobalMaxLbl->text(), first);
  EXPECT_EQ(histogram->GlobalMaxLbl->text(), QString::number(volume->RealValue(volume->globalMax)));
  ASSERT_TRUE(Trigger("ActionVTransferFunctDlg"));
}

// The console warns when an axis of the volume (7 voxels at most) exceeds the largest 3D
// texture of the rendering context.
TEST_F(VolumeTest, AVolumeBeyondTheLargest3DTextureIsWarnedAbout)
{
  const int32_t saved = Max3DTextureSize;
  for (const auto& [limit, warned] : {std::pair{7, false}, std::pair{6, true}}) {
    Max3DTextureSize = limit;
    files_.openFile = NibabelVolume();
    ASSERT_TRUE(Trigger("ActionVolumeOpen"));
    EXPECT_EQ(ConsoleHas("largest 3D texture of the graphics adapter (" + std::to_string(limit)),
              warned)
        << limit;
  }
  Max3DTextureSize = saved;
}

// "Open Volume..." sets the thresholds from the histogram only when the settings ask for
// it. Three noisy materials (means 180, 300, 420) split into three classes where
// skimage's multi-level Otsu splits them (within a few bins: the window is the volume's
// whole range, not the fixture's 100..499); seven classes are held to four.
TEST_F(VolumeTest, OpeningSetsTheThresholdsFromTheHistogramAsTheSettingsSay)
{
  struct TRestore {
    TGeneralSettings kept = GeneralSettings;
    ~TRestore() { GeneralSettings = kept; }
  } restore;
  const std::string file = MaterialsVolume();
  std::ifstream reference(MORVANE_TEST_DATA "/volume/otsu_three_materials.txt");
  int32_t t0 = 0, t1 = 0;
  ASSERT_TRUE(reference >> t0 >> t1);
  const auto openedThresholds = [this, &file] {
    files_.openFile = file;
    EXPECT_TRUE(Trigger("ActionVolumeOpen"));
    auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
    return volume ? volume->volThresholds : std::array<int32_t, 2>{-1, -1};
  };
  GeneralSettings.volumeThresholdOnLoadAuto = false;
  const std::array<int32_t, 2> loaded = openedThresholds();

  GeneralSettings.volumeThresholdOnLoadAuto = true;
  GeneralSettings.volumeThresholdOnLoadClasses = 3;
  const std::array<int32_t, 2> three = openedThresholds();
  EXPECT_NE(three, loaded);
  EXPECT_NEAR(three[0], t0, 3);
  EXPECT_NEAR(three[1], t1, 3);

  GeneralSettings.volumeThresholdOnLoadClasses = 7;
  const std::array<int32_t, 2> seven = openedThresholds();
  EXPECT_NE(seven, three);
  auto& volume = dynamic_cast<TRawVolume&>(*Patient()->SelectedChild);
  AutoVolThreshold(volume, 4);
  EXPECT_EQ(volume.volThresholds, seven);
}

TEST_F(VolumeTest, AFileThatDoesNotLoadIsToldAndLeavesNothing)
{
  auto patient = std::make_unique<TQXPatient>();
  TQXPatient* p = patient.get();
  Open().PlacePatient(0, patient);
  Open().SetSelected(p, nullptr);
  files_.openFile = Write("broken.nii", "not a volume");
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  EXPECT_EQ(p->ChildCount(), 0);
  EXPECT_NE(std::find(files_.asked.begin(), files_.asked.end(),
                      "Could not read data from file: broken.nii"),
            files_.asked.end());
  EXPECT_TRUE(ConsoleHas("Error during volume loading. Loading aborted."));
  // Any other file is a slice series for the volume-open window; closed without a volume,
  // nothing is added.
  files_.openFile = Write("notes.txt", "not a volume");
  AnswerModals(
      [this] { ASSERT_TRUE(Trigger("ActionVolumeOpen")); },
      [](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection); });
  EXPECT_EQ(p->ChildCount(), 0);
  EXPECT_TRUE(ConsoleHas("Loading cancelled."));
  EXPECT_EQ(LoadVolumeObject(Open(), p, "  "), nullptr);
}

TEST_F(VolumeTest, SavesAsNiftiThatNibabelReads)
{
  files_.openFile = NibabelVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  files_.saveFile = folder_.File("saved_volume.nii");
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  ASSERT_TRUE(fs::exists(files_.saveFile));
  if (const char* keep = std::getenv("MORVANE_OBJECT_SAVE_FIXTURES"))
    fs::copy_file(files_.saveFile, fs::path(keep) / "saved_volume.nii",
                  fs::copy_options::overwrite_existing);
  EXPECT_EQ(ReadWholeFile(files_.saveFile), ReadWholeFile(Fixture("saved_volume.nii")));
  EXPECT_EQ(volume->fileName, files_.saveFile);
  EXPECT_TRUE(volume->DirtyLink);

  TRawVolume back;
  ASSERT_EQ(back.LoadFromFile(files_.saveFile, nullptr), EC_NoError);
  EXPECT_EQ(back.xnum, Reference("saved_volume.nii", "x"));
  EXPECT_EQ(back.ynum, Reference("saved_volume.nii", "y"));
  EXPECT_EQ(back.znum, Reference("saved_volume.nii", "z"));
  const vector3 pixel = back.PixelSize();
  EXPECT_NEAR(pixel[1] / 10, Reference("saved_volume.nii", "dy"), 1e-6) << "tenths of a millimetre";
  EXPECT_EQ(Reference("saved_volume.nii", "voxels_as_opened"), 1)
      << "nibabel finds in the saved file the voxels of the file opened";

  // A folder that is not there: the message says why, and the volume keeps its file.
  files_.saveFile = folder_.File("missing/again.nii");
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(files_.asked.back(), "Error, could not save volume");
  EXPECT_FALSE(files_.boxUnderWaitCursor.back()) << "the wait is over before the message";
  EXPECT_NE(files_.messageTexts.back().find("No such file or directory"), std::string::npos)
      << files_.messageTexts.back();
  EXPECT_EQ(volume->fileName, folder_.File("saved_volume.nii"));
}

// A signed CT volume saved as an Analyze pair from "Save As...": the filter offers the
// format, an existing file of the pair is replaced only after the user agrees, and the
// pair holds the source's own signed samples.
TEST_F(VolumeTest, SavesAsAnAnalyzePairAskingBeforeReplacingEitherFile)
{
  const std::string source = std::string(MORVANE_TEST_DATA) + "/volume/analyze/ct_phantom_i16.nii";
  files_.openFile = source;
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->valueOffset, -32768);

  const std::string image = Write("scan.img", "an earlier image");
  const std::string header = folder_.File("scan.hdr");
  files_.saveFile = header;
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_NE(files_.dialogFilter.find("Analyze 7.5 file (*.hdr;*.img)|*.hdr;*.img"), std::string::npos)
      << files_.dialogFilter;
  ASSERT_FALSE(files_.asked.empty());
  EXPECT_EQ(files_.asked.back(), "Overwrite files?");
  EXPECT_FALSE(files_.boxUnderWaitCursor.back()) << "asked before the wait";
  EXPECT_EQ(files_.texts.back(), "One or both of these files:\r\n\r\n" + header + "\r\n" + image +
                                     "\r\n\r\nexist and will be overwritten. Are you sure?");
  EXPECT_EQ(ReadWholeFile(image), "an earlier image") << "declined: nothing written";
  EXPECT_FALSE(fs::exists(header));
  EXPECT_EQ(volume->fileName, source);

  files_.yesAnswers = {true};
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(fs::file_size(header), 348u);
  EXPECT_EQ(ReadWholeFile(image), ReadWholeFile(source).substr(352)) << "the signed samples";
  EXPECT_EQ(volume->fileName, header);
  EXPECT_TRUE(volume->DirtyLink);
  TRawVolume back;
  ASSERT_EQ(back.LoadFromFile(image, nullptr), EC_NoError);
  EXPECT_EQ(back.RealValue(back.globalMin), -999);
}

// The volume-open window's axial series (6 x 5 x 4 voxels of a pydicom series made from a
// nibabel volume), chosen and built as the user does.
// Chooses the axial series once the window's discovery (which runs the event loop while
// it reads the files) has filled the tree, polling instead of waiting inside it; then
// builds it as the user does.
void BuildAxialSeriesOnceListed(QWidget* dialog, int triesLeft)
{
  auto* tree = dialog->findChild<QTreeWidget*>("TreeView1");
  ASSERT_NE(tree, nullptr);
  const auto items = tree->findItems("SERIES: axial", Qt::MatchStartsWith | Qt::MatchRecursive);
  if (items.isEmpty()) {
    ASSERT_GT(triesLeft, 0) << "the window lists no axial series";
    QTimer::singleShot(50, dialog,
                       [dialog, triesLeft] { BuildAxialSeriesOnceListed(dialog, triesLeft - 1); });
    return;
  }
  tree->setCurrentItem(items.first());
  dialog->findChild<QPushButton*>("OKBtn")->click();
}

// The volume-open window's axial series (a pydicom series made from a nibabel volume).
void BuildAxialSeriesWhenShown()
{
  WhenModalShown([](QWidget* dialog) { BuildAxialSeriesOnceListed(dialog, 100); });
}

std::string SeriesFixture(const std::string& name)
{
  return std::string(MORVANE_TEST_DATA) + "/ui/volume_open/" + name;
}

// The voxels of the series as our reader finds them in the NIfTI file nibabel wrote of
// the same volume.
void ExpectTheAxialVolume(const TRawVolume& built)
{
  TRawVolume source;
  ASSERT_EQ(source.LoadFromFile(SeriesFixture("canonical_axial.nii.gz"), nullptr), EC_NoError);
  ASSERT_EQ(built.xnum, source.xnum);
  ASSERT_EQ(built.ynum, source.ynum);
  ASSERT_EQ(built.znum, source.znum);
  int64_t builtSum = 0, sourceSum = 0;
  for (int z = 0; z < built.znum; ++z)
    for (int y = 0; y < built.ynum; ++y)
      for (int x = 0; x < built.xnum; ++x) {
        builtSum += built.theVoxels16[built.VoxelAddress(x, y, z)];
        sourceSum += source.theVoxels16[source.VoxelAddress(x, y, z)];
      }
  EXPECT_EQ(builtSum, sourceSum);
}

TEST_F(VolumeTest, ASliceFileIsBuiltInTheVolumeOpenWindow)
{
  files_.openFile = SeriesFixture("series/a001.dcm");
  BuildAxialSeriesWhenShown();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  EXPECT_EQ(volume->fileName, files_.openFile);
  ExpectTheAxialVolume(*volume);
  EXPECT_EQ(volume->clip[0][0], 1.0);
  EXPECT_EQ(volume->clip[1][0], volume->xnum - 2.0);
  // The adaptive threshold starts from the eight corners at the primary threshold the
  // volume was built with (the threshold found on opening comes after).
  ASSERT_EQ(volume->localThresholds.size(), 8u);
  const TVolLocalThresholdPt& far = volume->localThresholds[6];
  EXPECT_EQ(far.x, volume->xnum - 1.0);
  EXPECT_EQ(far.z, volume->znum - 1.0);
  for (const TVolLocalThresholdPt& p : volume->localThresholds)
    EXPECT_EQ(p.value, float(DefaultVolThresholds[0]));
}

TEST_F(VolumeTest, ADicomFolderIsBuiltInTheVolumeOpenWindow)
{
  files_.pickedFolder = SeriesFixture("series");
  BuildAxialSeriesWhenShown();
  TMainServices& window = MainServices();
  GaugeCaptions captions(window);
  InstallMainServices(&captions);
  const bool opened = Trigger("ActionVolumeOpenDICOMFolder");
  InstallMainServices(&window);
  ASSERT_TRUE(opened);
  ASSERT_FALSE(captions.shown.empty());
  EXPECT_EQ(captions.shown.front(), " Loading volume... ");
  EXPECT_EQ(files_.asked.front(), "Select folder containing DICOM files");
  auto* volume = dynamic_cast<TRawVolume*>(Patient()->SelectedChild);
  ASSERT_NE(volume, nullptr);
  EXPECT_TRUE(volume->fileName.empty());
  ExpectTheAxialVolume(*volume);

  files_.pickedFolder.clear();
  const int32_t count = Patient()->ChildCount();
  ASSERT_TRUE(Trigger("ActionVolumeOpenDICOMFolder"));
  EXPECT_EQ(Patient()->ChildCount(), count) << "a cancelled picker adds nothing";
}

// Without a patient both commands run the new-patient command first; cancelled, nothing is
// read and no patient appears.
TEST_F(VolumeTest, WithoutAPatientCancellingTheNewPatientLoadsNothing)
{
  acceptNewPatient_ = false;
  files_.openFile = NibabelVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  files_.pickedFolder = SeriesFixture("series");
  ASSERT_TRUE(Trigger("ActionVolumeOpenDICOMFolder"));
  EXPECT_EQ(newPatientAsked_, 2);
  EXPECT_EQ(Patient(), nullptr);
  EXPECT_FALSE(ConsoleHas("Loading file:"));
  EXPECT_FALSE(ConsoleHas("Loading from folder:"));
}

// The volume-open window of a DICOM folder closed without a volume: the patient gets
// nothing and the console says "Loading cancelled." as a plain message, not an error.
TEST_F(VolumeTest, ADicomFolderWhoseWindowIsCancelledAddsNothing)
{
  files_.pickedFolder = SeriesFixture("series");
  AnswerModals(
      [this] { ASSERT_TRUE(Trigger("ActionVolumeOpenDICOMFolder")); },
      [](QWidget* dialog) { QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection); });
  ASSERT_NE(Patient(), nullptr);
  for (int32_t i = 0; i < Patient()->ChildCount(); ++i)
    EXPECT_EQ(dynamic_cast<TRawVolume*>(Patient()->Child(i)), nullptr);
  const QListWidget& pane = *Form().ConsoleListBox;
  int cancelled = 0;
  for (int row = 0; row < pane.count(); ++row) {
    const QListWidgetItem& line = *pane.item(row);
    if (line.text() != QStringLiteral("Loading cancelled.")) continue;
    ++cancelled;
    EXPECT_EQ(line.data(ConsolePriorityRole).toInt(), 0);
  }
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(ConsoleHas("Error during volume loading"));
}

TEST_F(VolumeTest, AScriptBuildsASliceSeriesWithoutAskingTheUser)
{
  TQXPatient* patient = nullptr;
  files_.openFile = NibabelVolume();
  ASSERT_TRUE(Trigger("ActionVolumeOpen"));
  patient = Patient();
  TRawVolume* volume = LoadVolumeObject(Open(), patient, SeriesFixture("series/a001.dcm"));
  ASSERT_NE(volume, nullptr) << ConsoleLines(Form()).back();
  EXPECT_EQ(volume->znum, 4);
  EXPECT_EQ(LoadVolumeObject(Open(), patient, SeriesFixture("none/x001.dcm")), nullptr);
}

}  // namespace
