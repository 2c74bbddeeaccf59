/*
 * Runs the main window's start-up, idle and closing decisions on global state, so each function
 * depends on what earlier steps left there. OpenGLReady must be settled before CheckOpenGLVersion
 * reads it, and HelpFileName filled before HelpPageFor. TUpdateCheckHold and MainCloseQuery share
 * UserUpdatePeriod, which lets a close during a hold save the user's own period. AppOnIdle acts on
 * the 3D view only through TIdleWork.
 */
#include "app/shell/shell_steps.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "framework/files/file_utils.h"
#include "framework/program/program_folders.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"

namespace {

// The user's update period while a TUpdateCheckHold has set it to -1.
std::optional<int32_t> UserUpdatePeriod;

const ResourceString SRequiresOpenGL{"shell_steps.SRequiresOpenGL",
                                     "This software requires OpenGL"};
const ResourceString SCouldNotLoadOpenGL{
    "shell_steps.SCouldNotLoadOpenGL",
    "Could not load OpenGL library \"%s\".\r\nMorvane will run with limited functionality."};
const ResourceString SRequiresOpenGL33{"shell_steps.SRequiresOpenGL33",
                                       "This software requires OpenGL version 3.3 or higher"};
const ResourceString SCurrentVersion{
    "shell_steps.SCurrentVersion",
    "Current version is %.1f. Morvane will run with limited functionality."};

// The library the OpenGL set-up loads on this platform.
constexpr const char* OpenGLLibraryName = "libGL.so.1";

// Render mode of one progressive refinement pass of the 3D view.
constexpr int32_t ProgressivePassRenderMode = 7168;

}  // namespace

std::vector<TConsoleLine> CheckOpenGLVersion(int32_t numVersion)
{
  // A context refused below clears the flag, so a second call would end here. A numVersion of 320
  // is refused and shown as 3.2; 330 passes.
  if (!OpenGLReady)
    return {{2, -1, SRequiresOpenGL.str()},
            {2, -1, Format(SCouldNotLoadOpenGL.str(), {OpenGLLibraryName})}};
  if (numVersion >= 330) return {};
  OpenGLReady = false;
  return {{2, -1, SRequiresOpenGL33.str()},
          {2, -1, Format(SCurrentVersion.str(), {numVersion / 100.0})}};
}

void MakeUserFolders()
{
  for (const std::string& failure : CreateUserFolders())
    WriteLog(LogFileName, "FAIL: Folder not created: " + failure);
}

void CopyShippedDataIfNeeded()
{
  const std::string& source = CommonDocumentsFolder;
  const std::string& destination = UserDataFolder;
  const std::string fromTo = source + " to: " + destination;
  if (!SettingsVersionDiffers(SettingsFileName)) {
    WriteLog(LogFileName, "No need to copy files from: " + fromTo);
    return;
  }
  WriteLog(LogFileName, "Need to copy files from: " + fromTo);
  std::error_code ec;
  const std::filesystem::file_status shipped = std::filesystem::status(source, ec);
  if (!std::filesystem::is_directory(shipped)) {
    // A path that exists but is no folder can leave ec clear, so the logged reason is made here; a
    // system error is kept.
    if (!ec)
      ec = std::make_error_code(std::filesystem::exists(shipped)
                                    ? std::errc::not_a_directory
                                    : std::errc::no_such_file_or_directory);
    WriteLog(LogFileName, "FAIL: Files not copied from: " + fromTo + " (" + ec.message() + ")");
    return;
  }
  try {
    // An exception in either pass skips what is left and ends in the failure line, so success is
    // logged only after both.
    for (int pass = 1; pass <= 2; ++pass) {
      WriteLog(LogFileName, Format("--- start copying %d: ---", {pass}));
      CopyFolderTree(source, destination);
      WriteLog(LogFileName, Format("--- end copying %d: ---", {pass}));
    }
    WriteLog(LogFileName, "Copied files from: " + fromTo);
  } catch (const std::exception&) {
    WriteLog(LogFileName, "FAIL: Files not copied from: " + fromTo);
  }
}

std::string ChooseHelpFolder(const std::string& exeFolder, const std::string& languageCode)
{
  if (!languageCode.empty()) {
    const std::string own = exeFolder + "help_" + languageCode + "/";
    std::error_code error;
    // The error_code form does not throw: a folder that cannot be examined counts as absent.
    // exeFolder must end in a slash, as names are appended directly.
    if (std::filesystem::is_directory(own, error)) return own;
  }
  return exeFolder + "help/";
}

std::string HelpPageFor(int32_t helpContext)
{
  return HelpFileName + (helpContext == 0 ? std::string("index") : std::to_string(helpContext)) +
         ".html";
}

void RotationAxisAlignXYZ(int32_t tag)
{
  double sum = 0.0;
  for (int i = 0; i < 3; ++i) {
    const double d = double(RotationAxisPt3D[i]) - double(RotationCentre3D[i]);
    sum += d * d;
  }
  // Taken before the end point is overwritten. With centre (1, 2, 3) and end (1, 2, 8) the length
  // is 5, and tag 0 gives (6, 2, 3).
  const float length = static_cast<float>(std::sqrt(sum));
  RotationAxisPt3D = RotationCentre3D;
  if (tag >= 0 && tag <= 2) RotationAxisPt3D[tag] += length;
}

namespace {

double LuminanceSum(const tagRGBTRIPLE& c)
{
  return 0.3 * c.rgbtRed + 0.59 * c.rgbtGreen + 0.11 * c.rgbtBlue;
}

}  // namespace

float GetBackgroundContrastGrey()
{
  // The gradient divides by 510 to average two colours of up to 255 each. Above 0.67 the grey is
  // darker than the background, otherwise lighter: white gives 0.67 and black 0.665. Other styles
  // count as black.
  const auto& colors = View3DSettings.backgroundColors;
  double luminance = 0.0;
  if (View3DSettings.backgroundStyle == 0) luminance = LuminanceSum(colors[0]) / 255.0;
  if (View3DSettings.backgroundStyle == 1)
    luminance = (LuminanceSum(colors[1]) + LuminanceSum(colors[2])) / 510.0;
  return static_cast<float>(luminance > 0.67 ? luminance - 0.33 : 1.0 - (0.67 - luminance) / 2.0);
}

TUpdateCheckHold::TUpdateCheckHold()
{
  // One variable serves the whole program, so holds must not overlap: a second would store -1 as
  // the user's period.
  UserUpdatePeriod = GeneralSettings.updatePeriod;
  GeneralSettings.updatePeriod = -1;
}

TUpdateCheckHold::~TUpdateCheckHold()
{
  GeneralSettings.updatePeriod = *UserUpdatePeriod;
  UserUpdatePeriod.reset();
}

TCloseDecision MainCloseQuery()
{
  // The flag skips both queries, so neither link is needed then. A cancel for the scripts leaves
  // the patients unasked.
  if (!CloseWithoutPrompts) {
    TScriptLink& scripts = ScriptLink();
    if (scripts.ScriptsDirty() && !scripts.CloseScripts()) return cdKeepRunning;
    if (!DocumentLink().AskAndSave()) return cdKeepRunning;
  }
  if (StartMode == smAutomation) return cdHide;
  const TWaitCursor wait;
  {
    // During a hold the user's period is put in for the write alone; the held -1 then returns,
    // keeping the update check off.
    int32_t& period = GeneralSettings.updatePeriod;
    const int32_t held = period;
    if (UserUpdatePeriod) period = *UserUpdatePeriod;
    SettingsLink().WriteIniSettings(true);
    period = held;
  }
  return cdEnd;
}

bool AppOnIdle(TIdleWork& work)
{
  // A hidden view gets no work, so a pending OpenGL set-up waits for an idle call that finds it
  // visible.
  if (!work.Display3DVisible()) return true;
  if (OpenGLSetupPending) work.SetupOpenGL();
  if (ProgressivePassesLeft > 0) {
    // A motion since the last pass starts the refinement over. Returning false asks for another
    // call, and soft bodies are not stepped while passes are left.
    if (ViewMoving3D != 0) {
      ViewMoving3D = 0;
      ProgressivePassesLeft = ProgressivePassCount;
    }
    work.FullRepaint3D(ProgressivePassRenderMode);
    return false;
  }
  bool done = true;
  bool redraw = false;
  if (SoftBodyRunning) {
    done = false;
    redraw = work.StepSoftBodies();
    SimulationIndicatorAngle = (SimulationIndicatorAngle + 15) % 360;
  }
  // Every step of a motion drew its own frame: only drafts are drawn again.
  if (ViewMoving3D != 0) {
    ViewMoving3D = 0;
    redraw = redraw || MotionDraftShown3D;
  }
  if (MultiaxisMoveActive) work.MultiaxisObjectEnd();
  if (redraw) work.DrawDisplay();
  return done;
}
