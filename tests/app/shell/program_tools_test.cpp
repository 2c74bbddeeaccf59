// The 2D ruler as a user meets it in the running program: chosen from the Tools menu,
// dragged over the 2D display with the mouse, its read-out copied from the console.
//
// The program runs on an X display of its own: on the display the test run shares,
// other tests' windows take the keyboard focus, lie over the drag and fill the
// clipboard. Each step waits for the program to reach the state it needs, never for a
// time.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/outside_tool.h"
#include "support/private_display.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A generous bound for any one step on a busy machine; no result depends on it.
constexpr auto Patience = 60s;

class ProgramTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xprop");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xwininfo");
    display_ = std::make_unique<PrivateDisplay>();
    ASSERT_FALSE(display_->name.empty()) << "Xvfb did not start";
    const std::string root = folder_.Str();
    mkdir((root + "/runtime").c_str(), 0700);
    env_ = {"HOME=" + root + "/home",
            "XDG_CONFIG_HOME=" + root + "/home/.config",
            "XDG_RUNTIME_DIR=" + root + "/runtime",
            "XDG_DATA_DIRS=" + root + "/share",
            "QT_QPA_PLATFORM=xcb",
            "DISPLAY=" + display_->name};
    if (const char* path = std::getenv("PATH")) env_.push_back(std::string("PATH=") + path);
    settingsFolder_ = root + "/home/Documents/Zelk Morvane 4/Settings";
  }
  void TearDown() override
  {
    if (program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
    display_.reset();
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
    if (FILE* pipe = popen((line + command + " 2>/dev/null").c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      pclose(pipe);
    }
    return out;
  }
  // Waits until `reached` holds; false when it never did.
  static bool WaitUntil(const std::function<bool()>& reached)
  {
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < end) {
      if (reached()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  std::string Log() const
  {
    std::ifstream in(settingsFolder_ + "/MorvaneLog.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The number of menus the program shows: its pop-up windows (placed by the program
  // itself, bypassing any window manager) other than tips.
  int OpenMenus()
  {
    int menus = 0;
    std::istringstream windows(Run("/usr/bin/xdotool search --onlyvisible --pid " +
                                   std::to_string(program_) + " ''"));
    for (std::string window; std::getline(windows, window);)
      if (Run("/usr/bin/xwininfo -all -id " + window).find("Override Redirect State: yes") !=
              std::string::npos &&
          Run("/usr/bin/xprop -id " + window + " _NET_WM_WINDOW_TYPE").find("TOOLTIP") ==
              std::string::npos)
        ++menus;
    return menus;
  }
  // Presses `keys` and waits until the program shows `menus` menus.
  bool KeysThenMenus(const std::string& keys, int menus)
  {
    Run("/usr/bin/xdotool key " + keys);
    return WaitUntil([&] { return OpenMenus() == menus; });
  }

  TempFolder folder_;
  std::unique_ptr<PrivateDisplay> display_;
  std::vector<std::string> env_;
  std::string settingsFolder_;
  pid_t program_ = 0;
};

// At 5 monitor pixels a millimetre and 100 % zoom, 500 pixels are 100 mm.
TEST_F(ProgramTools, TheRulerChosenFromTheToolsMenuMeasuresADrag)
{
  std::filesystem::create_directories(settingsFolder_);
  std::ofstream(settingsFolder_ + "/MorvaneSettings.ini") << "[General]\r\nppmm=5\r\n";
  Start();
  // The first show has set up the display and run the command line.
  ASSERT_TRUE(WaitUntil([&] {
    return Log().find("MainForm - Loading Parameters: 0") != std::string::npos;
  })) << Log();
  std::string window = Run("/usr/bin/xdotool search --onlyvisible --name '^Morvane$'");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty());
  const std::string xdo = "/usr/bin/xdotool ";
  Run(xdo + "windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1260 960");
  int width = 0, height = 0;
  ASSERT_TRUE(WaitUntil([&] {
    std::istringstream fields(Run(xdo + "getwindowgeometry --shell " + window));
    for (std::string field; std::getline(fields, field);) {
      if (field.rfind("WIDTH=", 0) == 0) width = std::stoi(field.substr(6));
      if (field.rfind("HEIGHT=", 0) == 0) height = std::stoi(field.substr(7));
    }
    return width == 1260 && height == 960;
  })) << width << " x " << height;

  // Tools > Mouse Tool > Ruler: without a dataset the keys pass None, Zoom and Rotation
  // Centre / Axis (the tools that need a dataset are disabled). The pointer waits off
  // the window, where no menu opens under it.
  Run(xdo + "mousemove 1275 1020 windowfocus --sync " + window);
  ASSERT_TRUE(KeysThenMenus("alt+t", 1));
  ASSERT_TRUE(KeysThenMenus("Right", 2));
  ASSERT_TRUE(KeysThenMenus("Down Down Down Return", 0));

  const int y = height / 2 - 80, x0 = width / 2 - 250;
  auto at = [&](int x) {
    return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " ";
  };
  Run(xdo + at(x0) + "mousedown 1 " + at(x0 + 100) + at(x0 + 300) + at(x0 + 500) + "mouseup 1");

  // The console's pop-up menu copies its lines; the program then owns the clipboard.
  Run(xdo + "mousemove --window " + window + " " + std::to_string(width / 2) + " " +
      std::to_string(height - 40) + " click 3");
  ASSERT_TRUE(WaitUntil([&] { return OpenMenus() == 1; }));
  ASSERT_TRUE(KeysThenMenus("c", 0));
  std::string pasted;
  EXPECT_TRUE(WaitUntil([&] {
    pasted = Run("/usr/bin/xclip -o -selection clipboard");
    return !pasted.empty();
  }));
  EXPECT_NE(pasted.find("dx: 100.000 dy: 0.000 dist: 100.000 (mm)"), std::string::npos) << pasted;

  kill(program_, SIGTERM);
}

}  // namespace
