// Sliding semilandmarks and relocating a landmark from the Code Editor in the real main
// window, against an independent solve (tests/tools/script_sliding_reference.py) and a
// hand-worked relocation onto a plane.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/commands/movement_form.h"
#include "app/settings/settings_values.h"
#include "app/shell/console_rows.h"
#include "app/shell/main_window_fixture.h"
#include "app/script/script_run.h"
#include "app/state/action_catalogue.h"
#include "app/state/open_patients.h"
#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/traced/dig_snake.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/files/file_io.h"
#include "ui/script/script_form.h"
#include "ui/script/syntax_combo.h"
#include "ui/script/syntax_edit.h"

namespace {

const std::string kData = std::string(MORVANE_TEST_DATA) + "/script/";

// "key value" lines of the reference figures.
std::map<std::string, double> ReferenceFigures()
{
  std::map<std::string, double> figures;
  std::ifstream in(kData + "sliding_steps.txt");
  std::string key;
  double value = 0;
  while (in >> key >> value) figures[key] = value;
  return figures;
}

// The two numbers after "from:" and "to" of a console line reporting a sliding step.
std::pair<double, double> ReportedChange(const std::string& line)
{
  double before = -1, after = -1;
  const size_t at = line.find("from: ");
  if (at != std::string::npos) std::sscanf(line.c_str() + at, "from: %lf to %lf", &before, &after);
  return {before, after};
}

class ScriptSlidingTest : public ScriptOverRecordsTest {
protected:
  bool InstallTemplate() override
  {
    const std::string file = TemplatesFolderPath() + "sliding.qxrx";
    std::filesystem::create_directories(TemplatesFolderPath());
    std::ofstream(file, std::ios::binary) << ReadWholeFile(kData + "sliding_template.qxrx");
    LoadedTypes().clear();
    return GetOrLoadType("Sliding floor", file, true) != nullptr;
  }

  TXRay& Dataset(size_t k)
  {
    TQXPatient* patient = Form().OpenPatients().Slot(0);
    EXPECT_NE(patient, nullptr);
    return dynamic_cast<TXRay&>(*patient->Children.at(k));
  }

  // A patient with the reference dataset (record 0) and the slid one (record 1); the
  // slid one's curve Floor runs along y = 0. Stored units are tenths of a millimetre.
  void MakeDatasets(const std::vector<vectord3>& reference)
  {
    ASSERT_EQ(Run("begin p := app.createpatient('1', 'Case', '2000-01-02', true);"
                  " r := p.createdataset('Sliding floor'); d := p.createdataset('Sliding floor') end.")
                  .error,
              "");
    const std::vector<vectord3> slid{{0, 100, 0}, {100, 110, 0}, {60, 200, 0}, {40, 0, 0}, {60, 0, 0}};
    for (size_t k = 0; k < 5; ++k) {
      Dataset(0).Points.at(k)->SetXYZ(reference[k][0], reference[k][1], reference[k][2]);
      Dataset(1).Points.at(k)->SetXYZ(slid[k][0], slid[k][1], slid[k][2]);
    }
    TDigSnake& floor = *Dataset(1).Snakes.at(0);
    floor.SetNumberOfPoints(0);
    for (double x : {0.0, 50.0, 100.0}) floor.AddPoint(x, 0, 0, -1);
  }

  const std::vector<vectord3> reference_{{0, 100, 0}, {100, 100, 0}, {50, 200, 0}, {20, 0, 0}, {80, 0, 0}};
};

constexpr const char* kSlide = "begin p := patients[0]; d := p.objects[1];\n"
                               "writeln(d.slidesemilandmarks(d.slidinggroups('Slide floor'), p.objects[0], nil, %d, 1))\n"
                               "end.";

std::string SlideScript(int minimize)
{
  char text[256];
  std::snprintf(text, sizeof text, kSlide, minimize);
  return text;
}

TEST_F(ScriptSlidingTest, ASlideStepLowersTheBendingEnergyOrTheProcrustesDistanceAsSolvedIndependently)
{
  const std::map<std::string, double> expected = ReferenceFigures();
  ASSERT_EQ(expected.size(), 8u);
  struct TCase {
    int minimize;
    const char* prefix;  // of the figures
    const char* report;
  } cases[] = {{0, "bending", "Slide floor: Points relaxed. Bending Energy changed from: "},
               {1, "procrustes", "Points relaxed. Procrustes distance changed from: "}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.prefix);
    MakeDatasets(reference_);
    TXRay& slid = Dataset(1);
    const size_t undoSteps = slid.TotalUndo.size();
    const TRun run = Run(SlideScript(c.minimize));
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, "TRUE\n");
    const std::vector<std::string> console = ConsoleLines(Form());
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back().rfind(c.report, 0), 0u) << console.back();
    const auto [before, after] = ReportedChange(console.back());
    const std::string key = c.prefix;
    EXPECT_NEAR(before, expected.at(key + "_" + (c.minimize ? "d0" : "e0")), 1e-5 * before);
    EXPECT_NEAR(after, expected.at(key + "_" + (c.minimize ? "d1" : "e1")), 1e-5 * after);
    EXPECT_LT(after, before);
    // D and E slid along the floor only; the fixed points stayed.
    EXPECT_NEAR(slid.Points.at(3)->GetX(), expected.at(key + "_dx"), 1e-6);
    EXPECT_NEAR(slid.Points.at(4)->GetX(), expected.at(key + "_ex"), 1e-6);
    EXPECT_DOUBLE_EQ(slid.Points.at(3)->GetY(), 0);
    EXPECT_DOUBLE_EQ(slid.Points.at(1)->GetY(), 110);
    EXPECT_EQ(slid.TotalUndo.size(), undoSteps + 1);
    while (TQXPatient* open = Form().OpenPatients().Slot(0)) Form().OpenPatients().RemovePatient(open);
  }
}

// Without a reference given or set, the dataset slides towards its template's own shape,
// which holds A to E where the reference above has them: the same step results.
TEST_F(ScriptSlidingTest, WithoutAReferenceTheDatasetSlidesTowardsItsTemplatesShape)
{
  const std::map<std::string, double> expected = ReferenceFigures();
  MakeDatasets(reference_);
  ASSERT_EQ(Form().OpenPatients().theReference(), nullptr);
  const TRun run =
      Run("begin p := patients[0]; d := p.objects[1];\n"
          "writeln(d.slidesemilandmarks(d.slidinggroups('Slide floor'), nil, nil, 0, 1))\n"
          "end.");
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> console = ConsoleLines(Form());
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(console.back().rfind("Slide floor: Points relaxed. Bending Energy changed from: ", 0),
            0u)
      << console.back();
  const auto [before, after] = ReportedChange(console.back());
  EXPECT_NEAR(before, expected.at("bending_e0"), 1e-5 * before);
  EXPECT_NEAR(after, expected.at("bending_e1"), 1e-5 * after);
  EXPECT_NEAR(Dataset(1).Points.at(3)->GetX(), expected.at("bending_dx"), 1e-6);
  EXPECT_NEAR(Dataset(1).Points.at(4)->GetX(), expected.at("bending_ex"), 1e-6);
}

// The step is kept like every recorded movement: the dataset is marked changed and the
// movements window, while shown, lists the new step at once.
TEST_F(ScriptSlidingTest, ASlideStepIsListedInTheShownMovementsWindowAndMarksTheDatasetChanged)
{
  MakeDatasets(reference_);
  TXRay& slid = Dataset(1);
  Form().OpenPatients().SetSelected(Form().OpenPatients().Slot(0), &slid);
  Form().Action(ActionId::ActionShowMovementWin)->trigger();
  TMovementForm& window = Form().MovementWindow();
  ASSERT_TRUE(window.isVisible());
  const int listed = window.ListBox->count();
  ASSERT_EQ(size_t(listed), slid.TotalUndo.size());
  slid.Dirty = false;
  EXPECT_EQ(Run(SlideScript(0)).output, "TRUE\n");
  EXPECT_TRUE(slid.Dirty);
  EXPECT_EQ(window.ListBox->count(), listed + 1);
  window.close();
}

TEST_F(ScriptSlidingTest, CoincidentOrSizelessReferencesAndWrongArgumentsMoveNothing)
{
  // B of the reference on A: the spline of the reference cannot be built.
  std::vector<vectord3> coincident = reference_;
  coincident[1] = coincident[0];
  MakeDatasets(coincident);
  TXRay& slid = Dataset(1);
  const size_t undoSteps = slid.TotalUndo.size();
  const TRun run = Run(SlideScript(0));
  EXPECT_EQ(run.output, "TRUE\n");
  const std::vector<std::string> console = ConsoleLines(Form());
  ASSERT_FALSE(console.empty());
  EXPECT_EQ(console.back(), "Error in sliding, some points of the reference dataset are coincident. No movement applied.");
  EXPECT_DOUBLE_EQ(slid.Points.at(3)->GetX(), 40);
  EXPECT_EQ(slid.TotalUndo.size(), undoSteps + 1) << "an empty undo step all the same";

  // A reference of one point repeated has no size to fit: the Procrustes step reports
  // the error rather than distances it never computed.
  for (size_t k = 2; k < 5; ++k) Dataset(0).Points.at(k)->SetXYZ(0, 100, 0);
  EXPECT_EQ(Run(SlideScript(1)).output, "TRUE\n");
  ASSERT_FALSE(ConsoleLines(Form()).empty());
  EXPECT_EQ(ConsoleLines(Form()).back(), "Error in sliding. No movement applied.");
  EXPECT_DOUBLE_EQ(slid.Points.at(3)->GetX(), 40);

  for (const char* wrong : {"d.slidesemilandmarks(d.digpoints(0), r, nil, 0, 1)",
                            "d.slidesemilandmarks(d.slidinggroups(0), r, nil, 0)",
                            "d.slidesemilandmarks(d.slidinggroups(0), r, nil, 'a', 1)",
                            "d.slidesemilandmarks(d.slidinggroups(0), r, nil, 0, nil)"}) {
    const TRun failed = Run(std::string("begin p := patients[0]; r := p.objects[0]; d := p.objects[1]; x := ") +
                            wrong + " end.");
    EXPECT_NE(failed.error.find("slidesemilandmarks"), std::string::npos) << wrong << ": " << failed.error;
  }
  EXPECT_DOUBLE_EQ(slid.Points.at(3)->GetX(), 40);
  EXPECT_EQ(slid.TotalUndo.size(), undoSteps + 2);
}

TEST_F(ScriptSlidingTest, RelocateStepsHalfAnEdgeAlongTheDirectionOntoTheReferenceMesh)
{
  // The square plane.off (+-50 mm, two triangles) at z = 0 is the reference object. Its
  // mean edge length is (4 x 100 + 2 x 100 sqrt 2) / 6 = 113.807 mm, so a step is 56.904 mm.
  // Top (3, 4, 10) moves along From -> To = (3, 0, -4) / 5 to (37.142, 4, -35.523), whose
  // closest point on the plane is (37.142, 4, 0).
  const TRun run = Run("begin p := app.createpatient('1', 'Case', '2000-01-02', true);\n"
                       "m := p.loadmesh('" + kData + "plane.off'); m.setreference(true);\n"
                       "d := p.createdataset('Sliding floor');\n"
                       "d.digpoints('From').setxyz(0, 0, 4); d.digpoints('To').setxyz(3, 0, 0);\n"
                       "t := d.digpoints('Top'); t.setxyz(3, 4, 10);\n"
                       "writeln(t.relocate);\n"
                       "writeln(round(t.x * 1000), ' ', round(t.y * 1000), ' ', round(t.z * 1000))\nend.");
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.output, "TQXmNil\n37142 4000 0\n");
}

}  // namespace
