// The 3D view as a user meets it: the program started on its own X display with a
// patients file holding a linked mesh, the view orbited by a mouse drag, and the screen
// photographed before and after.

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

class ProgramView3D : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
    std::filesystem::create_directories(session_->SettingsFolder());
    // The window opens on its 3D page.
    std::ofstream(session_->SettingsFolder() + "/MorvaneSettings.ini")
        << "[General]\r\nDisplayPage=1\r\n";
  }
  std::string Run(const std::string& command) { return session_->Run(command); }
  std::string Screenshot(const std::string& name)
  {
    const std::string file = folder_.Str() + "/" + name + ".ppm";
    Run("/usr/bin/import -depth 8 -window root ppm:" + file);
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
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
  const pid_t program = session_->Start({"/load", "f:" + patients, "id:3", "c:1"});
  ASSERT_NE(program, 0);
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /load"));
  ASSERT_TRUE(session_->WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
  const std::string window = session_->Window("^Morvane$");
  ASSERT_FALSE(window.empty());
  std::this_thread::sleep_for(1s);  // the first frames are drawn
  const auto [x, y, w, h] = session_->WindowGeometry(window);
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
  kill(program, SIGTERM);
}

}  // namespace
