// The 3D view as a user meets it: the program started on its own X display with a
// patients file holding a linked mesh, the view orbited by a mouse drag, and the screen
// photographed before and after; "XY - 2D" chosen from the View menu by the keyboard; and
// the histogram window opened from the menu, a transfer-function widget dragged, the
// function saved and opened again.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "platform/ini_file.h"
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
  void Keys(const std::string& window, const std::string& keys)
  {
    Run("/usr/bin/xdotool windowfocus --sync " + window);
    Run("/usr/bin/xdotool key --delay 150 " + keys);
  }
  // Types a file name into the file dialog of that name and accepts it.
  void TypeIntoFileDialog(const std::string& dialogName, const std::string& file)
  {
    const std::string chooser = session_->Window(dialogName);
    ASSERT_FALSE(chooser.empty()) << dialogName;
    Run("/usr/bin/xdotool windowfocus --sync " + chooser);
    Run("/usr/bin/xdotool type --delay 20 '" + file + "'");
    Run("/usr/bin/xdotool key Return");
    ProgramSession::WaitUntil([&] {
      return Run("/usr/bin/xdotool search --onlyvisible --name '" + dialogName + "'").empty();
    });
    std::this_thread::sleep_for(500ms);  // the window it came from is active again
  }
  // The screen, or the box crop ("WxH+X+Y") of it.
  std::string Screenshot(const std::string& name, const std::string& crop = "")
  {
    const std::string file = folder_.Str() + "/" + name + ".ppm";
    Run("/usr/bin/import -depth 8 -window root " + (crop.empty() ? "" : "-crop " + crop + " ") +
        "ppm:" + file);
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    return bytes.str();
  }
  // The screenshot once the 3D view has shown a frame at (x, y) of the picture: the paint
  // box is black until its first frame, the scene's background never is.
  std::string DrawnScreenshot(const std::string& name, int x, int y, const std::string& crop = "")
  {
    std::string shot;
    ProgramSession::WaitUntil(
        [&] { return !ProgramSession::BlackAt(shot = Screenshot(name, crop), x, y); });
    return shot;
  }
  // The program started with a patient whose linked mesh is a torus (the file beside the
  // patients file, where its link is looked for), once its 3D view is set up; 0 when it
  // did not start.
  pid_t StartWithTorusPatient()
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
    EXPECT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /load"));
    EXPECT_TRUE(session_->WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
    return program;
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
};

TEST_F(ProgramView3D, ADragInThe3DViewOrbitsTheSceneOfAPatientWithAMesh)
{
  const pid_t program = StartWithTorusPatient();
  ASSERT_NE(program, 0);
  const std::string window = session_->Window("^Morvane$");
  ASSERT_FALSE(window.empty());
  const auto [x, y, w, h] = session_->WindowGeometry(window);
  ASSERT_GT(w, 0);
  // Right of the side docks, above the console: the 3D view.
  const int startX = x + w * 7 / 10, startY = y + h * 2 / 5;
  const std::string before = DrawnScreenshot("before", startX, startY);
  Run("/usr/bin/xdotool mousemove " + std::to_string(startX) + " " + std::to_string(startY) +
      " mousedown 1");
  for (int step = 1; step <= 8; ++step)
    Run("/usr/bin/xdotool mousemove " + std::to_string(startX + 15 * step) + " " +
        std::to_string(startY + 5 * step));
  Run("/usr/bin/xdotool mouseup 1");
  std::string after;
  ProgramSession::WaitUntil([&] { return (after = Screenshot("after")) != before; });
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after) << "the drag changed nothing on the screen";
  kill(program, SIGTERM);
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
  std::filesystem::copy_file(MORVANE_TEST_DATA "/volume/unu_u16_le_gzip_dirs.nrrd",
                             folder_.Str() + "/ct.nrrd");
  std::ofstream(patients)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<patients>\n\t<patient>\n"
         "\t\t<ID>3</ID>\n\t\t<name>Scan</name>\n\t\t<sex>female</sex>\n"
         "\t\t<linkedObject type=\"Volume\">\n\t\t\t<link>ct.nrrd</link>\n\t\t\t<name>Volume "
         "1</name>\n"
         "\t\t\t<transformMatrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</transformMatrix>\n"
         "\t\t</linkedObject>\n\t</patient>\n</patients>\n";
  const pid_t program = session_->Start({"/load", "f:" + patients, "id:3", "c:1"});
  ASSERT_NE(program, 0);
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /load"));
  ASSERT_TRUE(session_->WaitForLog("MainForm - Setup OpenGL - Font Loaded"));
  const std::string main = session_->Window("^Morvane$");
  ASSERT_FALSE(main.empty());
  std::this_thread::sleep_for(1s);

  // Object, Volume (above Slice, the last item), Histogram (its first).
  Keys(main, "alt+b Up Up Right Return");
  const std::string window = session_->Window("^Histogram and Transfer Function - warm bone.vtf$");
  ASSERT_FALSE(window.empty()) << "the histogram window did not show";
  std::this_thread::sleep_for(1s);
  const auto [x, y, w, h] = session_->WindowGeometry(window);
  ASSERT_GT(w, 200);
  // Across the middle of the upper pane, inside the box: 60 pixels to the right.
  auto drag = [&, x = x, y = y, w = w, h = h] {
    const int startX = x + w / 2, startY = y + h * 2 / 5;
    Run("/usr/bin/xdotool mousemove " + std::to_string(startX) + " " + std::to_string(startY) +
        " mousedown 1");
    for (int step = 1; step <= 6; ++step)
      Run("/usr/bin/xdotool mousemove " + std::to_string(startX + 10 * step) + " " +
          std::to_string(startY));
    Run("/usr/bin/xdotool mouseup 1");
    std::this_thread::sleep_for(500ms);
  };
  // A click at a point of the window (its menu titles and tool buttons).
  auto click = [&, x = x, y = y](int dx, int dy) {
    Run("/usr/bin/xdotool mousemove " + std::to_string(x + dx) + " " + std::to_string(y + dy) +
        " click 1");
    std::this_thread::sleep_for(1s);
  };
  drag();

  // File, Save As...: the moved widget in the file.
  const std::string moved = folder_.Str() + "/moved.vtf";
  click(19, 8);
  Run("/usr/bin/xdotool key a");
  TypeIntoFileDialog("Save Transfer Function As", moved);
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
  TypeIntoFileDialog("Open Transfer Function", copy);
  EXPECT_FALSE(session_->Window("^Histogram and Transfer Function - reopened.vtf$").empty())
      << "the saved function did not open";
  kill(program, SIGTERM);
}

TEST_F(ProgramView3D, TheTwoDEquivalentViewChosenFromTheViewMenuMovesTheScene)
{
  const pid_t program = StartWithTorusPatient();
  ASSERT_NE(program, 0);
  const std::string window = session_->Window("^Morvane$");
  ASSERT_FALSE(window.empty());
  const auto [x, y, w, h] = session_->WindowGeometry(window);
  ASSERT_GT(w, 0);
  // Right of the side docks, above the console: the middle of the 3D view, where the
  // torus stands until the view moves it to the top-left corner.
  const std::string box =
      "200x200+" + std::to_string(x + w * 7 / 10 - 100) + "+" + std::to_string(y + h * 2 / 5 - 100);
  Run("/usr/bin/xdotool windowfocus --sync " + window);
  const std::string before = DrawnScreenshot("before", 100, 100, box);
  // View, its last item "3D View", that menu's last item "Views", and its last enabled
  // item "XY - 2D" ("3D Custom Views" below it waits and is skipped): Up from a menu's
  // first item wraps round to its last.
  Run("/usr/bin/xdotool key --delay 150 alt+v Up Right Up Right Up Return");
  // Any menu still open closes, so only a changed view can tell the pictures apart.
  Run("/usr/bin/xdotool key --delay 150 Escape Escape Escape");
  std::string after;
  ProgramSession::WaitUntil([&] { return (after = Screenshot("after", box)) != before; });
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after) << "choosing the view changed nothing on the screen";
  kill(program, SIGTERM);
}

}  // namespace
