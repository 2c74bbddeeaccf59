// A new user's 3D path, as the user meets it: the program started in a fresh home with a
// new patient from the command line, a PLY scan and a CT volume (negative CT numbers)
// opened through the File menu and drawn in the 3D view, the view turned and zoomed, the
// scan's area and volume read in its Properties, an isosurface and a slice made from the
// volume through the Object menu, Pack and Save, Close All (no question), the patients
// file opened again with its records and their names, the scan's triangles deleted and
// brought back by Undo, and a damaged mesh refused with a message while the patient stays
// as it was. Every step is real input to the real program (xdotool); each waits for the
// window, picture or file it leads to.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>

#include "support/outside_tool.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A screenshot of a window: a binary PPM read into rows of RGB.
struct TShot {
  int width = 0, height = 0;
  std::string rgb;
  struct TPixel {
    int r, g, b;
  };
  TPixel At(int x, int y) const
  {
    const size_t at = 3 * (size_t(y) * size_t(width) + size_t(x));
    return {(unsigned char)rgb[at], (unsigned char)rgb[at + 1], (unsigned char)rgb[at + 2]};
  }
};

// The 3D view's drawing area in the main window's first layout (1024 x 720).
struct TArea {
  int left, top, right, bottom;
};
constexpr TArea kView3D{612, 132, 1000, 590};

// Pixels of a vivid colour (the scan's magenta vertex colours), not greys or white.
int VividPixels(const TShot& shot, const TArea& area)
{
  int count = 0;
  for (int y = area.top; y < area.bottom && y < shot.height; ++y)
    for (int x = area.left; x < area.right && x < shot.width; ++x) {
      const TShot::TPixel p = shot.At(x, y);
      count += p.r > 150 && p.g < 100 && p.b > 60;
    }
  return count;
}

int DifferentPixels(const TShot& a, const TShot& b, const TArea& area)
{
  int count = 0;
  if (a.width != b.width || a.height != b.height) return -1;
  for (int y = area.top; y < area.bottom && y < a.height; ++y)
    for (int x = area.left; x < area.right && x < a.width; ++x) {
      const TShot::TPixel p = a.At(x, y), q = b.At(x, y);
      count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
    }
  return count;
}

class ProgramObjectPath : public ::testing::Test {
protected:
  void SetUp() override
  {
    REQUIRE_OUTSIDE_TOOL("/usr/bin/Xvfb");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xdotool");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/import");
    REQUIRE_OUTSIDE_TOOL("/usr/bin/xclip");
    session_ = std::make_unique<ProgramSession>(folder_.Str());
    ASSERT_TRUE(session_->HasDisplay()) << "Xvfb did not start";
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
  std::string Window(const std::string& name) const { return session_->Window(name); }
  bool Gone(const std::string& name) const
  {
    return ProgramSession::WaitUntil(
        [&] { return Xdo("search --onlyvisible --name '" + name + "'").empty(); });
  }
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
  void Click(const std::string& window, int x, int y) const
  {
    Xdo("mousemove --sync --window " + window + " " + std::to_string(x) + " " +
        std::to_string(y) + " click 1");
  }
  // A file chosen in the open dialog that the File menu's item `downs` rows down shows.
  void OpenThroughFileMenu(int downs, const std::string& dialog, const std::string& file)
  {
    std::string keys = "alt+f";
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(main_, keys + " Return");
    const std::string chooser = Window(dialog);
    ASSERT_FALSE(chooser.empty()) << dialog << " did not show";
    Type(chooser, file);
    Keys(chooser, "Return");
    ASSERT_TRUE(Gone(dialog));
  }
  TShot Shot() const
  {
    const std::string file = folder_.Str() + "/shot.ppm";
    Run("/usr/bin/import -depth 8 -window " + main_ + " ppm:" + file);
    std::stringstream bytes;
    bytes << std::ifstream(file, std::ios::binary).rdbuf();
    const std::string ppm = bytes.str();
    std::istringstream header(ppm);
    std::string magic;
    int maxValue = 0;
    TShot shot;
    header >> magic >> shot.width >> shot.height >> maxValue;
    if (magic != "P6") return {};
    shot.rgb = ppm.substr(size_t(header.tellg()) + 1);
    if (shot.rgb.size() < 3 * size_t(shot.width) * size_t(shot.height)) return {};
    return shot;
  }
  // Waits until the view's picture meets the test; the last picture taken.
  bool WaitForPicture(const std::function<bool(const TShot&)>& test, TShot& shot) const
  {
    return ProgramSession::WaitUntil([&] {
      shot = Shot();
      return shot.width > 0 && test(shot);
    });
  }
  // The text of a field: clicked, selected whole and copied.
  std::string CopiedField(const std::string& window, int x, int y) const
  {
    Run("/usr/bin/xclip -selection clipboard -i /dev/null >/dev/null");
    Click(window, x, y);
    Keys(window, "ctrl+a ctrl+c");
    std::string text;
    ProgramSession::WaitUntil([&] {
      text = Run("timeout 5 /usr/bin/xclip -o -selection clipboard");
      return !text.empty();
    });
    return text;
  }
  // Object > Object Properties... of the selected record (the three undo items above the
  // first group are disabled here).
  std::string OpenProperties()
  {
    Keys(main_, "alt+b Down Down Down Down Return");
    return Window("^Properties$");
  }
  // The patients file the program wrote for the new patient, once it holds `text`.
  std::string SavedPatientsFile(const std::string& text) const
  {
    std::string found;
    ProgramSession::WaitUntil([&] {
      for (const auto& entry : fs::recursive_directory_iterator(folder_.Str())) {
        if (entry.path().extension() != ".xml") continue;
        std::stringstream bytes;
        bytes << std::ifstream(entry.path()).rdbuf();
        if (bytes.str().find(text) != std::string::npos) found = entry.path().string();
      }
      return !found.empty();
    });
    return found;
  }

  TempFolder folder_;
  std::unique_ptr<ProgramSession> session_;
  std::string main_;
  pid_t program_ = 0;
};

TEST_F(ProgramObjectPath, AScanAndACtVolumeAreSeenMeasuredSavedAndOpenedAgain)
{
  const std::string scan = folder_.File("scan.ply");
  fs::copy_file(MORVANE_TEST_DATA "/app/objects/open3d_sphere_colours.ply", scan);
  const std::string ct = folder_.File("ct.nii");
  fs::copy_file(MORVANE_TEST_DATA "/volume/analyze/ct_phantom_i16.nii", ct);
  const std::string damaged = folder_.File("damaged.ply");
  {
    std::stringstream bytes;
    bytes << std::ifstream(scan).rdbuf();
    std::ofstream(damaged) << bytes.str().substr(0, 1500);
  }
  program_ = session_->Start({"/loadcreate", "f:" + folder_.File("Patients.xml"), "id:7", "n:Ann"});
  ASSERT_NE(program_, 0);
  ASSERT_TRUE(session_->WaitForLog("MainForm - Processing Parameter: /loadcreate"))
      << session_->Log();
  main_ = Window("^Morvane$");
  ASSERT_FALSE(main_.empty());

  // File > Open Mesh... brings the 3D view to the front with the scan in it; File > Open
  // Volume... adds the volume's box.
  OpenThroughFileMenu(9, "Open Mesh", scan);
  TShot meshShown;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) > 300; },
                             meshShown))
      << "the scan is not drawn";
  OpenThroughFileMenu(10, "^Select volume file", ct);
  TShot volumeShown;
  ASSERT_TRUE(WaitForPicture(
      [&](const TShot& s) { return DifferentPixels(s, meshShown, kView3D) > 100; }, volumeShown))
      << "the volume is not drawn";

  // A drag in the view turns the scene; the wheel brings the scan closer.
  Xdo("mousemove --sync --window " + main_ + " 760 250 mousedown 1 mousemove --window " +
      main_ + " 790 270 sleep 0.2 mousemove --window " + main_ + " 830 300 mouseup 1");
  TShot turned;
  ASSERT_TRUE(WaitForPicture(
      [&](const TShot& s) { return DifferentPixels(s, volumeShown, kView3D) > 100; }, turned))
      << "the drag did not turn the view";
  const int before = VividPixels(turned, kView3D);
  Xdo("mousemove --sync --window " + main_ + " 806 360 click --repeat 3 --delay 150 4");
  TShot zoomed;
  ASSERT_TRUE(WaitForPicture(
      [&](const TShot& s) { return VividPixels(s, kView3D) > before * 3 / 2; }, zoomed))
      << "the wheel did not zoom (" << before << " vivid pixels before)";

  // The scan's row in the object tree, then its Properties: area and volume as summed
  // from the file's 140 faces (triangle areas and signed tetrahedra from the origin).
  Click(main_, 150, 131);
  const std::string properties = OpenProperties();
  ASSERT_FALSE(properties.empty()) << "no Properties window";
  EXPECT_EQ(CopiedField(properties, 300, 239), "1186.877");
  EXPECT_EQ(CopiedField(properties, 300, 267), "3734.293");
  Keys(properties, "Escape");
  ASSERT_TRUE(Gone("^Properties$"));

  // The volume's row, then Object > Create > Create Mesh and Create Slice.
  Click(main_, 132, 163);
  Keys(main_, "alt+b Up Up Up Up Right Return");
  Click(main_, 132, 163);
  Keys(main_, "alt+b Up Up Up Up Right Down Down Down Return");

  // File > Pack and Save: the patients file links the two meshes, the volume and the slice.
  Keys(main_, "alt+f Down Down Down Return");
  const std::string patients = SavedPatientsFile("type=\"VolumeSlice\"");
  ASSERT_FALSE(patients.empty()) << "no patients file with a slice";
  std::string saved;
  {
    std::stringstream bytes;
    bytes << std::ifstream(patients).rdbuf();
    saved = bytes.str();
  }
  const std::regex linked("type=\"(Mesh|Volume|VolumeSlice)\"");
  EXPECT_EQ(std::distance(std::sregex_iterator(saved.begin(), saved.end(), linked),
                          std::sregex_iterator()),
            4)
      << saved;

  // File > Close All asks nothing: the view empties and no question shows.
  Keys(main_, "alt+f Down Down Down Down Down Down Down Return");
  TShot closed;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) == 0; }, closed))
      << "the scan stayed drawn after Close All";
  EXPECT_TRUE(Xdo("search --onlyvisible --name '^Morvane 4$'").empty()) << "Close All asked";

  // The patients file opened again from the command line: the scan is back, and the
  // isosurface keeps its name.
  ASSERT_NE(session_->Start({"/load", "f:" + patients, "id:7"}), 0);
  TShot reopened;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) > 300; },
                             reopened))
      << "the reopened scan is not drawn";
  Click(main_, 132, 195);
  const std::string reopenedProperties = OpenProperties();
  ASSERT_FALSE(reopenedProperties.empty()) << "no Properties window after reopening";
  EXPECT_EQ(CopiedField(reopenedProperties, 300, 21), "Mesh 2");
  Keys(reopenedProperties, "Escape");
  ASSERT_TRUE(Gone("^Properties$"));

  // The scan's row, then its page's Triangle Selection > Delete Inverted Selection: with
  // nothing selected every triangle goes; Object > Undo brings them back.
  Click(main_, 150, 131);
  Click(main_, 308, 344);
  Xdo("sleep 0.5 key --delay 120 Up Right Return");
  TShot deleted;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) == 0; }, deleted))
      << "the scan's triangles were not deleted";
  // The menu opens on its first enabled item, "Undo: Deletion".
  Keys(main_, "alt+b Return");
  TShot restored;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) > 300; },
                             restored))
      << "Undo did not bring the scan's triangles back";

  // A damaged mesh: refused with a message; the patient keeps its records.
  OpenThroughFileMenu(9, "Open Mesh", damaged);
  const std::string message = Window("^Morvane 4$");
  ASSERT_FALSE(message.empty()) << "the damaged mesh was not refused";
  Keys(message, "Return");
  ASSERT_TRUE(Gone("^Morvane 4$"));
  TShot kept;
  ASSERT_TRUE(WaitForPicture([](const TShot& s) { return VividPixels(s, kView3D) > 300; }, kept))
      << "the patient's scan went with the damaged file";
}

}  // namespace
