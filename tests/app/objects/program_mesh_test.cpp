// The program as a user meets it: a patient made from the command line, a mesh or a point
// cloud opened into it through the File menu and its file dialog, the patient packed and
// saved through the menu; the patients file then links the object, saved in a file of the
// patient's own.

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

#include "framework/files/file_io.h"
#include "mesh/model/mesh_surface.h"
#include "mesh/pointcloud/point_cloud.h"
#include "support/outside_tool.h"
#include "support/private_display.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto Patience = 60s;

class ProgramMeshTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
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
    log_ = root + "/home/Documents/Zelk Morvane 4/Settings/MorvaneLog.txt";
  }
  void TearDown() override
  {
    if (program_ > 0 && waitpid(program_, nullptr, WNOHANG) == 0) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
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
  std::string Run(const std::string& command) const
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
  // Waits until what() holds; false when it did not in time.
  template <class F>
  static bool WaitFor(F what)
  {
    const auto end = std::chrono::steady_clock::now() + Patience;
    while (std::chrono::steady_clock::now() < end) {
      if (what()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }
  std::string Log() const
  {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The first visible window of that name, waiting until it shows; empty when none did.
  std::string Window(const std::string& name)
  {
    std::string id;
    WaitFor([&] {
      id = Run("timeout 10 /usr/bin/xdotool search --onlyvisible --name '" + name + "'");
      return !id.empty();
    });
    return id.substr(0, id.find('\n'));
  }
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

  std::unique_ptr<PrivateDisplay> display_;
  TempFolder folder_;
  std::vector<std::string> env_;
  std::string log_;
  pid_t program_ = 0;
};

TEST_F(ProgramMeshTest, AMeshOpenedThroughTheMenuIsSavedWithThePatient)
{
  const std::string patients = folder_.File("Patients.xml");  // not there yet
  const std::string mesh = folder_.File("sphere.stl");
  fs::copy_file(MORVANE_TEST_DATA "/app/objects/openscad_sphere.stl", mesh);
  Start({"/loadcreate", "f:" + patients, "id:7", "n:Ann"});
  ASSERT_TRUE(WaitFor([&] {
    return Log().find("MainForm - Processing Parameter: /loadcreate") != std::string::npos;
  })) << Log();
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
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(program_, &status, WNOHANG) == program_; }));
  program_ = 0;
}

TEST_F(ProgramMeshTest, APointCloudOpenedThroughTheMenuIsSavedWithThePatient)
{
  const std::string patients = folder_.File("Patients.xml");
  const std::string cloud = folder_.File("scan.ply");
  fs::copy_file(MORVANE_TEST_DATA "/mesh/pointcloud/open3d_ascii.ply", cloud);
  Start({"/loadcreate", "f:" + patients, "id:7", "n:Ann"});
  ASSERT_TRUE(WaitFor([&] {
    return Log().find("MainForm - Processing Parameter: /loadcreate") != std::string::npos;
  })) << Log();
  const std::string window = Window("^Morvane$");
  ASSERT_FALSE(window.empty());

  FileMenuItem(window, 12);  // Open Point Cloud..., below Open Mesh..., Open Volume... and its DICOM folder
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
  int status = 0;
  ASSERT_TRUE(WaitFor([&] { return waitpid(program_, &status, WNOHANG) == program_; }));
  program_ = 0;
}

}  // namespace
