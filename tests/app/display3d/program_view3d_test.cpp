// The 3D view as a user meets it: the program started on its own X display with a
// patients file holding a linked mesh, the view orbited by a mouse drag, and the screen
// photographed before and after; and the histogram window opened from the menu, a
// transfer-function widget dragged, the function saved and opened again.

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "platform/ini_file.h"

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

class ProgramView3D : public ::testing::Test {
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
    // The window opens on its 3D page.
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
  // The first visible window whose name matches, waiting for it; empty when none shows.
  std::string WindowNamed(const std::string& name)
  {
    std::string id;
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (id.empty() && std::chrono::steady_clock::now() < end) {
      id = Run("/usr/bin/xdotool search --onlyvisible --name '" + name + "'");
      id = id.substr(0, id.find('\n'));
      if (id.empty()) std::this_thread::sleep_for(100ms);
    }
    return id;
  }
  // Left, top, width and height of a window.
  std::array<int, 4> Geometry(const std::string& window)
  {
    std::istringstream geometry(Run("/usr/bin/xdotool getwindowgeometry --shell " + window));
    std::array<int, 4> g{};
    for (std::string line; std::getline(geometry, line);) {
      if (line.rfind("X=", 0) == 0) g[0] = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) g[1] = std::stoi(line.substr(2));
      if (line.rfind("WIDTH=", 0) == 0) g[2] = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) g[3] = std::stoi(line.substr(7));
    }
    return g;
  }
  void Keys(const std::string& window, const std::string& keys)
  {
    Run("/usr/bin/xdotool windowfocus --sync " + window);
    Run("/usr/bin/xdotool key --delay 150 " + keys);
  }
  // Types a file name into the file dialog of that name and accepts it.
  void ChooseFile(const std::string& dialogName, const std::string& file)
  {
    const std::string chooser = WindowNamed(dialogName);
    ASSERT_FALSE(chooser.empty()) << dialogName;
    Run("/usr/bin/xdotool windowfocus --sync " + chooser);
    Run("/usr/bin/xdotool type --delay 20 '" + file + "'");
    Run("/usr/bin/xdotool key Return");
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (!Run("/usr/bin/xdotool search --onlyvisible --name '" + dialogName + "'").empty() &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(500ms);  // the window it came from is active again
  }
  std::string Screenshot(const std::string& name)
  {
    const std::string file = folder_.Str() + "/" + name + ".ppm";
    Run("/usr/bin/import -depth 8 -window root ppm:" + file);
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

TEST_F(ProgramView3D, ADragInThe3DViewOrbitsTheSceneOfAPatientWithAMesh)
{
  // The mesh file beside the patients file, where its link is looked for.
  const std::string patients = folder_.Str() + "/Patients.xml";
  std::filesystem::copy_file(MORVANE_TEST_DATA "/mesh/torus.off", folder_.Str() + "/torus.off");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Torus</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Mesh\">\n\t\t\t<link>"
      << "torus.off"
      << "</link>\n\t\t\t<name>Mesh 1</name>\n"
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
  const std::string before = Screenshot("before");
  // Right of the side docks, above the console: the 3D view.
  const int startX = x + w * 7 / 10, startY = y + h * 2 / 5;
  Run("/usr/bin/xdotool mousemove " + std::to_string(startX) + " " + std::to_string(startY) +
      " mousedown 1");
  for (int step = 1; step <= 8; ++step)
    Run("/usr/bin/xdotool mousemove " + std::to_string(startX + 15 * step) + " " +
        std::to_string(startY + 5 * step));
  Run("/usr/bin/xdotool mouseup 1");
  std::this_thread::sleep_for(1s);
  const std::string after = Screenshot("after");
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after) << "the drag changed nothing on the screen";
  kill(program_, SIGTERM);
}

TEST_F(ProgramView3D, AWidgetDraggedInTheHistogramWindowIsSavedAndOpenedAgain)
{
  // The default function: one box over most of the histogram.
  const std::string rendering = folder_.Str() + "/home/Documents/Zelk Morvane 4/Rendering/";
  std::filesystem::create_directories(rendering);
  std::ofstream(rendering + "warm bone.vtf")
      << "[Widget0]\ntype=0\norigin=20 0\nwidth=210\nheight=250\ntransparency=0.5\n"
         "color=1 1 1\nsecondColor=1 1 0\naux=0.2 0.8 0 0 0\n";
  const std::string patients = folder_.Str() + "/Patients.xml";
  std::filesystem::copy_file(MORVANE_TEST_DATA "/volume/unu_u16_le_gzip_dirs.nrrd", folder_.Str() + "/ct.nrrd");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Scan</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Volume\">\n\t\t\t<link>ct.nrrd</link>\n\t\t\t<name>Volume 1</name>\n"
         "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
         "\t\t</linkedObject>\n\t</patient>\n</patients>\n";
  Start({"/load", "f:" + patients, "id:3", "c:1"});
  ASSERT_TRUE(WaitForLog("MainForm - Processing Parameter: /load"));
  ASSERT_TRUE(WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
  const std::string main = WindowNamed("^Morvane$");
  ASSERT_FALSE(main.empty());
  std::this_thread::sleep_for(1s);

  // Object, Volume (the last item), Histogram (its first).
  Keys(main, "alt+o Up Right Return");
  const std::string window = WindowNamed("^Histogram and Transfer Function - warm bone.vtf$");
  ASSERT_FALSE(window.empty()) << "the histogram window did not show";
  std::this_thread::sleep_for(1s);
  const auto [x, y, w, h] = Geometry(window);
  ASSERT_GT(w, 200);
  // Across the middle of the upper pane, inside the box: 60 pixels to the right.
  auto drag = [&, x = x, y = y, w = w, h = h] {
    const int startX = x + w / 2, startY = y + h * 2 / 5;
    Run("/usr/bin/xdotool mousemove " + std::to_string(startX) + " " + std::to_string(startY) + " mousedown 1");
    for (int step = 1; step <= 6; ++step)
      Run("/usr/bin/xdotool mousemove " + std::to_string(startX + 10 * step) + " " + std::to_string(startY));
    Run("/usr/bin/xdotool mouseup 1");
    std::this_thread::sleep_for(500ms);
  };
  // A click at a point of the window (its menu titles and tool buttons).
  auto click = [&, x = x, y = y](int dx, int dy) {
    Run("/usr/bin/xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) + " click 1");
    std::this_thread::sleep_for(1s);
  };
  drag();

  // File, Save As...: the moved widget in the file.
  const std::string moved = folder_.Str() + "/moved.vtf";
  click(19, 8);
  Run("/usr/bin/xdotool key a");
  ChooseFile("Save Transfer Function As", moved);
  ASSERT_TRUE(std::filesystem::exists(moved)) << "Save As wrote nothing";
  int movedX = 0;
  {
    const IniFile ini(moved);
    std::istringstream origin(ini.ReadString("Widget0", "origin", ""));
    origin >> movedX;
    EXPECT_EQ(ini.ReadInteger("Widget0", "width", 0), 210);
  }
  EXPECT_GT(movedX, 20 + 10) << "the drag did not move the widget";

  // Dragged further, then a copy of the saved file opened (tool button Open): the window
  // names the function it loaded.
  drag();
  const std::string copy = folder_.Str() + "/reopened.vtf";
  std::filesystem::copy_file(moved, copy);
  click(28, 33);
  ChooseFile("Open Transfer Function", copy);
  EXPECT_FALSE(WindowNamed("^Histogram and Transfer Function - reopened.vtf$").empty())
      << "the saved function did not open";
  kill(program_, SIGTERM);
}

}  // namespace
