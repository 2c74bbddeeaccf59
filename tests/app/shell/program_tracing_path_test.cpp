// A new user's 2D path, as the user meets it: the program started in a fresh home (which
// installs the shipped "Lateral ceph" template), a template of the user's own made through
// the template editor windows, a patient, a radiograph and a dataset of the user's
// template, its landmarks digitized by clicks in the 2D display, the text analysis, Pack
// and Save, Close All, the patients file opened again and File > Exit. Every step is real
// input to the real program (xdotool); each waits for the window or file it leads to.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "support/outside_tool.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class ProgramTracingPath : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
    user_ = folder_.Str() + "/home/Documents/Zelk Morvane 4/";
  }
  void TearDown() override
  {
    if (program_ > 0) kill(program_, SIGKILL);
  }

  std::string Run(const std::string& command) const { return session_->Run(command); }
  std::string Xdo(const std::string& arguments) const
  {
    return Run("timeout 20 /usr/bin/xdotool " + arguments);
  }
  // The first visible window whose name matches, once it shows; empty when none did.
  std::string Window(const std::string& name) const { return session_->Window(name); }
  // Whether no visible window matches the name any more, waiting until then.
  bool Gone(const std::string& name) const
  {
    return ProgramSession::WaitUntil(
        [&] { return Xdo("search --onlyvisible --name '" + name + "'").empty(); });
  }
  // Keys typed into a window once it has the keyboard focus.
  void Keys(const std::string& window, const std::string& keys) const
  {
    Xdo("windowfocus --sync " + window);
    Xdo("key --delay 80 " + keys);
  }
  void Type(const std::string& window, const std::string& text) const
  {
    Xdo("windowfocus --sync " + window);
    Xdo("type --delay 20 '" + text + "'");
  }
  // A left click at (x, y) of a window.
  void Click(const std::string& window, int x, int y) const
  {
    Xdo("mousemove --sync --window " + window + " " + std::to_string(x) + " " +
        std::to_string(y) + " click 1");
  }
  static bool WaitFor(const std::function<bool()>& what) { return ProgramSession::WaitUntil(what); }
  static std::string Read(const std::string& file)
  {
    std::stringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
  }
  // Whether the main window shows the pink of a female patient's row in the object tree.
  bool ShowsAPatient(const std::string& window) const
  {
    const std::string shot = folder_.Str() + "/window.ppm";
    Run("/usr/bin/import -depth 8 -window " + window + " ppm:" + shot);
    const std::string ppm = Read(shot);
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    const size_t start = size_t(header.tellg()) + 1;
    // The tree is the strip at the left of the window.
    for (int y = 60; y < height / 2; ++y)
      for (int x = 0; x < width / 5; ++x) {
        const size_t at = start + 3 * (size_t(y) * size_t(width) + size_t(x));
        if (at + 2 < ppm.size() && (unsigned char)ppm[at] == 240 &&
            (unsigned char)ppm[at + 1] == 150 && (unsigned char)ppm[at + 2] == 190)
          return true;
      }
    return false;
  }
  // The points of the one dataset of a patients file, as (name, x, y); empty when the
  // file holds no such dataset.
  static std::vector<std::tuple<std::string, double, double>> DatasetPoints(
      const std::string& patientsFile, const std::string& templateName)
  {
    std::vector<std::tuple<std::string, double, double>> points;
    const std::string text = Read(patientsFile);
    if (text.find("<dataset type=\"" + templateName + "\"") == std::string::npos) return points;
    const std::regex point("<point id=\"\\d+\" name=\"([^\"]*)\" x=\"([-0-9.e]+)\" "
                           "y=\"([-0-9.e]+)\"");
    for (std::sregex_iterator it(text.begin(), text.end(), point), end; it != end; ++it)
      points.emplace_back((*it)[1], std::stod((*it)[2]), std::stod((*it)[3]));
    return points;
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
  std::string user_;
  pid_t program_ = 0;
};

TEST_F(ProgramTracingPath, ANewUsersTemplateIsDigitizedSavedReopenedAndTheProgramExits)
{
  const std::string radiograph = folder_.File("ceph.png");
  fs::copy_file(MORVANE_TEST_DATA "/ui/digitize/radiograph.png", radiograph);
  program_ = session_->Start({});
  ASSERT_NE(program_, 0);
  ASSERT_TRUE(session_->WaitForLog("MainForm - Loading Parameters")) << session_->Log();
  const std::string main = Window("^Morvane$");
  ASSERT_FALSE(main.empty());
  const std::string templateFile = user_ + "Templates/Probe Ceph.qxrx";
  ASSERT_TRUE(fs::exists(user_ + "Templates/Lateral ceph.qxrx")) << "the shipped template";

  // Tools > New Template..., named in its file dialog.
  Keys(main, "alt+t Down Return");
  const std::string saveAs = Window("^Save As$");
  ASSERT_FALSE(saveAs.empty()) << "the new template's file dialog did not show";
  Type(saveAs, "Probe Ceph");
  Keys(saveAs, "Return");
  ASSERT_TRUE(Gone("^Save As$"));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(templateFile); }));

  // Template > Digitized Points: three landmarks through the editor's New button.
  Keys(main, "alt+m Return");
  const std::string points = Window("^Digitized Points$");
  ASSERT_FALSE(points.empty()) << "the landmarks editor did not show";
  for (const char* name : {"Sella", "Nasion", "Menton"}) {
    Click(points, 34, 24);
    const std::string input = Window("^Input$");
    ASSERT_FALSE(input.empty()) << "New asked no name for " << name;
    Type(input, name);
    Keys(input, "Return");
    ASSERT_TRUE(Gone("^Input$"));
  }

  // Template > Protocols: the protocol "Landmarks" with every landmark included.
  Keys(main, "alt+m Down Down Down Down Down Down Down Down Down Return");
  const std::string protocols = Window("^Protocols$");
  ASSERT_FALSE(protocols.empty()) << "the protocols editor did not show";
  Click(protocols, 36, 25);
  const std::string input = Window("^Input$");
  ASSERT_FALSE(input.empty()) << "New asked no protocol name";
  Type(input, "Landmarks");
  Keys(input, "Return");
  ASSERT_TRUE(Gone("^Input$"));
  // Every landmark of the template's list, then "Include >>".
  Click(protocols, 60, 86);
  Keys(protocols, "ctrl+a");
  Click(protocols, 323, 87);

  // File > Pack and Save writes the template over its file ("No" backup).
  Keys(main, "alt+f Down Down Down Return");
  const std::string overwrite = Window("^Morvane 4$");
  ASSERT_FALSE(overwrite.empty()) << "the template's save asked nothing";
  Keys(overwrite, "shift+Tab space");
  ASSERT_TRUE(WaitFor([&] {
    const std::string text = Read(templateFile);
    return text.find("<name>Landmarks</name>") != std::string::npos &&
           text.find("<points>1 2 3</points>") != std::string::npos;
  })) << Read(templateFile);

  // File > New Patient..., without a dataset.
  Keys(main, "alt+f Return");
  const std::string patient = Window("^Patient Properties$");
  ASSERT_FALSE(patient.empty());
  Type(patient, "5");
  Keys(patient, "Tab ctrl+a");
  Type(patient, "Probe");
  Keys(patient, "Return");
  ASSERT_TRUE(Gone("^Patient Properties$"));
  ASSERT_TRUE(WaitFor([&] { return ShowsAPatient(main); })) << "no patient row in the tree";

  // The radiograph, through the Open Image button of the tool bar.
  Click(main, 399, 34);
  const std::string chooser = Window("^Select file$");
  ASSERT_FALSE(chooser.empty()) << "the image file dialog did not show";
  Type(chooser, radiograph);
  Keys(chooser, "Return");
  ASSERT_TRUE(Gone("^Select file$"));

  // Dataset > New Dataset... of the user's template, beside the shipped one that the
  // dialog offers first; no input source.
  Keys(main, "alt+d Return");
  const std::string newDataset = Window("^New Dataset$");
  ASSERT_FALSE(newDataset.empty());
  Type(newDataset, "Probe");
  Keys(newDataset, "Return");
  ASSERT_TRUE(Gone("^New Dataset$"));
  const std::string source = Window("^Select Digitizing Input$");
  ASSERT_FALSE(source.empty());
  Keys(source, "Return");
  const std::string digitize = Window("^Digitize$");
  ASSERT_FALSE(digitize.empty()) << "digitizing did not start";

  // The Digitizer tool (Tools > Mouse Tool), then the three landmarks clicked on the
  // radiograph; the protocol advances by itself.
  Keys(main, "alt+t Return Down Down Down Down Down Return");
  for (const auto& [x, y] : {std::pair{620, 90}, std::pair{650, 100}, std::pair{630, 130}})
    Click(main, x, y);

  // "Finish" and the statistics' "Yes" end digitizing.
  const ProgramSession::Geometry window = session_->WindowGeometry(digitize);
  ASSERT_GT(window.height, 40);
  Click(digitize, window.width / 2, window.height - 22);
  const std::string statistics = Window("^Statistics$");
  ASSERT_FALSE(statistics.empty()) << "Finish asked nothing";
  Keys(statistics, "Return");
  ASSERT_TRUE(Gone("^Statistics$"));
  ASSERT_TRUE(Gone("^Digitize$")) << "digitizing did not finish";

  // Windows: the dataset's text analysis, the menu's last entry.
  Keys(main, "alt+w Up Return");
  ASSERT_FALSE(Window(": No analysis selected$").empty()) << "no text analysis window";

  // File > Pack and Save: the patients file holds the dataset with its three landmarks.
  const std::string patientsFile = user_ + "Sample.xml";
  Keys(main, "alt+f Down Down Down Return");
  std::vector<std::tuple<std::string, double, double>> saved;
  ASSERT_TRUE(WaitFor([&] {
    saved = DatasetPoints(patientsFile, "Probe Ceph");
    return saved.size() == 3;
  })) << Read(patientsFile);
  EXPECT_EQ(std::get<0>(saved[0]), "Sella");
  EXPECT_EQ(std::get<0>(saved[1]), "Nasion");
  EXPECT_EQ(std::get<0>(saved[2]), "Menton");
  // The clicks were 30 and 10 screen pixels apart in x and y: the landmarks keep that
  // order and lie apart on the radiograph.
  EXPECT_LT(std::get<1>(saved[0]), std::get<1>(saved[2]));
  EXPECT_LT(std::get<1>(saved[2]), std::get<1>(saved[1]));
  EXPECT_LT(std::get<2>(saved[0]), std::get<2>(saved[1]));
  EXPECT_LT(std::get<2>(saved[1]), std::get<2>(saved[2]));

  // File > Close All: nothing is left open.
  Keys(main, "alt+f Down Down Down Down Down Down Down Return");
  ASSERT_TRUE(WaitFor([&] { return !ShowsAPatient(main); })) << "a patient stayed open";

  // File > Open Patient...: the browser shows the patients file; its one row is loaded.
  Keys(main, "alt+f Down Return");
  const std::string browser = Window("^Load Patients / Datasets$");
  ASSERT_FALSE(browser.empty());
  Click(browser, 118, 142);  // the first row of the list
  Keys(browser, "Return");
  ASSERT_TRUE(Gone("^Load Patients / Datasets$"));
  ASSERT_TRUE(WaitFor([&] { return ShowsAPatient(main); })) << "the patient was not opened";
  // Saved again from what was read (the file dated back to tell the new writing), the
  // file holds the same landmarks.
  const auto longAgo = fs::last_write_time(patientsFile) - std::chrono::hours(24);
  fs::last_write_time(patientsFile, longAgo);
  // The patient is in the file already: "Update existing patient?", "Overwrite"; the
  // objects folder exists: "Replace existing object files?", where any answer saves the
  // patient.
  Keys(main, "alt+f Down Down Down Return");
  const std::string update = Window("^Morvane 4$");
  ASSERT_FALSE(update.empty()) << "saving again asked nothing";
  Keys(update, "shift+Tab space");
  std::string replace;
  ASSERT_TRUE(WaitFor([&] {
    replace = Window("^Morvane 4$");
    return !replace.empty() && replace != update;
  })) << "no question about the objects folder";
  Keys(replace, "Return");
  std::vector<std::tuple<std::string, double, double>> reopened;
  ASSERT_TRUE(WaitFor([&] {
    std::error_code ec;  // the file may be in the middle of its replacement
    if (fs::last_write_time(patientsFile, ec) == longAgo || ec) return false;
    reopened = DatasetPoints(patientsFile, "Probe Ceph");
    return reopened.size() == 3;
  })) << "the reopened patient was not saved again\n" << Read(patientsFile);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::get<0>(reopened[i]), std::get<0>(saved[i]));
    EXPECT_NEAR(std::get<1>(reopened[i]), std::get<1>(saved[i]), 1e-6);
    EXPECT_NEAR(std::get<2>(reopened[i]), std::get<2>(saved[i]), 1e-6);
  }

  // File > Exit ends the program.
  Keys(main, "alt+f Up Return");
  EXPECT_EQ(ProgramSession::WaitForExit(program_), 0) << "File > Exit did not end the program";
  program_ = 0;
}

}  // namespace
