// The 2D ruler as a user meets it in the running program: chosen from the Tools menu,
// dragged over the 2D display with the mouse, its read-out copied from the console
// (read back through Tk's clipboard). It runs once the main window has its menus and
// console menu (with its display links).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/outside_tool.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class ProgramTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no X display (run under xvfb-run)";
    const std::string root = folder_.Str();
    mkdir((root + "/runtime").c_str(), 0700);
    env_ = {"HOME=" + root + "/home",
            "XDG_CONFIG_HOME=" + root + "/home/.config",
            "XDG_RUNTIME_DIR=" + root + "/runtime",
            "XDG_DATA_DIRS=" + root + "/share",
            "QT_QPA_PLATFORM=xcb",
            std::string("DISPLAY=") + display};
    if (const char* auth = std::getenv("XAUTHORITY"))
      env_.push_back(std::string("XAUTHORITY=") + auth);
    if (const char* path = std::getenv("PATH")) env_.push_back(std::string("PATH=") + path);
    settingsFolder_ = root + "/home/Documents/Zelk Morvane 4/Settings";
  }
  void TearDown() override
  {
    if (program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
  }
  void Start()
  {
    std::vector<std::string> command{MORVANE_BINARY};
    std::vector<char*> argv, envp;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env_) envp.push_back(entry.data());
    envp.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&program_, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  }
  // The output of a shell command run with the program's environment.
  std::string Run(const std::string& command)
  {
    std::string line = "env ";
    for (const std::string& entry : env_) line += "'" + entry + "' ";
    std::string out;
    if (FILE* pipe = popen((line + command).c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }

  TempFolder folder_;
  std::vector<std::string> env_;
  std::string settingsFolder_;
  pid_t program_ = 0;
};

// At 5 monitor pixels a millimetre and 100 % zoom, 500 pixels are 100 mm.
TEST_F(ProgramTools, TheRulerChosenFromTheToolsMenuMeasuresADrag)
{
#if !__has_include("app/shell/display_links.h")
  GTEST_SKIP() << "the main window has no Tools menu yet";
#endif
  // Keystrokes into menus of another process are lost when the machine is saturated, as
  // in the parallel continuous-integration run; the test runs in every other run.
  if (std::getenv("CI")) GTEST_SKIP() << "menu keystrokes are not reliable under CI load";
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
  REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
  std::filesystem::create_directories(settingsFolder_);
  std::ofstream(settingsFolder_ + "/MorvaneSettings.ini") << "[General]\r\nppmm=5\r\n";
  Start();
  const std::string xdo = "/usr/bin/xdotool ";
  // Under load the first window found can still be on its way (or be replaced): search
  // again until the main window has taken its size.
  std::string window;
  int width = 0, height = 0;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (width <= 600 && std::chrono::steady_clock::now() < end) {
    window = Run("timeout 20 /usr/bin/xdotool search --sync --onlyvisible --name '^Morvane$'");
    window = window.substr(0, window.find('\n'));
    if (window.empty()) continue;
    Run(xdo + "windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1260 960");
    std::this_thread::sleep_for(1500ms);
    std::istringstream fields(Run(xdo + "getwindowgeometry --shell " + window));
    for (std::string field; std::getline(fields, field);) {
      if (field.rfind("WIDTH=", 0) == 0) width = std::stoi(field.substr(6));
      if (field.rfind("HEIGHT=", 0) == 0) height = std::stoi(field.substr(7));
    }
  }
  ASSERT_GT(width, 600) << "the main window never took its size";

  // Tools > Mouse Tool > Ruler: without a dataset the keys pass None, Zoom and Rotation
  // Centre / Axis (the tools that need a dataset are disabled).
  Run(xdo + "windowfocus --sync " + window + " key --delay 150 alt+t Right Down Down Down Return");
  std::this_thread::sleep_for(500ms);
  const int y = height / 2 - 80, x0 = width / 2 - 250;
  auto at = [&](int x) {
    return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " ";
  };
  Run(xdo + at(x0) + "mousedown 1 " + at(x0 + 100) + at(x0 + 300) + at(x0 + 500) +
      "sleep 0.3 mouseup 1");
  std::this_thread::sleep_for(500ms);

  // The console's pop-up menu copies its lines.
  Run(xdo + "mousemove --window " + window + " " + std::to_string(width / 2) + " " +
      std::to_string(height - 40) + " click 3");
  std::this_thread::sleep_for(500ms);
  Run(xdo + "key c");
  std::this_thread::sleep_for(500ms);
  const std::string pasted = Run("timeout 20 /usr/bin/xclip -o -selection clipboard");
  EXPECT_NE(pasted.find("dx: 100.000 dy: 0.000 dist: 100.000 (mm)"), std::string::npos) << pasted;

  kill(program_, SIGTERM);
}

}  // namespace
