// The 2D ruler as a user meets it in the running program: chosen from the Tools menu,
// dragged over the 2D display with the mouse, its read-out copied from the console.
//
// The program runs on an X display of its own: on the display the test run shares,
// other tests' windows take the keyboard focus, lie over the drag and fill the
// clipboard. Each step waits for the program to reach the state it needs, never for a
// time.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/outside_tool.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace {

class ProgramTools : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xprop");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xwininfo");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
  }
  std::string Run(const std::string& command) { return session_->Run(command); }
  static bool WaitUntil(const std::function<bool()>& reached)
  {
    return ProgramSession::WaitUntil(reached);
  }
  // The number of menus the program shows: its pop-up windows (placed by the program
  // itself, bypassing any window manager) other than tips.
  int OpenMenus()
  {
    int menus = 0;
    std::istringstream windows(
        Run("/usr/bin/xdotool search --onlyvisible --pid " + std::to_string(program_) + " ''"));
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
  std::unique_ptr<ProgramSession> session_;
  pid_t program_ = 0;
};

// At 5 monitor pixels a millimetre and 100 % zoom, 500 pixels are 100 mm.
TEST_F(ProgramTools, TheRulerChosenFromTheToolsMenuMeasuresADrag)
{
  std::filesystem::create_directories(session_->SettingsFolder());
  std::ofstream(session_->SettingsFolder() + "/MorvaneSettings.ini") << "[General]\r\nppmm=5\r\n";
  program_ = session_->Start();
  ASSERT_NE(program_, 0);
  // The first show has set up the display and run the command line.
  ASSERT_TRUE(session_->WaitForLog("MainForm - Loading Parameters: 0")) << session_->Log();
  const std::string window = session_->Window("^Morvane$");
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
  })) << width
      << " x " << height;

  // Tools > Mouse Tool > Ruler: without a dataset the keys pass None, Zoom and Rotation
  // Centre / Axis (the tools that need a dataset are disabled). The pointer waits off
  // the window, where no menu opens under it.
  Run(xdo + "mousemove 1275 1020 windowfocus --sync " + window);
  ASSERT_TRUE(KeysThenMenus("alt+t", 1));
  ASSERT_TRUE(KeysThenMenus("Right", 2));
  ASSERT_TRUE(KeysThenMenus("Down Down Down Return", 0));

  // Over the 2D display, right of the object tree and the tools panel.
  const int y = height / 2 - 80, x0 = width - 600;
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
