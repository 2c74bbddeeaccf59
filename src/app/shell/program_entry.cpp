/*
 * Carries the process from its first call to its exit code: settings and record kinds first, then
 * the switches that can end the start early, then the windows, the message loop and an ordered
 * teardown. SIGTERM and SIGINT reach the main window through a pipe that the Qt event loop
 * watches. Writes through the settings link go by way of WriteProgramSettings, which stores the
 * window layout before the file is written.
 */
#include "app/shell/program_entry.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cfenv>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "app/automation/automation_registration.h"
#include "app/commands/image_open.h"
#include "app/commands/patient_open.h"
#include "app/settings/settings_file.h"
#include "app/settings/settings_values.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/exception_barrier.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_globals.h"
#include "app/shell/shell_links.h"
#include "app/shell/splash_form.h"
#include "app/shell/start_switches.h"
#include "document/tracing/xray.h"
#include "framework/files/file_io.h"
#include "framework/program/program_folders.h"
#include "framework/program/single_instance.h"
#include "framework/text/format_settings.h"
#include "framework/translation/log_file.h"
#include "framework/translation/translation.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/color_dialog.h"
#include "image/record/raw_image.h"
#include "math/geometry/predicates.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "softbody/soft_body.h"
#include "ui/script/script_form.h"
#include "volume/record/raw_volume.h"
#include "volume/slices/vol_slice.h"

namespace {

int terminatePipe[2] = {-1, -1};

void OnTerminateSignal(int)
{
  // A signal handler may make only async-signal-safe calls, so it just writes a byte and leaves
  // the closing to the event loop. If the pipe is full the write fails harmlessly: the unread
  // bytes already wake the notifier.
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(terminatePipe[1], &byte, 1);
}

// SIGTERM and SIGINT ask the main window to close, as File > Exit does. A script under
// way runs in an event loop of its own: it is stopped first, and the window closes once
// the run has ended.
void CloseMainFormOnTerminate(QObject* parent)
{
  // Non-blocking, so that neither the handler nor the draining loop can hang; close-on-exec keeps
  // the pipe out of programs started from here. Without a pipe no handler is installed and the
  // signals keep their former effect.
  if (pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(terminatePipe[0], QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
    char buffer[16];
    // Empties the pipe, so that several signals in a row end in one activation; read answers -1
    // once nothing is left.
    while (read(terminatePipe[0], buffer, sizeof buffer) > 0) {}
    if (!MainForm) return;
    MainForm->ScriptWindow().StopRunQuietly([] {
      // Tested again, since the window may be gone by the time a stopped script has ended.
      if (MainForm) MainForm->close();
    });
  });
  struct sigaction action {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// The program's settings file.
class TProgramSettingsLink final : public TSettingsLink {
public:
  void ReadIniSettings() override { ::ReadIniSettings(SettingsFileName); }
  bool WriteIniSettings(bool silent) override { return WriteProgramSettings(silent) == 0; }
};

}  // namespace

int WriteProgramSettings(bool silent)
{
  // Without a main window, the file is written without a fresh layout.
  if (MainForm) MainForm->StoreMainWindowLayout();
  return WriteIniSettings(SettingsFileName, silent);
}

int RunProgram(int argc, char** argv)
{
  IgnoreFileSizeLimitSignal();
  InitFileFormatSettings();
  InitProgramFolders();
  InitTranslation();
  SetBuiltInSettings();
  // Before any patient is read, so that datasets and images keep their own kinds.
  RegisterDatasetRecordKind();
  RegisterImageRecordType();
  RegisterMeshRecordType();
  RegisterPointCloudRecordType();
  RegisterVolumeRecordType();
  RegisterVolumeSliceRecordType();
  RegisterSoftBodyRecordType();
  TProgramSettingsLink settingsLink;
  InstallSettingsLink(&settingsLink);
  // Leaves out the program name; with argc 0 the list is empty instead of starting past the end of
  // argv.
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

  const TPidSwitch pidSwitch = FindPidSwitch(args);
  // A restart switch whose value is no process id ends the start before any window.
  if (pidSwitch.present && !pidSwitch.valid) {
    std::fprintf(stderr, "Morvane: '%s' is not a valid process id for the switch pid.\n",
                 pidSwitch.text.c_str());
    return 1;
  }
  // Must come before the instance check, which could otherwise find the ending predecessor and
  // hand this start over to it.
  if (pidSwitch.valid) WaitForPredecessor(pidSwitch.pid);

  try {
    if (CheckPreviousInstance(args)) return 0;
  } catch (const ESingleInstance& error) {
    // Not fatal: the program goes on, only without the hand-over.
    std::fprintf(stderr, "Morvane: no hand-over from later starts: %s\n", error.what());
  }

  if (const TServerRegistration registration = FindServerRegistrationSwitch(args);
      registration != TServerRegistration::None) {
    std::string error;
    const bool done = registration == TServerRegistration::Register
                          ? RegisterAutomationServer(ExeFolder + ExeFileName, error)
                          : UnregisterAutomationServer(error);
    if (done) return 0;
    std::fprintf(stderr, "Morvane: the automation server could not be %s: %s\n",
                 registration == TServerRegistration::Register ? "registered" : "unregistered",
                 error.c_str());
    return 1;
  }
  if (HasAutomationSwitch(args)) StartMode = smAutomation;
  // Created after the early exits, so that those need no connection to a display.
  TMorvaneApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Morvane"));
  InitializeWindowKit();
  // The exact predicates rely on round-to-nearest arithmetic.
  std::fesetround(FE_TONEAREST);
  ExactInit();

  SplashForm = new TSplashForm;
  if (StartMode == smStandalone) {
    SplashForm->show();
    SplashForm->repaint();
  }
  SplashForm->DisplayText();

  auto* mainForm = new TMainForm(args);
  mainForm->InstallShellLinks();
  mainForm->StartAutomation();
  SplashForm->DisplayText();
  CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(mainForm);

  mainForm->ReceiveLaterStarts();
  CloseMainFormOnTerminate(mainForm);
  if (StartMode == smStandalone) mainForm->show();
  MainLoopRunning = true;
  const int exitCode = application.exec();
  MainLoopRunning = false;

  delete SplashForm;
  SplashForm = nullptr;
  delete mainForm;
  // The link lives on this function's stack, so it is uninstalled before the return, but after the
  // main window's destruction, during which settings can still be written.
  InstallSettingsLink(nullptr);
  CancelLongProcessForm = nullptr;
  FinalizeWindowKit();
  CloseInstanceHandOver();
  DoneTranslation();
  return exitCode;
}
