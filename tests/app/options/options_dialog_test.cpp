/*
 * Drives the options dialog through its named widgets and checks that the program's global
 * settings, the ini file and the host callbacks follow. Data moves both ways: a test either sets a
 * global and calls FormActivate to load it into the controls, or operates a control and reads the
 * global back. SaveAndRead then shows what reaches the file. The globals, the OptionsDialogs hooks
 * and the fixture's temporary folder are shared state, so hooks, paths and message answers have to
 * be in place before the click or activation that uses them.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <climits>
#include <filesystem>
#include <fstream>

#include "app/options/option_controls.h"
#include "app/options/options_host.h"
#include "app/settings/settings_values.h"
#include "document/patient/rad_child.h"
#include "document/tracing/template_files.h"
#include "fake_options_host.h"
#include "framework/program/program_folders.h"
#include "framework/widgets/balloon_tip.h"
#include "render/shader_programs.h"
#include "volume/render/volume_shaders.h"
#include "options_fixture.h"

namespace {

// Searches every level of the tree, is case-sensitive, and returns the first match if a caption
// occurs twice. A caption that is not found gives null, which the check for "Blank" relies on.
QTreeWidgetItem* NodeNamed(QTreeWidget* tree, const QString& caption)
{
  const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.front();
}

TEST_F(OptionsTest, TreeNodesShowTheirPagesAndTheBlankPageHasNone)
{
  QTreeWidget* tree = Dialog().TreeView1;
  int nodes = 0;
  // The iterator also descends into children, so the total covers nested nodes such as "to Excel"
  // as well as the top level.
  for (QTreeWidgetItemIterator it(tree); *it; ++it) ++nodes;
  EXPECT_EQ(nodes, 22);
  EXPECT_EQ(NodeNamed(tree, "to Excel")->parent(), NodeNamed(tree, "Export"));
  EXPECT_EQ(NodeNamed(tree, "Morphing")->parent(), NodeNamed(tree, "Image"));
  for (auto [caption, page] : {std::pair{"Volume", "TabVol"}, std::pair{"to PowerPoint", "TabPPT"},
                               std::pair{"Code Editor", "TabCodeEditor"}}) {
    tree->setCurrentItem(NodeNamed(tree, caption));
    EXPECT_EQ(Dialog().PgCtrl->currentWidget()->objectName(), QLatin1String(page)) << caption;
  }
  EXPECT_EQ(NodeNamed(tree, "Blank"), nullptr);
  // The loop above ends on "Code Editor", so Help is pressed with that page showing.
  Dialog().HelpBut->click();
  EXPECT_EQ(helpContext_, 331);
}

TEST_F(OptionsTest, DefaultTemplateListShowsTheTemplatesFolder)
{
  for (auto [file, name] : {std::pair{"a.qxr", "Lateral ceph"}, std::pair{"b.qxr", "Frontal"}})
    std::ofstream(folder_.Path() / file) << name << "\n";
  // Must be set before FormActivate, which fills the list from this folder. The entries are the
  // names written inside the files, not the file names.
  TemplatePath = folder_.Str() + "/";
  auto* list = Find<QComboBox>("DefaultTypeCB");
  RadiographSettings.defaultType = "Frontal";
  Dialog().FormActivate();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentText(), QStringLiteral("Frontal"));
  RadiographSettings.defaultType = "frontal";  // names no template exactly
  Dialog().FormActivate();
  // With no exact match the list falls back to its first item, but the stored name stays
  // "frontal": merely showing the dialog must not replace the user's setting.
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(RadiographSettings.defaultType, "frontal");
  // The index is 0 here, so this is a real change; QComboBox emits no change signal when the same
  // index is set again. The expected name is read from the list, so the check does not depend on
  // the order of the templates.
  list->setCurrentIndex(1);
  EXPECT_EQ(RadiographSettings.defaultType, list->itemText(1).toStdString());
}

TEST_F(OptionsTest, ChangesAreStoredAtOnceAndWrittenBySaveSettingsNow)
{
  Find<QRadioButton>("CheckUpdatesRG_3")->click();
  Find<QRadioButton>("ObjectUndoLevelsRG_4")->click();
  Find<QCheckBox>("AutoOrientateCB")->click();
  Find<QComboBox>("GridDensityCB")->setCurrentIndex(4);
  Find<QComboBox>("AgeFormatCB")->setCurrentIndex(3);
  Find<QRadioButton>("ExcelOpenWB")->click();
  Find<QRadioButton>("PPTSlideNumRB")->click();
  // Checked before any save, which shows that the click itself stores the value. The button's
  // position is mapped to a setting: position 3 gives -1 here, and position 4 of the undo levels
  // gives INT32_MAX.
  EXPECT_EQ(GeneralSettings.updatePeriod, -1);
  EXPECT_EQ(ObjectUndoLevels, INT32_MAX);
  EXPECT_GT(redraws_, 0);

  const IniFile ini = SaveAndRead();
  // The fallbacks passed to these reads (0 or false) differ from the expected values, so a key
  // missing from the file fails the test.
  EXPECT_EQ(ini.ReadInteger("General", "Update Period", 0), -1);
  EXPECT_EQ(ini.ReadInteger("General", "Object Undo Levels", 0), INT32_MAX);
  EXPECT_TRUE(ini.ReadBool("Radiograph", "Auto Orientate", false));
  EXPECT_EQ(ini.ReadInteger("View", "Grid Density", 0), 5);
  EXPECT_EQ(ini.ReadInteger("Radiograph", "Age Format", 0), 3);
  EXPECT_EQ(ini.ReadInteger("OLE", "Excel Start", 0), 2);
  EXPECT_EQ(ini.ReadInteger("OLE", "PPT Slide", 0), 1);
}

TEST_F(OptionsTest, ActivationShowsTheSettingsWithoutWritingThemBack)
{
  GeneralSettings.updatePeriod = 14;
  ObjectUndoLevels = 5;
  ViewSettings.gridDensity = 3;  // no item: the list keeps its selection
  // Binary 10: the low bit, for DetailedNormalCB, is clear and the next one, for DetailedGraphCB,
  // is set.
  RadiographSettings.textFormat = 2;
  Dialog().FormActivate();
  EXPECT_EQ(Find<TRadioGroup>("CheckUpdatesRG")->ItemIndex(), 2);
  EXPECT_EQ(Find<TRadioGroup>("ObjectUndoLevelsRG")->ItemIndex(), 3);
  EXPECT_EQ(ViewSettings.gridDensity, 3);
  EXPECT_FALSE(Find<QCheckBox>("DetailedNormalCB")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("DetailedGraphCB")->isChecked());
  EXPECT_EQ(RadiographSettings.textFormat, 2);
  // Filling the controls must not act like user edits; a change handler running during activation
  // could overwrite a setting or request a redraw.
  EXPECT_EQ(redraws_, 0);
}

TEST_F(OptionsTest, TextFormatKeepsOneBitPerBox)
{
  auto* normals = Find<QCheckBox>("DetailedNormalCB");
  auto* graph = Find<QCheckBox>("DetailedGraphCB");
  RadiographSettings.textFormat = 0;
  // Clicks toggle, so both boxes must first be loaded as unchecked. The value then runs 0, 1, 3,
  // 2, 0 as the bits worth 1 and 2 are switched on and off.
  Dialog().FormActivate();
  normals->click();
  graph->click();
  EXPECT_EQ(RadiographSettings.textFormat, 3);
  normals->click();
  EXPECT_EQ(RadiographSettings.textFormat, 2);
  graph->click();
  EXPECT_EQ(RadiographSettings.textFormat, 0);
}

TEST_F(OptionsTest, RejectedImageScaleTurnsRedAndLeavesTheFileValue)
{
  auto* edit = Find<TNumberEdit>("ImageScaleEdX");
  struct Case {
    const char* text;
    bool valid;
  };
  // Both limits, 0.01 and 100, are accepted; values just outside them, non-numeric text and empty
  // text are rejected.
  for (const Case& c : {Case{"0.01", true}, Case{"100", true}, Case{"0.009", false},
                        Case{"100.5", false}, Case{"abc", false}, Case{"", false}}) {
    // Reset on each pass because an accepted text overwrites it. The exact comparison below works
    // because a rejected text leaves this very double untouched.
    GeneralSettings.bmpScaleX = 1.693;
    TypeInto(edit, QLatin1String(c.text));
    EXPECT_EQ(edit->Invalid(), !c.valid) << c.text;
    EXPECT_EQ(GeneralSettings.bmpScaleX == 1.693, !c.valid) << c.text;
  }
  // The last case left 1.693 stored, so saving while the edit still shows bad text must write
  // 1.693. Leaving the edit then reloads that value and clears the invalid mark.
  TypeInto(edit, "12x");
  const IniFile ini = SaveAndRead();
  EXPECT_EQ(ini.ReadString("General", "BMP Scale X", ""), "1.693");
  LeaveEdit(edit);
  EXPECT_FALSE(edit->Invalid());
  EXPECT_EQ(edit->text(), QStringLiteral("1.693"));
}

TEST_F(OptionsTest, SaveFailureShowsNoConfirmation)
{
  TestOptionsHost().onWriteSettings = [](bool silent) {
    EXPECT_FALSE(silent);
    return -1;
  };
  Dialog().SaveNowBut->click();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(OptionsTest, LoadSettingsRestoresTheFileAndRefreshesTheProgram)
{
  // Writes the current settings first, so that the file holds known values for the revert to bring
  // back after the two changes below.
  SaveAndRead();
  std::vector<std::string> calls;
  TestOptionsHost().onUpdatePrinterData = [&] { calls.push_back("printer"); };
  TestOptionsHost().onRebuild3DFont = [&] { calls.push_back("font"); };
  TestOptionsHost().onSetAutoLifeSize = [&](bool) { calls.push_back("life"); };
  TestOptionsHost().onUpdateScriptEditor = [&] { calls.push_back("scripts"); };
  Find<QCheckBox>("BestFitOnSelecting")->click();
  Find<QComboBox>("GridDensityCB")->setCurrentIndex(0);
  QString title;
  // Armed before the click, because the message appears while the click is still being handled.
  AnswerNextMessage(8, &title);
  Dialog().RevertBut->click();
  EXPECT_EQ(title, QStringLiteral("Settings were read from file."));
  EXPECT_FALSE(RadiographSettings.bestFitOnSelecting);
  EXPECT_EQ(ViewSettings.gridDensity, 20);
  EXPECT_FALSE(Find<QCheckBox>("BestFitOnSelecting")->isChecked());
  // Comparing the whole list fixes the order and requires exactly one call of each. The hooks were
  // already installed during the two edits above, so those must not trigger them either.
  EXPECT_EQ(calls, (std::vector<std::string>{"printer", "font", "life", "scripts"}));
}

TEST_F(OptionsTest, FolderEditsStoreOnlyExistingFolders)
{
  auto* edit = Find<QLineEdit>("DirImEd");
  const std::string before = ImagePath;
  ASSERT_NE(BalloonTip, nullptr);
  // The explicit std::string gives both pairs the same type, which the braced list needs for its
  // element type to be deduced.
  for (auto [text, tip] :
       {std::pair{std::string(), "Folder name is empty, setting not updated"},
        std::pair{folder_.Str() + "/missing", "Folder was not found, setting not updated"}}) {
    TypeInto(edit, QString::fromStdString(text));
    // The message is checked after focus leaves the edit, once the whole path has been typed.
    LeaveEdit(edit);
    EXPECT_EQ(ImagePath, before) << text;
    EXPECT_EQ(BalloonTip->ti.text, QLatin1String(tip)) << text;
  }
  TypeInto(edit, QString::fromStdString(folder_.Str()));
  LeaveEdit(edit);
  // The stored path gains a closing slash, and the edit is rewritten to match: "/tmp/x" would
  // become "/tmp/x/" in both.
  EXPECT_EQ(ImagePath, folder_.Str() + "/");
  EXPECT_EQ(edit->text().toStdString(), folder_.Str() + "/");
}

TEST_F(OptionsTest, FolderButtonTakesThePickedFolder)
{
  // The string is passed in and out: it arrives holding the current folder and leaves holding the
  // choice, with true meaning accepted.
  OptionsDialogs().PickFolder = [this](QWidget*, std::string& folder) {
    EXPECT_EQ(folder, DataFilePath);
    folder = folder_.Str();
    return true;
  };
  Find<QPushButton>("DirCSV")->click();
  EXPECT_EQ(DataFilePath, folder_.Str() + "/");
}

}  // namespace

namespace {

// "Export Shaders..." writes both renderers' programs: numbers 0..17 of the rendering
// foundation and 18..24 of the volume renderer, each a vertex and a fragment file.
TEST_F(OptionsTest, ExportShadersWritesTheVolumeProgramsAfterTheOthers)
{
  OptionsDialogs().PickFolder = [this](QWidget*, std::string& folder) {
    folder = folder_.Str();
    return true;
  };
  Find<QPushButton>("ExportShadersBut")->click();
  int files = 0;
  // rfind with position 0 matches only at the start of the name, so each file beginning with
  // "Shader" adds one. Programs 0 to 24 with two files each make 50.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    files += entry.path().filename().string().rfind("Shader", 0) == 0;
  EXPECT_EQ(files, 50);
  auto read = [this](const char* name) {
    // Binary mode keeps the "\r\n" that the export appends to each source; text mode could
    // translate it on Windows.
    std::ifstream in(folder_.Path() / name, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), {}};
  };
  // The volume programs share one vertex source; the last fragment source is the
  // translucent isosurface's.
  const auto volume = AssembleVolumeShaderSources(ShaderGammaCorrection);
  EXPECT_EQ(read("Shader18.vert"), volume[VolumeVertexSource] + "\r\n");
  EXPECT_EQ(read("Shader24.vert"), volume[VolumeVertexSource] + "\r\n");
  EXPECT_EQ(read("Shader18.frag"), volume[vpTransfer1D] + "\r\n");
  EXPECT_EQ(read("Shader24.frag"), volume[vpIsoTranslucent] + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "Shader25.vert"));
}

// The picker starts in the patient-files folder; a folder the files cannot be created in
// is told in an error box and writes nothing.
TEST_F(OptionsTest, ExportShadersStartsInThePatientFilesFolderAndTellsAFailure)
{
  // DataFilePath is global, so it is put back right after the click, before the checks.
  const std::string savedDataPath = DataFilePath;
  DataFilePath = folder_.Str();
  std::string offered;
  OptionsDialogs().PickFolder = [&](QWidget*, std::string& folder) {
    offered = folder;
    // Names a folder that does not exist. The export must report this rather than create it, as
    // the last check confirms.
    folder = folder_.Str() + "/missing";
    return true;
  };
  QString error;
  AnswerNextMessage(8, &error);
  Find<QPushButton>("ExportShadersBut")->click();
  DataFilePath = savedDataPath;
  EXPECT_EQ(offered, folder_.Str());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "missing"));
}

}  // namespace
