// Soft bodies through the real window: "Open Soft Body..." into the current patient, the
// body drawn on the 3D page, the pull sliders and Run, Stop and Reset on its page with the
// simulation stepping in the idle time, undo, "Save As..." and opening the file again;
// bad files and bodies that cannot be simulated told with their reason.
#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands/fake_file_questions.h"
#include "app/shell/shell_globals.h"
#include "app/shell/status_panels.h"
#include "document/patient/patient.h"
#include "framework/files/file_io.h"
#include "math/geometry/matrix_ops.h"
#include "softbody/soft_body.h"
#include "view3d_window_fixture.h"

namespace {

class SoftBodyWindow : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    Form().SetFileQuestions(&files_);
    auto patient = std::make_unique<TQXPatient>();
    patient_ = patient.get();
    Form().OpenPatients().PlacePatient(0, patient);
    Form().OpenPatients().SetSelected(patient_, nullptr);
  }
  void TearDown() override
  {
    SoftBodyRunning = false;
    View3DWindow::TearDown();
  }
  // The beam of the scipy fixture (4 x 2 x 2 cells of 10) made ten times larger and
  // centred on the origin: x -200..200, y and z -100..100, the end at x = -200 fixed
  // ("vc"). With fixedMarks false the marks are dropped and the body lifted above the
  // height at which unmarked particles are fixed.
  std::string Beam(const std::string& name, bool fixedMarks)
  {
    std::istringstream in(
        ReadWholeFile(std::string(MORVANE_TEST_DATA) + "/softbody/beam_small.tet"));
    std::string out, line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      if (key == "v" || key == "vc") {
        double x, y, z;
        fields >> x >> y >> z;
        const double lift = fixedMarks ? -40 : 200;
        out += (fixedMarks ? key : std::string("v")) + " " + std::to_string(x * 10 - 20) + " " +
               std::to_string(y * 10 - 10) + " " + std::to_string(z * 10 + lift) + "\n";
      } else {
        out += line + "\n";
      }
    }
    const std::string file = folder_.File(name);
    std::ofstream(file, std::ios::binary) << out;
    return file;
  }
  // Triggers the action as its menu item does; false when it is disabled.
  bool Trigger(const char* action)
  {
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(ActionNamed(action));
    if (!a->isEnabled()) return false;
    a->trigger();
    return true;
  }
  TSoftBody* OpenBody(const std::string& file)
  {
    files_.openFile = file;
    EXPECT_TRUE(Trigger("ActionSoftBodyOpen"));
    return dynamic_cast<TSoftBody*>(patient_->SelectedChild);
  }
  template <class T>
  T* OnPage(const char* name)
  {
    auto* page = Form().findChild<QWidget*>(QStringLiteral("TabSoftBd"));
    return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  }
  // Non-white pixels of the frame inside the world rectangle (x0, y0)..(x1, y1).
  int Covered(double x0, double y0, double x1, double y1)
  {
    const QImage frame = Frame();
    const QPoint a = PixelOf(x0, y1), b = PixelOf(x1, y0);
    int count = 0;
    for (int y = a.y(); y <= b.y(); ++y)
      for (int x = a.x(); x <= b.x(); ++x) count += frame.pixel(x, y) != qRgb(255, 255, 255);
    return count;
  }
  static bool Moved(const TSoftBody& body)
  {
    for (const TSBParticle& p : body.vertices)
      if (p.pos[2] < p.pos0[2] - 1) return true;
    return false;
  }

  TFakeFileQuestions files_;
  TQXPatient* patient_ = nullptr;
};

TEST_F(SoftBodyWindow, OpenRunStopResetSaveAndOpenAgain)
{
  Show3DPage();
  TSoftBody* body = OpenBody(Beam("beam.tet", true));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->vertices.size(), 45u);
  EXPECT_EQ(body->tetras.size(), 96u);
  EXPECT_TRUE(ConsoleHasLineStarting("Loaded Soft Body from file"));
  EXPECT_EQ(Form().DisplayPageCtrl->currentWidget(), Form().TabSheet3D);
  // Drawn where it is, seen from above: a 400 x 200 rectangle.
  EXPECT_GT(Covered(-180, -80, 180, 80), 0);
  EXPECT_EQ(Covered(220, -80, 260, 80), 0);

  auto* pull = OnPage<QSlider>("TrackBar1");
  auto* run = OnPage<QToolButton>("SoftBdRunBut");
  auto* stop = OnPage<QToolButton>("SoftBdStopBut");
  auto* reset = OnPage<QToolButton>("SoftBdResetBut");
  ASSERT_TRUE(pull && run && stop && reset);
  EXPECT_EQ(pull->maximum(), 100);
  pull->setValue(10);
  QTest::mouseClick(run, Qt::LeftButton);
  EXPECT_TRUE(SoftBodyRunning);
  ASSERT_TRUE(WaitUntil([&] { return Moved(*body); }, 5000)) << "the idle time did not step";
  // The implicit system's set-up, in milliseconds, in the status bar.
  EXPECT_FALSE(Form().TheStatusBar->Panels.at(0)->text().isEmpty());
  for (const TSBParticle& p : body->vertices) {
    if (p.mode == 1) {
      EXPECT_EQ(p.pos, p.pos0);
    }
  }
  // The running simulation's ball in the top-left corner, gone once stopped.
  auto cornerInk = [](const QImage& frame) {
    const int t = int(std::lround(std::min(frame.width(), frame.height()) / 10.0));
    int ink = 0;
    for (int y = 0; y < t; ++y)
      for (int x = 0; x < t; ++x) ink += frame.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
  };
  EXPECT_GT(cornerInk(Frame()), 10);

  QTest::mouseClick(stop, Qt::LeftButton);
  EXPECT_FALSE(SoftBodyRunning);
  EXPECT_EQ(cornerInk(Frame()), 0);
  std::vector<vector3> stopped;
  for (const TSBParticle& p : body->vertices) stopped.push_back(p.pos);
  WaitUntil([] { return false; }, 300);
  for (size_t i = 0; i < stopped.size(); ++i) ASSERT_EQ(body->vertices[i].pos, stopped[i]);

  QTest::mouseClick(reset, Qt::LeftButton);
  for (const TSBParticle& p : body->vertices) EXPECT_EQ(p.pos, p.pos0);
  ASSERT_TRUE(Trigger("ActionObjectUndo"));
  for (size_t i = 0; i < stopped.size(); ++i) EXPECT_EQ(body->vertices[i].pos, stopped[i]);

  files_.saveFile = folder_.File("saved.tet");
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(body->fileName, files_.saveFile);
  TSoftBody* again = OpenBody(files_.saveFile);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, body);
  ASSERT_EQ(again->vertices.size(), body->vertices.size());
  for (size_t i = 0; i < stopped.size(); ++i) {
    EXPECT_EQ(again->vertices[i].mode, body->vertices[i].mode);
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(again->vertices[i].pos[a], stopped[i][a], 1e-3);
  }
}

// "Save As..." offers the one format that holds the body's elements; a name of another
// extension writes nothing and leaves the link as it was (the reader is chosen by the
// extension, so the patient would link to a file it cannot read), and a name of the other
// format is refused with the reason, since that file would lose the elements.
TEST_F(SoftBodyWindow, SaveAsWritesOnlyAFormatThatHoldsTheBody)
{
  TSoftBody* tetra = OpenBody(Beam("beam.tet", true));
  ASSERT_NE(tetra, nullptr);
  const std::string hexFile = folder_.File("cube.hex");
  std::ofstream(hexFile, std::ios::binary)
      << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvc 0 0 1\nvc 1 0 1\nvc 1 1 1\nvc 0 1 1\n"
         "f 1 2 3 4 5 6 7 8\n";
  TSoftBody* hexa = OpenBody(hexFile);
  ASSERT_NE(hexa, nullptr);
  ASSERT_EQ(hexa->hexas.size(), 1u);
  const struct {
    TSoftBody* body;
    const char* filter;
    const char* other;  // the format that cannot hold it
    const char* reason;
  } cases[] = {
      {tetra, "TET files (*.tet)|*.tet", "other.hex", "made of tetrahedra"},
      {hexa, "HEX files (*.hex)|*.hex", "other.tet", "made of hexahedra"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::string linked = c.body->fileName;
    const bool linkChanged = c.body->DirtyLink;
    Form().OpenPatients().SetSelected(patient_, c.body);
    for (const char* name : {"body.ply", "body.obj", c.other}) {
      SCOPED_TRACE(name);
      files_.saveFile = folder_.File(name);
      const size_t told = files_.messageTexts.size();
      ASSERT_TRUE(Trigger("ActionObjectSave"));
      EXPECT_EQ(files_.dialogFilter, c.filter);
      EXPECT_FALSE(std::filesystem::exists(files_.saveFile));
      EXPECT_EQ(c.body->fileName, linked);
      EXPECT_EQ(c.body->DirtyLink, linkChanged);
      if (files_.saveFile.ends_with(c.other)) {
        ASSERT_EQ(files_.messageTexts.size(), told + 1);
        EXPECT_NE(files_.messageTexts.back().find(c.reason), std::string::npos)
            << files_.messageTexts.back();
      } else {
        EXPECT_EQ(files_.messageTexts.size(), told);
      }
    }
  }
  // A name without extension gets the body's own.
  Form().OpenPatients().SetSelected(patient_, hexa);
  files_.saveFile = folder_.File("again");
  ASSERT_TRUE(Trigger("ActionObjectSave"));
  EXPECT_EQ(hexa->fileName, folder_.File("again.hex"));
  TSoftBody back;
  ASSERT_EQ(back.LoadFromFile(hexa->fileName, nullptr), 0) << back.lastFileStatus.Message();
  EXPECT_EQ(back.hexas.size(), 1u);
  EXPECT_EQ(back.vertices.size(), 8u);
}

// A body of hexahedra is drawn as each element's wire box in the body's colour with its
// three axes, between the centres of opposite faces, in red (x), green (y) and blue (z).
// Seen from above the z axis is a point, so the body is turned a quarter about x to lay it
// along y.
TEST_F(SoftBodyWindow, HexahedraAreWireBoxesWithRedGreenAndBlueAxes)
{
  Show3DPage();
  const std::string file = folder_.File("box.hex");
  std::ofstream(file, std::ios::binary)
      << "v -10 -10 -10\nv 10 -10 -10\nv 10 10 -10\nv -10 10 -10\n"
         "v -10 -10 10\nv 10 -10 10\nv 10 10 10\nv -10 10 10\nf 1 2 3 4 5 6 7 8\n";
  TSoftBody* body = OpenBody(file);
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->hexas.size(), 1u);
  enum TShade { White, Red, Green, Blue, Other };
  // The shade of the most coloured pixel within two of the world point (x, y).
  auto shadeNear = [this](const QImage& frame, double x, double y) {
    const QPoint c = PixelOf(x, y);
    QRgb best = qRgb(255, 255, 255);
    int spread = -1;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QRgb p = frame.pixel(c.x() + dx, c.y() + dy);
        const int s =
            std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
        if (p != qRgb(255, 255, 255) && s > spread) spread = s, best = p;
      }
    if (best == qRgb(255, 255, 255)) return White;
    const auto only = [best](int on, int off1, int off2) {
      return on > 180 && off1 < 120 && off2 < 120;
    };
    if (only(qRed(best), qGreen(best), qBlue(best))) return Red;
    if (only(qGreen(best), qRed(best), qBlue(best))) return Green;
    if (only(qBlue(best), qRed(best), qGreen(best))) return Blue;
    return Other;
  };
  QImage frame = Frame();
  EXPECT_EQ(shadeNear(frame, 50, 0), Red);
  EXPECT_EQ(shadeNear(frame, -50, 0), Red);
  EXPECT_EQ(shadeNear(frame, 0, 50), Green);
  EXPECT_EQ(shadeNear(frame, 0, -50), Green);
  EXPECT_EQ(shadeNear(frame, 100, 50), Other) << "an edge of the box";
  EXPECT_EQ(shadeNear(frame, -50, 100), Other) << "an edge of the box";
  EXPECT_EQ(shadeNear(frame, 50, 50), White) << "inside a face nothing is drawn";
  EXPECT_EQ(shadeNear(frame, 150, 0), White);

  body->theMatrix = MatrixRotationAxis4x4D(M_PI / 2, 1, 0, 0);
  frame = Frame();
  EXPECT_EQ(shadeNear(frame, 50, 0), Red);
  EXPECT_EQ(shadeNear(frame, 0, 50), Blue);
  EXPECT_EQ(shadeNear(frame, 0, -50), Blue);
}

// "Pull Down" pulls every free particle along -z and "Pull Back" along -x; y is never
// pulled. Run until the solve settles, the pulled axis moves most, and by reciprocity of
// the symmetric stiffness the mean x shift under the pull down equals the mean z shift
// under the same pull back.
TEST_F(SoftBodyWindow, EachPullSliderPullsAlongItsOwnAxis)
{
  Show3DPage();
  auto* down = OnPage<QSlider>("TrackBar1");
  auto* back = OnPage<QSlider>("TrackBar2");
  auto* run = OnPage<QToolButton>("SoftBdRunBut");
  auto* stop = OnPage<QToolButton>("SoftBdStopBut");
  ASSERT_TRUE(down && back && run && stop);
  EXPECT_EQ(back->minimum(), 0);
  EXPECT_EQ(back->maximum(), 20);
  const struct {
    const char* file;
    int down, back;
    size_t pulled;
  } cases[] = {{"down.tet", 10, 0, 2}, {"back.tet", 0, 10, 0}};
  std::vector<vectord3> settled;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TSoftBody* body = OpenBody(Beam(c.file, true));
    ASSERT_NE(body, nullptr);
    down->setValue(c.down);
    back->setValue(c.back);
    const auto meanShift = [body] {
      vectord3 sum{0, 0, 0};
      int32_t free = 0;
      for (const TSBParticle& p : body->vertices) {
        if (p.mode != 0) continue;
        ++free;
        for (size_t a = 0; a < 3; ++a) sum[a] += double(p.pos[a]) - double(p.pos0[a]);
      }
      for (double& s : sum) s /= free;
      return sum;
    };
    QTest::mouseClick(run, Qt::LeftButton);
    vectord3 last{0, 0, 0};
    ASSERT_TRUE(WaitUntil(
        [&] {
          const vectord3 now = meanShift();
          const bool still = now[c.pulled] < -1 && Distance3D(now, last) < 1e-5;
          last = now;
          return still;
        },
        10000));
    QTest::mouseClick(stop, Qt::LeftButton);
    const vectord3 shift = meanShift();
    for (size_t a = 0; a < 3; ++a)
      if (a != c.pulled) EXPECT_LT(std::fabs(shift[a]), 0.5 * std::fabs(shift[c.pulled])) << a;
    settled.push_back(shift);
  }
  ASSERT_EQ(settled.size(), 2u);
  EXPECT_NEAR(settled[0][0], settled[1][2], 1e-3);
}

TEST_F(SoftBodyWindow, BadFilesAndBodiesThatCannotRunAreToldWhy)
{
  Show3DPage();
  const std::string bad = folder_.File("bad.tet");
  std::ofstream(bad) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nt 0 1 2 9\n";
  files_.openFile = bad;
  ASSERT_TRUE(Trigger("ActionSoftBodyOpen"));
  EXPECT_EQ(patient_->ChildCount(), 0);
  ASSERT_FALSE(files_.messageTexts.empty());
  EXPECT_NE(files_.messageTexts.back().find("refers to particle 9, which does not exist"),
            std::string::npos)
      << files_.messageTexts.back();

  TSoftBody* loose = OpenBody(Beam("loose.tet", false));
  ASSERT_NE(loose, nullptr);
  ASSERT_TRUE(Trigger("ActionSoftBodyRun"));
  EXPECT_FALSE(SoftBodyRunning);
  EXPECT_EQ(files_.asked.back(), "The soft body \"" + loose->name +
                                     "\" has no fixed particles: it cannot be simulated.");

  // "Create Soft Body" adds an empty body, which runs without doing anything.
  ASSERT_TRUE(Trigger("ActionSoftBdCreate"));
  EXPECT_EQ(patient_->ChildCount(), 2);
  auto* empty = dynamic_cast<TSoftBody*>(patient_->SelectedChild);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->vertices.empty());
}

}  // namespace
