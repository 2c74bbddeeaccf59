// The program as a user meets it: a patient made from the command line, a mesh or a point
// cloud opened into it through the File menu and its file dialog, the patient packed and
// saved through the menu; the patients file then links the object, saved in a file of the
// patient's own.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include "framework/files/file_io.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/outside_tool.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ProgramMeshTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
  }
  void Start(const std::vector<std::string>& args)
  {
    program_ = session_->Start(args);
    ASSERT_NE(program_, 0);
  }
  std::string Run(const std::string& command) const { return session_->Run(command); }
  static bool WaitFor(const std::function<bool()>& what) { return ProgramSession::WaitUntil(what); }
  std::string Log() const { return session_->Log(); }
  std::string Window(const std::string& name) const { return session_->Window(name); }
  // Keys typed into the window that has the keyboard focus.
  void Keys(const std::string& keys) { Run("/usr/bin/xdotool key --delay 120 " + keys); }
  // The File menu's item `downs` rows below its first one.
  void FileMenuItem(const std::string& window, int downs)
  {
    Run("/usr/bin/xdotool windowfocus --sync " + window);
    Keys("alt+f");
    std::this_thread::sleep_for(500ms);
    std::string keys;
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(keys + " Return");
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
  pid_t program_ = 0;
};

TEST_F(ProgramMeshTest, AMeshOpenedThroughTheMenuIsSavedWithThePatient)
{
  const std::string patients = folder_.File("Patients.xml");  // not there yet
  const std::string mesh = folder_.File("sphere.stl");
  fs::copy_file(MORVANE_TEST_DATA "/app/objects/openscad_sphere.stl", mesh);
  Start({"/loadcreate", "f:" + patients, "id:7", "n:Ann"});
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /loadcreate")) << Log();
  const std::string window = Window("^Morvane$");
  ASSERT_FALSE(window.empty());

  // File: New Patient, Open Patient, Save..., Pack and Save, Patient Properties, In View,
  // Close, Close All, then Open Image... and Open Mesh... below the separator.
  FileMenuItem(window, 9);
  const std::string chooser = Window("Open Mesh");
  ASSERT_FALSE(chooser.empty()) << "the mesh open dialog did not show";
  Run("/usr/bin/xdotool windowfocus --sync " + chooser);
  Run("/usr/bin/xdotool type --delay 20 '" + mesh + "'");
  Keys("Return");
  ASSERT_TRUE(WaitFor(
      [&] { return Run("/usr/bin/xdotool search --onlyvisible --name 'Open Mesh'").empty(); }));

  FileMenuItem(window, 3);  // Pack and Save
  // The new patient's file and its objects folder are where the settings keep patients.
  std::string saved;
  bool linked = false;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Str() + "/home")) {
      if (entry.path().extension() == ".ply") saved = entry.path().string();
      if (entry.path().filename() == "Patient.xml")
        linked = ReadWholeFile(entry.path().string()).find("type=\"Mesh\"") != std::string::npos;
    }
    return linked && !saved.empty();
  })) << Log();

  TMeshSurface back;
  ASSERT_NE(back.LoadFromFile(saved, nullptr, true).returnType, rtFatal);
  EXPECT_EQ(back.vertices.size(), 72u);
  EXPECT_EQ(back.TriangleCount(), 140);

  kill(program_, SIGTERM);
  EXPECT_NE(ProgramSession::WaitForExit(program_), -1);
}

TEST_F(ProgramMeshTest, APointCloudOpenedThroughTheMenuIsSavedWithThePatient)
{
  const std::string patients = folder_.File("Patients.xml");
  const std::string cloud = folder_.File("scan.ply");
  fs::copy_file(MORVANE_TEST_DATA "/mesh/pointcloud/open3d_ascii.ply", cloud);
  Start({"/loadcreate", "f:" + patients, "id:7", "n:Ann"});
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /loadcreate")) << Log();
  const std::string window = Window("^Morvane$");
  ASSERT_FALSE(window.empty());

  FileMenuItem(window,
               12);  // Open Point Cloud..., below Open Mesh..., Open Volume... and its DICOM folder
  const std::string chooser = Window("Open Point Cloud");
  ASSERT_FALSE(chooser.empty()) << "the point-cloud open dialog did not show";
  Run("/usr/bin/xdotool windowfocus --sync " + chooser);
  Run("/usr/bin/xdotool type --delay 20 '" + cloud + "'");
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] {
    return Run("/usr/bin/xdotool search --onlyvisible --name 'Open Point Cloud'").empty();
  }));

  FileMenuItem(window, 3);  // Pack and Save
  std::string saved;
  bool linked = false;
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Str() + "/home")) {
      if (entry.path().extension() == ".obj") saved = entry.path().string();
      if (entry.path().filename() == "Patient.xml")
        linked =
            ReadWholeFile(entry.path().string()).find("type=\"PointCloud\"") != std::string::npos;
    }
    return linked && !saved.empty();
  })) << Log();

  TPointCloud back;
  ASSERT_EQ(back.LoadFromFile(saved, nullptr), 0);
  EXPECT_EQ(back.vertices.size(), 6u);

  kill(program_, SIGTERM);
  EXPECT_NE(ProgramSession::WaitForExit(program_), -1);
}

}  // namespace
