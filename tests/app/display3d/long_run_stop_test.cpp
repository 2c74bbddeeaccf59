// Stop pressed on the cancel window of each kind of long work, through the real window: a
// volume filter, the ambient-occlusion bake, an isosurface and a file load each end within
// a second of the click and leave the user's data as it was (the bake as its stop defines:
// the directions done).
#include <QAbstractButton>
#include <QComboBox>
#include <cmath>
#include <fstream>
#include <string>

#include "app/commands/fake_file_questions.h"
#include "app/shell/cancel_long_process_form.h"
#include "app/shell/console_rows.h"
#include "framework/widgets/base_form.h"
#include "framework/widgets/modal_driver.h"
#include "support/stop_clicker.h"
#include "view3d_window_fixture.h"

namespace {

class LongRunStop : public View3DWindow {
protected:
  void SetUp() override
  {
    View3DWindow::SetUp();
    CancelLongProcessForm = CreateForm<TCancelLongProcessForm>(&Form());
    // Shown at once, so that every run can be stopped however fast the machine.
    CancelLongProcessForm->ShowAfterMs = 0;
    Form().SetFileQuestions(&files_);
  }
  void TearDown() override
  {
    delete CancelLongProcessForm;
    CancelLongProcessForm = nullptr;
    View3DWindow::TearDown();
  }
  // Triggers the action as its menu item does while the user stands ready to press Stop;
  // the milliseconds from the click to the command's end, -1 when no window showed.
  qint64 TriggerAndStop(ActionId action)
  {
    StopClicker user;
    Form().UpdateActionsAndMenus();
    QAction* a = Form().Action(action);
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(user.stayedOpen);
    EXPECT_FALSE(CancelLongProcessForm->isVisible());
    return user.SinceClick();
  }
  bool ConsoleHas(const std::string& text)
  {
    for (const std::string& line : ConsoleLines(Form()))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  TQXPatient& Patient() { return *Form().OpenPatients().CurrentPatient; }

  TFakeFileQuestions files_;
};

// A volume of gentle waves: every filter and isosurface has work everywhere.
std::unique_ptr<TRawVolume> WavesVolume(uint16_t n)
{
  return MakeVolume(n, n, n, [](int x, int y, int z) {
    return int(1000 + 400 * (std::sin(x * 0.4) * std::cos(y * 0.4) + std::sin(z * 0.4)));
  });
}

TEST_F(LongRunStop, AVolumeFilterStopsWithinASecondAndLeavesTheVoxels)
{
  TRawVolume& volume = PlaceSelected(Form().OpenPatients(), WavesVolume(96));
  volume.Dirty = false;
  const T3D16bitArray before = volume.theVoxels16;
  // The largest box: a median of 1331 values for each of 884,736 voxels.
  Form().findChild<QComboBox*>(QStringLiteral("AuxVolFilterRadius"))->setCurrentIndex(4);
  WhenModalShown([](QWidget* question) {
    question->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click();
  });
  const qint64 stoppedAfter = TriggerAndStop(ActionId::ActionVolMedianFilter);
  ASSERT_GE(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 1000);
  EXPECT_TRUE(volume.theVoxels16 == before);
  EXPECT_FALSE(volume.Dirty);
  EXPECT_FALSE(ConsoleHas("Median Filter applied"));
}

TEST_F(LongRunStop, AnIsosurfaceStopsWithinASecondAndAddsNoMesh)
{
  PlaceSelected(Form().OpenPatients(), WavesVolume(160)).volThresholds = {1000, 1400};
  const qint64 stoppedAfter = TriggerAndStop(ActionId::ActionMeshCreateFromCur);
  ASSERT_GE(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 1000);
  EXPECT_EQ(Patient().ChildCount(), 1);
  EXPECT_TRUE(files_.asked.empty());
}

TEST_F(LongRunStop, AFileLoadStopsWithinASecondAndAddsNothing)
{
  AddRedImage(10);
  // An ASCII PLY of a 700 x 700 grid: 490,000 vertices and 976,802 triangles to parse.
  const int n = 700;
  const std::string file = folder_.File("grid.ply");
  {
    std::ofstream out(file);
    out << "ply\nformat ascii 1.0\nelement vertex " << n * n
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
        << 2 * (n - 1) * (n - 1) << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) out << x << ' ' << y << ' ' << ((x * y) % 7) << '\n';
    for (int y = 0; y + 1 < n; ++y)
      for (int x = 0; x + 1 < n; ++x) {
        const int a = y * n + x;
        out << "3 " << a << ' ' << a + 1 << ' ' << a + n + 1 << "\n3 " << a << ' ' << a + n + 1
            << ' ' << a + n << '\n';
      }
  }
  files_.openFiles = {file};
  const qint64 stoppedAfter = TriggerAndStop(ActionId::ActionMeshOpen);
  ASSERT_GE(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 1000);
  EXPECT_EQ(Patient().ChildCount(), 1);
  EXPECT_FALSE(ConsoleHas("Could not"));
  EXPECT_FALSE(ConsoleHas("Loaded Mesh"));
}

// The bake stops between directions (and between batches of vertices within one); the
// directions done give the values, as a stopped bake should.
TEST_F(LongRunStop, TheAmbientOcclusionBakeStopsWithinASecond)
{
  TVd3Array soup;
  const int n = 120;
  for (int y = 0; y + 1 < n; ++y)
    for (int x = 0; x + 1 < n; ++x) {
      const auto at = [](int i, int j) {
        return vectord3{5.0 * i, 5.0 * j, 20 * std::sin(i * 0.3)};
      };
      for (const vectord3& p :
           {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)})
        soup.push_back(p);
    }
  auto made = std::make_unique<TMeshSurface>();
  ASSERT_TRUE(made->CreateFromTriSoup(soup));
  made->CalculateBoundingCoords();
  TMeshSurface& mesh = PlaceSelected(Form().OpenPatients(), std::move(made));
  const size_t vertices = mesh.vertices.size();
  Show3DPage();
  const int32_t views = AmbientOcclusionViews;
  AmbientOcclusionViews = 2000;
  const qint64 stoppedAfter = TriggerAndStop(ActionId::ActionMeshAmbientRecalc);
  AmbientOcclusionViews = views;
  ASSERT_GE(stoppedAfter, 0);
  EXPECT_LT(stoppedAfter, 1000);
  EXPECT_EQ(mesh.vertices.size(), vertices);
}

}  // namespace
