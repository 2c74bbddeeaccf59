// The preset views as a user meets them: the program started on its own X display with a
// patient holding a mesh on the 3D page, "XY - 2D" chosen from the View menu by the
// keyboard, and the screen photographed before and after.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "support/outside_tool.h"
#include "support/private_display.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 60s;

class ProgramViews3D : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
    display_ = std::make_unique<PrivateDisplay>();
    ASSERT_FALSE(display_->name.empty()) << "Xvfb did not start";
    const std::string root = folder_.Str();
    mkdir((root + "/runtime").c_str(), 0700);
    env_ = {"HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/home/.config",
            "XDG_RUNTIME_DIR=" + root + "/runtime", "QT_QPA_PLATFORM=xcb",
            "DISPLAY=" + display_->name};
    if (const char* path = std::getenv("PATH")) env_.push_back(std::string("PATH=") + path);
    const std::string settings = root + "/home/Documents/Zelk Morvane 4/Settings";
    std::filesystem::create_directories(settings);
    log_ = settings + "/MorvaneLog.txt";
    std::ofstream(settings + "/MorvaneSettings.ini") << "[General]\r\nDisplayPage=1\r\n";
  }
  void TearDown() override
  {
    if (program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
    display_.reset();
  }
  void Start(const std::vector<std::string>& args)
  {
    std::vector<std::string> command{MORVANE_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& entry : env_) envp.push_back(entry.data());
    envp.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&program_, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
  }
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
  bool WaitForLog(const std::string& line)
  {
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < end) {
      std::stringstream text;
      text << std::ifstream(log_).rdbuf();
      if (text.str().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // The screen's pixels in the box of w x h from (x, y).
  std::string Screenshot(const std::string& name, int x, int y, int w, int h)
  {
    const std::string file = folder_.Str() + "/" + name + ".ppm";
    Run("/usr/bin/import -depth 8 -window root -crop " + std::to_string(w) + "x" +
        std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y) + " ppm:" + file);
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
  }

  TempFolder folder_;
  std::unique_ptr<PrivateDisplay> display_;
  std::vector<std::string> env_;
  std::string log_;
  pid_t program_ = 0;
};

TEST_F(ProgramViews3D, TheTwoDEquivalentViewChosenFromTheViewMenuMovesTheScene)
{
  const std::string patients = folder_.Str() + "/Patients.xml";
  std::filesystem::copy_file(MORVANE_TEST_DATA "/mesh/torus.off", folder_.Str() + "/torus.off");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Torus</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Mesh\">\n\t\t\t<link>torus.off</link>\n"
         "\t\t\t<name>Mesh 1</name>\n"
         "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
         "\t\t</linkedObject>\n\t</patient>\n</patients>\n";
  Start({"/load", "f:" + patients, "id:3", "c:1"});
  ASSERT_TRUE(WaitForLog("MainForm - Processing Parameter: /load"));
  ASSERT_TRUE(WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
  std::string window;
  const auto end = std::chrono::steady_clock::now() + Patience;
  while (window.empty() && std::chrono::steady_clock::now() < end) {
    window = Run("/usr/bin/xdotool search --onlyvisible --name '^Morvane$'");
    window = window.substr(0, window.find('\n'));
    if (window.empty()) std::this_thread::sleep_for(100ms);
  }
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(1s);  // the first frames are drawn
  std::istringstream geometry(Run("/usr/bin/xdotool getwindowgeometry --shell " + window));
  int x = 0, y = 0, w = 0, h = 0;
  for (std::string line; std::getline(geometry, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
  }
  ASSERT_GT(w, 0);
  // Right of the side docks, above the console: the middle of the 3D view, where the
  // torus stands until the view moves it to the top-left corner.
  const int viewX = x + w * 7 / 10 - 100, viewY = y + h * 2 / 5 - 100;
  Run("/usr/bin/xdotool windowfocus --sync " + window);
  const std::string before = Screenshot("before", viewX, viewY, 200, 200);
  // View, its last item "3D View", that menu's last item "Views", and its last enabled
  // item "XY - 2D" ("3D Custom Views" below it waits and is skipped): Up from a menu's
  // first item wraps round to its last.
  Run("/usr/bin/xdotool key --delay 150 alt+v Up Right Up Right Up Return");
  // Any menu still open closes, so only a changed view can tell the pictures apart.
  Run("/usr/bin/xdotool key --delay 150 Escape Escape Escape");
  std::this_thread::sleep_for(1s);
  const std::string after = Screenshot("after", viewX, viewY, 200, 200);
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after) << "choosing the view changed nothing on the screen";
  kill(program_, SIGTERM);
}

}  // namespace
