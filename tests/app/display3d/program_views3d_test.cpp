// The preset views as a user meets them: the program started on its own X display with a
// patient holding a mesh on the 3D page, "XY - 2D" chosen from the View menu by the
// keyboard, and the screen photographed before and after.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "support/outside_tool.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

class ProgramViews3D : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
    std::filesystem::create_directories(session_->SettingsFolder());
    std::ofstream(session_->SettingsFolder() + "/MorvaneSettings.ini")
        << "[General]\r\nDisplayPage=1\r\n";
  }
  std::string Run(const std::string& command) { return session_->Run(command); }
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
  std::unique_ptr<ProgramSession> session_;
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
  const pid_t program = session_->Start({"/load", "f:" + patients, "id:3", "c:1"});
  ASSERT_NE(program, 0);
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /load"));
  ASSERT_TRUE(session_->WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
  const std::string window = session_->Window("^Morvane$");
  ASSERT_FALSE(window.empty());
  const auto [x, y, w, h] = session_->WindowGeometry(window);
  ASSERT_GT(w, 0);
  // Right of the side docks, above the console: the middle of the 3D view, where the
  // torus stands until the view moves it to the top-left corner.
  const int viewX = x + w * 7 / 10 - 100, viewY = y + h * 2 / 5 - 100;
  Run("/usr/bin/xdotool windowfocus --sync " + window);
  // The paint box is black until the view's first frame; the scene's background never is.
  std::string before;
  ProgramSession::WaitUntil([&] {
    return !ProgramSession::BlackAt(before = Screenshot("before", viewX, viewY, 200, 200), 100,
                                    100);
  });
  // View, its last item "3D View", that menu's last item "Views", and its last enabled
  // item "XY - 2D" ("3D Custom Views" below it waits and is skipped): Up from a menu's
  // first item wraps round to its last.
  Run("/usr/bin/xdotool key --delay 150 alt+v Up Right Up Right Up Return");
  // Any menu still open closes, so only a changed view can tell the pictures apart.
  Run("/usr/bin/xdotool key --delay 150 Escape Escape Escape");
  std::string after;
  ProgramSession::WaitUntil(
      [&] { return (after = Screenshot("after", viewX, viewY, 200, 200)) != before; });
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after) << "choosing the view changed nothing on the screen";
  kill(program, SIGTERM);
}

}  // namespace
