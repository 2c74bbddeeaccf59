/*
 * Drives the shell's start, display, idle and close steps by setting global variables, calling one
 * step and reading back its result, the globals or the log file. The base fixture resets the
 * globals and the links before and after a test; the one for shipped data also points the folder
 * variables into a temporary folder and later puts the earlier strings back. Closing goes through
 * replaceable links and idle work through an interface, and the fakes for both record the calls,
 * so that their number and order can be compared.
 */
#include "app/shell/shell_steps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QCursor>

#include <gtest/gtest.h>

#include "app/settings/settings_values.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "framework/program/program_folders.h"
#include "framework/program/version.h"
#include "framework/translation/log_file.h"
#include "support/read_all.h"
#include "support/shell_link_fakes.h"
#include "support/temp_folder.h"

namespace {

class ShellSteps : public ::testing::Test {
protected:
  void SetUp() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
  }
  void TearDown() override
  {
    ResetShellGlobals();
    InstallTestShellLinks();
  }
};

TEST_F(ShellSteps, OpenGLCheckReportsAMissingOrTooOldContextAndKeepsAUsableOne)
{
  OpenGLReady = false;
  auto lines = CheckOpenGLVersion(0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "This software requires OpenGL");
  EXPECT_EQ(lines[1].text,
            "Could not load OpenGL library \"libGL.so.1\".\r\nMorvane will run with limited "
            "functionality.");
  EXPECT_EQ(lines[0].priority, 2);
  EXPECT_EQ(lines[1].imIdx, -1);

  OpenGLReady = true;
  // The version is major times 100 plus minor times 10: 300 shows as 3.0 and is below the 330 that
  // stands for 3.3. A refusal also clears OpenGLReady, so the flag is set again before the next
  // check.
  lines = CheckOpenGLVersion(300);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "This software requires OpenGL version 3.3 or higher");
  EXPECT_EQ(lines[1].text, "Current version is 3.0. Morvane will run with limited functionality.");
  EXPECT_FALSE(OpenGLReady);

  for (int version : {330, 450}) {
    OpenGLReady = true;
    EXPECT_TRUE(CheckOpenGLVersion(version).empty());
    EXPECT_TRUE(OpenGLReady);
  }
}

// The axis runs from RotationCentre3D to RotationAxisPt3D, and aligning moves only its end. From
// (1, 2, 3) to (1, 2, 13) the length is 10, so tag 1 puts the end at (1, 2 + 10, 3).
TEST_F(ShellSteps, RotationAxisKeepsStartAndLengthAndPointsAlongTheChosenAxis)
{
  struct AxisCase {
    vector3 start, end;
    int32_t tag;
    vector3 expected;
  };
  const AxisCase cases[] = {
      {{1, 2, 3}, {1, 2, 13}, 1, {1, 12, 3}},
      {{0, 0, 0}, {3, 4, 0}, 0, {5, 0, 0}},  // a 3-4-5 triangle
      {{-1, -1, -1}, {1, 1, 0}, 2, {-1, -1, 2}},
      {{2, 2, 2}, {2, 2, 2}, 0, {2, 2, 2}},  // length 0
      {{1, 2, 3}, {1, 2, 13}, 5, {1, 2, 3}},  // no such axis
  };
  for (const AxisCase& c : cases) {
    RotationCentre3D = c.start;
    RotationAxisPt3D = c.end;
    RotationAxisAlignXYZ(c.tag);
    EXPECT_EQ(RotationCentre3D, c.start);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(RotationAxisPt3D[i], c.expected[i]) << c.tag;
  }
}

TEST_F(ShellSteps, HelpPagesComeFromTheLanguagesFolderWhenItExists)
{
  TempFolder exe;
  const std::string folder = exe.Str() + "/";
  EXPECT_EQ(ChooseHelpFolder(folder, ""), folder + "help/");
  EXPECT_EQ(ChooseHelpFolder(folder, "de"), folder + "help/");
  std::filesystem::create_directory(folder + "help_de");
  EXPECT_EQ(ChooseHelpFolder(folder, "de"), folder + "help_de/");

  // The page name is put straight after HelpFileName, so that string must end in a slash. Number 0
  // gives the index page.
  HelpFileName = "/opt/morvane/help/";
  EXPECT_EQ(HelpPageFor(0), "/opt/morvane/help/index.html");
  EXPECT_EQ(HelpPageFor(1203), "/opt/morvane/help/1203.html");
}

TEST_F(ShellSteps, BackgroundContrastGreyFollowsTheThreeDBackgroundsLuminance)
{
  struct GreyCase {
    int32_t style;
    tagRGBTRIPLE colour, gradient1, gradient2;
    float grey;
  };
  // The members of tagRGBTRIPLE run blue, green, red, which is why red has its 255 last.
  const tagRGBTRIPLE white{255, 255, 255}, black{0, 0, 0}, red{0, 0, 255};
  // With a luminance L from 0 to 1, the cases taken as white fit L - 0.33 and the darker ones 1 -
  // (0.67 - L) / 2. Pure red has L = 0.3 and gives 1 - 0.185 = 0.815; the white and black gradient
  // has L = 0.5 and gives 0.915.
  const GreyCase cases[] = {
      {0, white, black, black, 0.67f},  // 1.0 - 0.33
      {0, black, white, white, 0.665f},  // 1 - 0.67 / 2
      {0, red, white, white, 1.0f - (0.67f - 0.3f) / 2},
      {1, black, white, black, 1.0f - (0.67f - 0.5f) / 2},  // the gradient's mean
      {1, black, white, white, 0.67f},
      {2, white, white, white, 0.665f},  // another style counts as black
  };
  for (const GreyCase& c : cases) {
    View3DSettings.backgroundStyle = c.style;
    View3DSettings.backgroundColors = {c.colour, c.gradient1, c.gradient2};
    EXPECT_NEAR(GetBackgroundContrastGrey(), c.grey, 1e-5) << c.style;
  }
  // View3DSettings outlives the test, so the changed colours must not stay. The checks above are
  // EXPECTs, which go on after a failure, so this line is still reached.
  ResetSettingsValues();
}

struct CloseRecord {
  int asked = 0;
  int scriptQueries = 0;
  std::vector<bool> writes;  // the silent flag of each settings write
  // Starts true and can only be turned false, so a run without a settings write passes too.
  bool writtenUnderWait = true;
};

// The fakes keep a reference to record, which must live as long as they can be called; the answers
// are copied into them.
void InstallCloseFakes(CloseRecord& record, bool userSaves, bool scriptsDirty, bool scriptsClose)
{
  TestShellLinks().onAskAndSave = [&record, userSaves] {
    ++record.asked;
    return userSaves;
  };
  TestShellLinks().onScriptsDirty = [scriptsDirty] { return scriptsDirty; };
  TestShellLinks().onCloseScripts = [&record, scriptsClose] {
    ++record.scriptQueries;
    return scriptsClose;
  };
  TestShellLinks().onWriteIniSettings = [&record](bool silent) {
    record.writes.push_back(silent);
    const QCursor* cursor = QApplication::overrideCursor();
    record.writtenUnderWait &= cursor && cursor->shape() == Qt::WaitCursor;
  };
}

TEST_F(ShellSteps, CloseQueryAsksBeforeEndingAndWritesTheSettingsOnlyWhenTheProgramEnds)
{
  struct CloseCase {
    const char* what;
    bool withoutPrompts, userSaves, scriptsDirty, scriptsClose;
    TStartMode mode;
    TCloseDecision decision;
    int asked, scriptQueries;
    size_t writes;
  };
  // The rows fix the order of the questions: changed scripts come first, and if they are not
  // closed the save question is not asked. Without prompts neither question is asked, even with
  // changed scripts, but the settings are still written. An automation run asks about saving, then
  // is hidden instead of ended and writes no settings.
  const CloseCase cases[] = {
      {"user saves", false, true, false, true, smStandalone, cdEnd, 1, 0, 1},
      {"user cancels", false, false, false, true, smStandalone, cdKeepRunning, 1, 0, 0},
      {"scripts cancelled", false, true, true, false, smStandalone, cdKeepRunning, 0, 1, 0},
      {"scripts closed", false, true, true, true, smStandalone, cdEnd, 1, 1, 1},
      {"/exit", true, false, true, false, smStandalone, cdEnd, 0, 0, 1},
      {"automation", false, true, false, true, smAutomation, cdHide, 1, 0, 0},
  };
  for (const CloseCase& c : cases) {
    CloseRecord record;
    InstallCloseFakes(record, c.userSaves, c.scriptsDirty, c.scriptsClose);
    CloseWithoutPrompts = c.withoutPrompts;
    StartMode = c.mode;
    EXPECT_EQ(MainCloseQuery(), c.decision) << c.what;
    EXPECT_EQ(record.asked, c.asked) << c.what;
    EXPECT_EQ(record.scriptQueries, c.scriptQueries) << c.what;
    EXPECT_EQ(record.writes, std::vector<bool>(c.writes, true)) << c.what;
    EXPECT_TRUE(record.writtenUnderWait) << c.what;
  }
  // Qt stacks override cursors, so a wait cursor set without being restored would still show up
  // here.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class ShippedData : public ShellSteps {
protected:
  void SetUp() override
  {
    ShellSteps::SetUp();
    // TearDown restores by index, so the order here must match the indices there, and a further
    // variable also needs a larger array.
    saved_ = {CommonDocumentsFolder, UserDataFolder,      SettingsFileName, LogFileName,
              TemplatesFolder,       TemplateIconsFolder, RenderingFolder};
    CommonDocumentsFolder = root_.Str() + "/shipped/";
    UserDataFolder = root_.Str() + "/user/";
    SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
    LogFileName = UserDataFolder + "Settings/MorvaneLog.txt";
    std::filesystem::create_directories(CommonDocumentsFolder + "Templates");
    std::ofstream(CommonDocumentsFolder + "Templates/Steiner.qxrx") << "shipped";
    // No Settings folder is made, so a test that writes no settings file starts as a first run.
    std::filesystem::create_directories(UserDataFolder + "Templates");
  }
  void TearDown() override
  {
    CommonDocumentsFolder = saved_[0];
    UserDataFolder = saved_[1];
    SettingsFileName = saved_[2];
    LogFileName = saved_[3];
    TemplatesFolder = saved_[4];
    TemplateIconsFolder = saved_[5];
    RenderingFolder = saved_[6];
    ShellSteps::TearDown();
  }
  void WriteSettingsVersion(const std::string& version)
  {
    std::filesystem::create_directories(UserDataFolder + "Settings");
    std::ofstream(SettingsFileName) << "[General]\nVersion=" << version << "\n";
  }
  std::string Log() { return ReadAll(LogFileName); }

  TempFolder root_;
  std::array<std::string, 7> saved_;
};

TEST_F(ShippedData, FirstRunCopiesInTwoPassesWithoutReplacingTheUsersFiles)
{
  std::ofstream(UserDataFolder + "Templates/Mine.qxrx") << "mine";
  std::ofstream(UserDataFolder + "Templates/Steiner.qxrx") << "edited by the user";
  CopyShippedDataIfNeeded();
  EXPECT_EQ(ReadAll(UserDataFolder + "Templates/Steiner.qxrx"), "edited by the user");
  EXPECT_EQ(ReadAll(UserDataFolder + "Templates/Mine.qxrx"), "mine");

  const std::string log = Log();
  const std::string fromTo = CommonDocumentsFolder + " to: " + UserDataFolder;
  size_t at = 0;
  for (const std::string& line :
       {"Need to copy files from: " + fromTo, std::string("--- start copying 1: ---"),
        std::string("--- end copying 1: ---"), std::string("--- start copying 2: ---"),
        std::string("--- end copying 2: ---"), "Copied files from: " + fromTo}) {
    // The search starts at the previous hit, so the lines must occur in this order. ASSERT stops
    // at the first missing one, as npos is no place to search on from.
    at = log.find(line, at);
    ASSERT_NE(at, std::string::npos) << line;
  }
}

TEST_F(ShippedData, CopiesAgainOnlyForASettingsFileOfAnotherVersion)
{
  WriteSettingsVersion(ProgramFileVersion());
  CopyShippedDataIfNeeded();
  EXPECT_FALSE(std::filesystem::exists(UserDataFolder + "Templates/Steiner.qxrx"));
  EXPECT_NE(Log().find("No need to copy files from: "), std::string::npos);
  // The search heeds case, so the line with "No need to copy" is not a hit.
  EXPECT_EQ(Log().find("Need to copy"), std::string::npos);

  WriteSettingsVersion("3.9.0.0");
  CopyShippedDataIfNeeded();
  EXPECT_EQ(ReadAll(UserDataFolder + "Templates/Steiner.qxrx"), "shipped");
}

TEST_F(ShippedData, AMissingShippedFolderIsLoggedWithTheReasonAndCopiesNothing)
{
  std::filesystem::remove_all(CommonDocumentsFolder);
  CopyShippedDataIfNeeded();
  const std::string fromTo = CommonDocumentsFolder + " to: " + UserDataFolder;
  EXPECT_NE(Log().find("FAIL: Files not copied from: " + fromTo + " (No such file or directory)"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Log().find("Copied files"), std::string::npos);
}

TEST_F(ShippedData, TheUsersFoldersAreMadeAndOneThatCannotBeIsLoggedWithTheReason)
{
  // The paths below are set again because each holds a whole path. LogFileName still points below
  // user/, so the log stays outside the folders being made.
  UserDataFolder = root_.Str() + "/fresh/";
  SettingsFileName = UserDataFolder + "Settings/MorvaneSettings.ini";
  TemplatesFolder = UserDataFolder + "Templates/";
  TemplateIconsFolder = TemplatesFolder + "Icons/";
  RenderingFolder = UserDataFolder + "Rendering/";
  MakeUserFolders();
  for (const std::string& folder :
       {UserDataFolder + "Settings/", TemplatesFolder, TemplateIconsFolder, RenderingFolder})
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
  EXPECT_EQ(Log().find("FAIL"), std::string::npos);

  std::filesystem::remove_all(RenderingFolder);
  // A plain file of the same name keeps the folder from being made. The folder had to go first,
  // since a stream cannot open a directory for writing.
  std::ofstream(root_.Str() + "/fresh/Rendering") << "a file where the folder belongs";
  MakeUserFolders();
  EXPECT_NE(Log().find("FAIL: Folder not created: " + RenderingFolder + ": "), std::string::npos)
      << Log();
}

// Stands in for the window during idle work. Besides noting the calls, it changes the globals as
// the work would: setup clears its pending flag, and a pass takes one off the passes left, which
// the 15 expected after one pass includes.
class RecordingIdleWork : public TIdleWork {
public:
  bool Display3DVisible() override { return visible; }
  void SetupOpenGL() override
  {
    calls.push_back("setup");
    OpenGLSetupPending = false;
  }
  void FullRepaint3D(int32_t renderMode) override
  {
    calls.push_back("pass " + std::to_string(renderMode));
    --ProgressivePassesLeft;
  }
  bool StepSoftBodies() override
  {
    calls.push_back("soft bodies");
    return patientVisible;
  }
  void MultiaxisObjectEnd() override { calls.push_back("multiaxis end"); }
  void DrawDisplay() override { calls.push_back("draw"); }

  bool visible = true;
  bool patientVisible = true;
  std::vector<std::string> calls;
};

TEST_F(ShellSteps, IdleWorkRunsOnlyWithTheThreeDPageAndOnePassPerCall)
{
  RecordingIdleWork work;
  work.visible = false;
  ProgressivePassesLeft = 3;
  SoftBodyRunning = true;
  // True although three passes and the soft bodies are waiting, since a hidden page gets no work.
  EXPECT_TRUE(AppOnIdle(work));
  EXPECT_TRUE(work.calls.empty());

  // A motion restarts the refinement from the first pass; one pass per call.
  work.visible = true;
  // The 3 passes left from above give way to a new round. Soft bodies are running too but have to
  // wait, so they are missing from the calls.
  ViewMoving3D = 2;
  EXPECT_FALSE(AppOnIdle(work));
  EXPECT_EQ(work.calls, (std::vector<std::string>{"setup", "pass 7168"}));
  EXPECT_EQ(ProgressivePassesLeft, 15);
  EXPECT_EQ(ViewMoving3D, 0);

  // Soft bodies step once the passes are done; no redraw when the patient is hidden.
  ProgressivePassesLeft = 0;
  work.calls.clear();
  work.patientVisible = false;
  EXPECT_FALSE(AppOnIdle(work));
  EXPECT_EQ(work.calls, (std::vector<std::string>{"soft bodies"}));
  work.patientVisible = true;
  work.calls.clear();
  EXPECT_FALSE(AppOnIdle(work));
  EXPECT_EQ(work.calls, (std::vector<std::string>{"soft bodies", "draw"}));

  // The end of a motion draws again only a frame of drafts (each step drew its own);
  // a 3D-mouse move is finished.
  SoftBodyRunning = false;
  // ProgressivePassesLeft is still 0, so this end of a motion starts no new passes, unlike the one
  // above that found 3 left.
  for (const bool drafts : {false, true}) {
    ViewMoving3D = 2;
    MotionDraftShown3D = drafts;
    MultiaxisMoveActive = true;
    work.calls.clear();
    EXPECT_TRUE(AppOnIdle(work));
    const std::vector<std::string> expected =
        drafts ? std::vector<std::string>{"multiaxis end", "draw"}
               : std::vector<std::string>{"multiaxis end"};
    EXPECT_EQ(work.calls, expected);
    EXPECT_EQ(ViewMoving3D, 0);
  }
}

}  // namespace
