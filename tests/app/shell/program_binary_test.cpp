// The program as a user meets it: started as its own process on the X display of the
// test run, found as a window, handed arguments by a second start and closed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/outside_tool.h"
#include "support/private_bus.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class ProgramRun : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    // Each test's program on its own X server: another test's process that owns the
    // clipboard while it waits would stall the program's clipboard queries.
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
    settings_ = session_->SettingsFolder() + "/MorvaneSettings.ini";
  }

  pid_t Start(const std::vector<std::string>& args)
  {
    const pid_t pid = session_->Start(args);
    EXPECT_NE(pid, 0);
    return pid;
  }
  std::string Log() const { return session_->Log(); }
  size_t Count(const std::string& line) const { return session_->CountInLog(line); }
  bool WaitForLog(const std::string& line) const { return session_->WaitForLog(line); }
  static int WaitForExit(pid_t pid) { return ProgramSession::WaitForExit(pid); }
  std::string WindowsNamed(const std::string& name) const { return session_->WindowsNamed(name); }
  // Whether `waiter` holds a process descriptor of `target`: it waits for that process to
  // end. Waits until it does.
  static bool WaitsOn(pid_t waiter, pid_t target)
  {
    const std::string wanted = "Pid:\t" + std::to_string(target) + "\n";
    return ProgramSession::WaitUntil([&] {
      std::error_code ec;
      for (const auto& fd :
           std::filesystem::directory_iterator("/proc/" + std::to_string(waiter) + "/fdinfo", ec)) {
        std::stringstream info;
        info << std::ifstream(fd.path()).rdbuf();
        if (info.str().find(wanted) != std::string::npos) return true;
      }
      return false;
    });
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
  std::string settings_;
};

TEST_F(ProgramRun, ShowsItsMainWindowAndEndsCleanlyWhenAskedToClose)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
  const pid_t program = Start({});
  ASSERT_TRUE(WaitForLog("MainForm - Showing First Time")) << Log();
  EXPECT_FALSE(WindowsNamed("^Morvane$").empty());
  kill(program, SIGTERM);
  EXPECT_EQ(WaitForExit(program), 0);
  const std::string log = Log();
  const size_t start = log.find("START LOG");
  const size_t created = log.find("MainForm - Creating");
  const size_t shown = log.find("MainForm - Showing First Time");
  const size_t parameters = log.find("MainForm - Loading Parameters: 0");
  ASSERT_NE(parameters, std::string::npos) << log;
  EXPECT_LT(start, created);
  EXPECT_LT(created, shown);
  EXPECT_LT(shown, parameters);
  // Creation looked for a 3D mouse (this machine may or may not have one) and went on.
  const size_t mouse = std::min(log.find("Raw Input Device - Registered"),
                                log.find("FAIL: Raw Input Device not registered"));
  EXPECT_LT(created, mouse);
  EXPECT_LT(mouse, shown);

  // Closing wrote the settings, with the window's place among them.
  std::ifstream settings(settings_);
  std::stringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("[General]"), std::string::npos);
  EXPECT_NE(text.str().find("Morvane Rect="), std::string::npos);
}

// A new user's first start: the program makes the user's folders and copies the data it
// ships, the "Lateral ceph" template among it, from beside the program of this build.
TEST_F(ProgramRun, TheFirstStartInAFreshHomeInstallsTheShippedTemplate)
{
  const pid_t program = Start({});
  ASSERT_TRUE(WaitForLog("MainForm - Showing First Time")) << Log();
  const std::string user = folder_.Str() + "/home/Documents/Zelk Morvane 4/";
  for (const char* folder : {"Templates/", "Templates/Icons/", "Rendering/"})
    EXPECT_TRUE(std::filesystem::is_directory(user + folder)) << folder;
  EXPECT_TRUE(std::filesystem::is_regular_file(user + "Templates/Lateral ceph.qxrx")) << Log();
  EXPECT_EQ(Count("Copied files from: "), 1u) << Log();
  EXPECT_EQ(Count("FAIL: Folder not created"), 0u) << Log();
  kill(program, SIGTERM);
  EXPECT_EQ(WaitForExit(program), 0);
}

TEST_F(ProgramRun, LoadCreateWithEditOpensThePatientPropertiesDialog)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
  Start({"/loadcreate", "f:" + folder_.Str() + "/Patients.xml", "id:5", "n:Ann", "e:1"});
  ASSERT_TRUE(WaitForLog("MainForm - Processing Parameter: /loadcreate")) << Log();
  EXPECT_FALSE(WindowsNamed("^Patient Properties$").empty());
}

TEST_F(ProgramRun, ASecondStartHandsItsCommandsToTheRunningInstanceAndEnds)
{
  const pid_t first = Start({});
  ASSERT_TRUE(WaitForLog("MainForm - Showing First Time")) << Log();
  const std::string longPath = folder_.Str() + "/" + std::string(400, 'p') + "/Müller, Åsa.xml";
  const pid_t second = Start({"/ToFront", "/load", "f:" + longPath});
  EXPECT_EQ(WaitForExit(second), 0);
  ASSERT_TRUE(WaitForLog("MainForm - Processing Parameter: /load")) << Log();
  EXPECT_EQ(Count("MainForm - Processing Parameter: /tofront"), 1u);
  EXPECT_EQ(Count("START LOG"), 1u);  // the second start created no window

  // "/exit" from a second start: nothing is unsaved, so the first instance ends.
  const pid_t third = Start({"/exit"});
  EXPECT_EQ(WaitForExit(third), 0);
  EXPECT_EQ(WaitForExit(first), 0);
}

TEST_F(ProgramRun, ARestartSwitchWithoutAProcessIdEndsTheStartBeforeAnyWindow)
{
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"/pid:letters"}, {"-PID", "-5"}, {"/pid"}}) {
    EXPECT_EQ(WaitForExit(Start(args)), 1) << args[0];
  }
  EXPECT_EQ(Count("START LOG"), 0u) << Log();
}

TEST_F(ProgramRun, ARestartWaitsForItsPredecessorToEnd)
{
  // Every start reads "Log" before it waits, and a saved settings file says 0 (only the
  // first start logs on its own): the user's "Log=1" lets both starts log, and the first
  // leaves an existing file alone until it closes.
  std::filesystem::create_directories(std::filesystem::path(settings_).parent_path());
  std::ofstream(settings_) << "[General]\r\nLog=1\r\n";
  const pid_t first = Start({});
  ASSERT_TRUE(WaitForLog("MainForm - Showing First Time")) << Log();
  const pid_t restarted = Start({"-PID", std::to_string(first)});
  ASSERT_TRUE(WaitsOn(restarted, first)) << "the restart never waited for its predecessor";
  // Still waiting: neither handed over nor started.
  EXPECT_EQ(waitpid(restarted, nullptr, WNOHANG), 0);
  EXPECT_EQ(Count("START LOG"), 1u);
  EXPECT_EQ(Count("MainForm - Processing Parameter"), 0u);

  kill(first, SIGTERM);
  EXPECT_EQ(WaitForExit(first), 0);
  // The restarted program is now the only instance and shows its own window (its log
  // starts afresh).
  ASSERT_TRUE(WaitForLog("MainForm - Loading Parameters: 2")) << Log();
  kill(restarted, SIGTERM);
  EXPECT_EQ(WaitForExit(restarted), 0);
}

// An automation client calls the program's bus name: the session bus starts it hidden
// from the service file, and the client's "Close" ends it.
TEST_F(ProgramRun, AnAutomationClientStartsTheProgramThroughTheSessionBus)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-run-session");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
  const std::string services = folder_.Str() + "/share/dbus-1/services";
  std::filesystem::create_directories(services);
  std::filesystem::copy_file(MORVANE_DBUS_SERVICE, services + "/org.morvane.Morvane.service");
  const std::string script = folder_.Str() + "/client.sh";
  std::ofstream(script)
      << "call() { gdbus call --session --dest org.morvane.Morvane --timeout 60 "
         "--object-path \"$@\" 2>&1; }\n"
         "call /Application --method org.morvane.Application.Version\n"
         "call /Application --method org.morvane.Application.CreatePatient 7 Smith\n"
         "call /Patients --method org.morvane.Patients.Count\n"
         "patient=$(call /Patients --method org.morvane.Patients.Current | cut -d\\' -f2)\n"
         "call $patient --method org.morvane.Patient.Name\n"
         "call $patient --method org.morvane.Patient.SetInView false\n"
         "call $patient --method org.morvane.Patient.InView\n"
         "call $patient --method org.morvane.Patient.Close false\n"
         "call /Application --method org.morvane.Application.Close\n"
         "for i in $(seq 600); do\n"
         "  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
         "--method org.freedesktop.DBus.NameHasOwner org.morvane.Morvane | grep -q false && "
         "echo ended && break\n"
         "  sleep 0.1\n"
         "done\n";
  std::string command;
  for (const std::string& entry : session_->Environment()) command += "'" + entry + "' ";
  command = "env " + command + "timeout 120 dbus-run-session -- sh " + script + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  std::istringstream lines(out);
  std::vector<std::string> replies;
  for (std::string line; std::getline(lines, line);) replies.push_back(line);
  ASSERT_EQ(replies.size(), 9u) << out << Log();
  EXPECT_EQ(replies[0].rfind("('", 0), 0u) << replies[0];  // the version text
  EXPECT_EQ(replies[1], "(0,)");  // the slot of the new patient
  EXPECT_EQ(replies[2], "(1,)");
  EXPECT_EQ(replies[3], "('Smith',)");
  // Hidden through the window's "In View".
  EXPECT_EQ(replies[4], "()");
  EXPECT_EQ(replies[5], "(false,)");
  // Closed without its save prompt: no unsaved work is left, so "Close" ends the program.
  EXPECT_EQ(replies[6], "()");
  EXPECT_EQ(replies[7], "()");
  EXPECT_EQ(replies[8], "ended");
  EXPECT_NE(Log().find("OLE Start Mode: smAutomation"), std::string::npos);
}

// "/regserver" writes the session bus's service file into the user's data folder and
// ends without a window; the bus then starts the program for a client that calls its
// name. "/unregserver" removes the file again.
TEST_F(ProgramRun, RegisteringTheServerLetsTheSessionBusStartItForAClient)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-run-session");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
  const std::string serviceFile =
      folder_.Str() + "/home/.local/share/dbus-1/services/org.morvane.Morvane.service";
  EXPECT_EQ(WaitForExit(Start({"/RegServer"})), 0);
  ASSERT_TRUE(std::filesystem::is_regular_file(serviceFile));
  EXPECT_EQ(Count("START LOG"), 0u) << Log();

  const std::string script = folder_.Str() + "/client.sh";
  std::ofstream(script) << "call() { gdbus call --session --dest org.morvane.Morvane --timeout 60 "
                           "--object-path \"$@\" 2>&1; }\n"
                           "call /Patients --method org.morvane.Patients.Count\n"
                           "call /Application --method org.morvane.Application.Close\n";
  std::string command;
  for (const std::string& entry : session_->Environment()) command += "'" + entry + "' ";
  // The bus finds the user's data folder through the account, not through HOME: it is
  // named, as the program found it from HOME.
  command = "env " + command + "'XDG_DATA_HOME=" + folder_.Str() +
            "/home/.local/share' timeout 120 dbus-run-session -- sh " + script + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  EXPECT_EQ(out, "(0,)\n()\n") << Log();
  EXPECT_NE(Log().find("OLE Start Mode: smAutomation"), std::string::npos);

  EXPECT_EQ(WaitForExit(Start({"-unregserverperuser"})), 0);
  EXPECT_FALSE(std::filesystem::exists(serviceFile));
}

// SIGTERM (a desktop's logout, `kill`) while a script runs an endless loop: the run ends
// and the program quits as on File > Exit, promptly. The script is the one the settings
// open at start; an automation client on the program's session bus runs it.
TEST_F(ProgramRun, TerminatingDuringAnEndlessScriptEndsTheRunAndTheProgram)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/dbus-daemon");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/gdbus");
  PrivateBus bus;
  ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
  session_->AddEnvironment("DBUS_SESSION_BUS_ADDRESS=" + bus.address.toStdString());
  const std::string script = folder_.Str() + "/endless.pas";
  std::ofstream(script)
      << "begin\r\n  app.caption := 'Endless script';\r\n  while true do i := 1\r\nend.\r\n";
  std::filesystem::create_directories(std::filesystem::path(settings_).parent_path());
  std::ofstream(settings_) << "[General]\r\nLog=1\r\n[Startup Scripts]\r\nScript 0=" << script
                           << "\r\n";

  const pid_t program = Start({});
  // Logged once the first show has opened the startup scripts.
  ASSERT_TRUE(WaitForLog("MainForm - Loading Parameters: 0")) << Log();
  const TBusCallResult run = CallOverBus(bus.address, "org.morvane.Morvane", "/ScriptWindow",
                                         "org.morvane.ScriptWindow.RunActiveTab");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(WindowsNamed("^Endless script$").empty()) << "the script never ran";
  std::this_thread::sleep_for(300ms);

  const auto asked = std::chrono::steady_clock::now();
  kill(program, SIGTERM);
  EXPECT_EQ(WaitForExit(program), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
}

// Where a colour first shows in a binary PPM picture (row by row): the centre of that
// colour's run on its first row; (-1, -1) when it does not show.
std::pair<int, int> FindColour(const std::string& ppmFile, unsigned char r, unsigned char g,
                               unsigned char b)
{
  std::ifstream in(ppmFile, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255) return {-1, -1};
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  for (int y = 0; y < height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      if (p[0] == r && p[1] == g && p[2] == b) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) return {(first + last) / 2, y + 4};
  }
  return {-1, -1};
}

// A user opens a patient from the command line, picks it in the object tree, copies
// the console through its pop-up menu and pastes what it says.
TEST_F(ProgramRun, TheConsoleOfAPatientOpenedFromTheCommandLineIsCopiedThroughItsMenu)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
  const std::string patients = MORVANE_TEST_DATA "/app/shell/patients_one.xml";
  const pid_t program = Start({"/load", "f:" + patients, "id:7"});
  ASSERT_TRUE(WaitForLog("MainForm - Processing Parameter: /load")) << Log();
  std::string window = WindowsNamed("^Morvane$");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  const std::string xdo = "/usr/bin/xdotool ";

  // The patient's row shows the patient's colour (pink for a woman) as its icon: click
  // its title beside it.
  const std::string shot = folder_.Str() + "/window.ppm";
  int iconX = -1, iconY = -1;
  const auto end = std::chrono::steady_clock::now() + ProgramSession::Patience;
  while (iconX < 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(200ms);  // until the tree has painted the row
    session_->Run("/usr/bin/import -depth 8 -window " + window + " ppm:" + shot);
    std::tie(iconX, iconY) = FindColour(shot, 240, 150, 190);
  }
  ASSERT_GE(iconX, 0) << "the object tree shows no patient row";
  session_->Run(xdo + "mousemove --window " + window + " " + std::to_string(iconX + 40) + " " +
                std::to_string(iconY) + " click 1");

  // The console fills the strip above the status bar (and its scroll bar, which the long
  // OpenGL line brings): its pop-up menu's "&Copy All".
  const std::string geometry = session_->Run(xdo + "getwindowgeometry --shell " + window);
  int width = 0, height = 0;
  std::istringstream fields(geometry);
  for (std::string field; std::getline(fields, field);) {
    if (field.rfind("WIDTH=", 0) == 0) width = std::stoi(field.substr(6));
    if (field.rfind("HEIGHT=", 0) == 0) height = std::stoi(field.substr(7));
  }
  ASSERT_GT(height, 100) << geometry;
  session_->Run(xdo + "mousemove --window " + window + " " + std::to_string(width / 2) + " " +
                std::to_string(height - 70) + " click 3");
  std::this_thread::sleep_for(500ms);
  session_->Run(xdo + "key c");
  std::this_thread::sleep_for(500ms);

  const std::string pasted = session_->Run("timeout 20 /usr/bin/xclip -o -selection clipboard");
  const std::string last = "Current patient: 7 - Smith (1 open)\r\n";
  ASSERT_GE(pasted.size(), last.size()) << "pasted: " << pasted;
  EXPECT_EQ(pasted.substr(pasted.size() - last.size()), last) << pasted;
  EXPECT_EQ(pasted.find("\r\n\r\n"), std::string::npos) << "one line per console line";

  kill(program, SIGTERM);
  EXPECT_EQ(WaitForExit(program), 0);
}

}  // namespace
