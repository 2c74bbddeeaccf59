// The wrappers of patients, records and template elements over real records, with the
// open patients held by a small program that only lists them and closes what it is told.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/patient/patient.h"
#include "document/patient/record_types.h"
#include "document/traced/dig_point.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "mesh/pointcloud/point_cloud.h"
#include "volume/slices/vol_slice.h"
#include "listed_patients.h"
#include "script_runner.h"

namespace {

// Gives a test one open patient named Doe with two children: the dataset at index 0 and a point
// cloud named "cloud" at index 1. Scripts and C++ checks address both by these positions, so a
// child added before them, or a change of order, breaks the tests.
class Wrappers : public testing::Test {
protected:
  void SetUp() override
  {
    InstallScriptProgram(&program_);
    // The loaded types are shared by the whole process. They are emptied here and again in
    // TearDown, so that a test does not start with a type left behind by another.
    LoadedTypes().clear();
    type_ = GetOrLoadType("Ceph Exchange",
                          std::string(MORVANE_TEST_DATA) + "/app/exchange/exchange_template.qxrx", true);
    ASSERT_NE(type_, nullptr);
    auto patient = std::make_unique<TQXPatient>();
    patient->SetName("Doe");
    auto& x = static_cast<TXRay&>(*patient->AddChild(&NewRecord<TXRay>));
    x.xRType = type_;
    x.InitializeType();
    x.Initialize();
    // S (0, 0), N (3, 4), Ar (10, 5) mm (a 2D template), stored in tenths.
    x.Points.at(0)->SetXYZ(0, 0, 0);
    // N lies sqrt(3 * 3 + 4 * 4) = 5 mm from S, which is the value the scripts expect of the
    // variable S-N.
    x.Points.at(1)->SetXYZ(30, 40, 0);
    x.Points.at(2)->SetXYZ(100, 50, 0);
    patient->AddChild(&NewRecord<TPointCloud>)->name = "cloud";
    // The program owns the patient from here on, and the tests reach it through program_.open[0].
    program_.open.push_back(std::move(patient));
  }
  void TearDown() override
  {
    // The installed program is a member of this fixture, so it has to be uninstalled before the
    // test object goes away; otherwise the pointer would dangle in later tests.
    InstallScriptProgram(nullptr);
    program_.open.clear();
    LoadedTypes().clear();
  }

  ListedPatients program_;
  TXRayType* type_ = nullptr;
};

TEST_F(Wrappers, DatasetElementsReadAndWriteMillimetres)
{
  // Indices count from 0, so digpoints(1) is N. The variable follows the current points: after p.x
  // := 6 and p.y := 8 it reads sqrt(36 + 64) = 10 instead of 5.
  const ScriptRun run = RunScript(
      "BEGIN d := patients[0].objects[0];"
      "writeln(d.class, ' ', d.digpoints.count, ' ', d.digpoints(1).name);"
      "writeln(d.digpoints('Ar').coords, ' ', d.digpoints('Ar').x);"
      "writeln(d.variables('S-N').value, ' ', d.variables.count);"
      "p := d.digpoints('N'); p.setxyz(1, 2); writeln(p.coords);"
      "p.x := 6; p.y := 8; writeln(p.x, ' ', d.variables('S-N').value);"
      "writeln(patients[0].objects['cloud'].class, ' ', patients[0].objects.count) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // The two lines "5 2" mean different things: first the distance S-N and the number of variables,
  // at the end the class of the cloud and the number of children.
  EXPECT_EQ(run.output,
            "1 3 N\n"
            "(10, 5, 0) 10\n"
            "5 2\n"
            "(1, 2, 0)\n"
            "6 10\n"
            "5 2\n");
  // The write landed in this dataset's own points.
  const auto& x = static_cast<TXRay&>(*program_.open[0]->Children[0]);
  EXPECT_DOUBLE_EQ(x.Points.at(1)->GetX(), 60);
  EXPECT_DOUBLE_EQ(x.Points.at(1)->GetY(), 80);
}

TEST_F(Wrappers, UnusableArgumentsAndMissingElementsFailTheCall)
{
  // These scripts share one patient with no new set-up in between, which works only while a failed
  // call leaves it as it was.
  for (const char* text : {
           "BEGIN x := patients[0].objects[0].digpoints('n') END.",  // names match exactly
           "BEGIN x := patients[0].objects[0].digpoints(-1) END.",
           "BEGIN x := patients[0].objects[0].digpoints(TRUE) END.",
           "BEGIN x := patients['Doe'] END.",
           "BEGIN x := patients[1] END.",
           "BEGIN x := patients[0].objects[0].digpoints(0).setxyz(1) END.",
           "BEGIN x := patients[0].objects[0].digpoints(0).setxyz(1, 'a') END.",
           "BEGIN x := patients[0].objects[0].close(1) END.",
           "BEGIN x := patients[0].objects[0].savedefault(3) END.",
       }) {
    const ScriptRun run = RunScript(text);
    // The texts are well formed, so the failure has to come from the run; a syntax error would
    // make the next check pass for the wrong reason.
    ASSERT_EQ(run.parse.returnType, rtOK) << text;
    EXPECT_EQ(run.run.returnType, rtFatal) << text;
  }
  // The call setxyz(1, 'a') has a usable first argument. If x were stored before the second
  // argument is looked at, this would read 10 (1 mm in tenths) instead of 0.
  const auto& x = static_cast<TXRay&>(*program_.open[0]->Children[0]);
  EXPECT_DOUBLE_EQ(x.Points.at(0)->GetX(), 0) << "a failed call changes nothing";
}

TEST_F(Wrappers, WrappersOfClosedRecordsAndPatientsStopTheRun)
{
  struct Case {
    const char* text;
    const char* error;
  };
  // Each script keeps a wrapper in a variable, closes a record or patient and then goes on using
  // the wrapper. In the second case the dataset that holds the point is closed, not the point
  // itself.
  for (const Case& c : {
           Case{"BEGIN o := patients[0].objects['cloud']; o.close(false); writeln(o.name) END.",
                "Object no longer exists: TQXmPointCloud"},
           Case{"BEGIN p := patients[0].objects[0].digpoints(0); patients[0].objects[0].close(false); "
                "writeln(p.x) END.",
                "Object no longer exists"},
           Case{"BEGIN l := patients[0].objects; patients[0].objects[1].close(false); writeln(l.count); "
                "writeln(l[1].name) END.",
                "Object no longer exists"},
           Case{"BEGIN p := patients[0]; p.close(false); writeln(p.name) END.",
                "Object no longer exists: TQXmPatient"},
       }) {
    // The scripts close parts of the patient, so each case needs a new one. googletest has already
    // called SetUp and calls TearDown after the body, so tearing down first keeps the calls in
    // pairs.
    TearDown();
    SetUp();
    const ScriptRun run = RunScript(c.text);
    EXPECT_EQ(run.run.returnType, rtFatal) << c.text;
    EXPECT_NE(run.run.subtitle.find(c.error), std::string::npos) << c.text << "\n" << run.run.subtitle;
  }
}

TEST_F(Wrappers, NamesFindTheLastScriptedRecordAndTheSelectedSliceIsAPlainRecord)
{
  TQXPatient& patient = *program_.open[0];
  patient.AddChild(&NewRecord<TPointCloud>)->name = "cloud";
  patient.AddChild(&NewRecord<TXRayType>)->name = "cloud";  // a template: no scripted kind
  // The children are now the dataset (0), two clouds (1 and 2), the template (3) and this slice
  // (4).
  TRadChild* slice = patient.AddChild(&NewRecord<TVolSlice>);
  slice->name = "cut";
  patient.SelectedChild = slice;
  EXPECT_EQ(Value("patients[0].objects['cloud'].iconindex"), "2") << "the second cloud, not the template";
  // Found by name, the slice offers its origin; reached through activeobject below, the same
  // record does not.
  EXPECT_EQ(Value("patients[0].objects['cut'].origin"), "(0, 0, 0)");
  EXPECT_EQ(Value("patients[0].activeobject.class"), "6");
  EXPECT_EQ(Value("patients[0].activeobject.name"), "cut");
  // A dataset is the reference when it is the reference dataset; other records by the
  // reference object.
  program_.referenceDataset = static_cast<TRadiograph*>(patient.Children[0].get());
  program_.referenceObject = slice;
  EXPECT_EQ(Value("patients[0].objects[0].reference"), "TRUE");
  EXPECT_EQ(Value("patients[0].objects['cut'].reference"), "TRUE");
  EXPECT_EQ(Value("patients[0].objects[1].reference"), "FALSE");
  // The dataset now sits in the pointer meant for other records, and its own pointer is empty, so
  // a lookup that consulted both for a dataset would wrongly give TRUE.
  program_.referenceObject = patient.Children[0].get();
  program_.referenceDataset = nullptr;
  EXPECT_EQ(Value("patients[0].objects[0].reference"), "FALSE") << "a dataset is never the reference object";
  for (const char* text : {
           "BEGIN x := patients[0].objects['Cloud'] END.",  // names match with their case
           "BEGIN x := patients[0].activeobject.origin END.",  // the selected slice has the common members only
       }) {
    const ScriptRun run = RunScript(text);
    EXPECT_EQ(run.run.returnType, rtFatal) << text;
  }
}

// A colour is red + 256 green + 65536 blue; the components are combined without clamping,
// so a blue of 300 keeps its low byte, 44. A negative colour is applied but the write fails.
TEST_F(Wrappers, ColoursAreOneNumberOfThreeBytes)
{
  // 300 is 256 + 44, so the blue byte is 44 and the colour is 10 + 256 * 20 + 65536 * 44 =
  // 2888714.
  const ScriptRun run = RunScript(
      "BEGIN c := patients[0].objects['cloud'];"
      "c.colorrgb := vector3(10, 20, 300); writeln(c.color, ' ', c.colorrgb);"
      "c.color := 65536 * 7 + 256 * 8 + 9; writeln(c.colorrgb) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "2888714 (10, 20, 44)\n(9, 8, 7)\n");

  const ScriptRun negative = RunScript("BEGIN patients[0].objects['cloud'].color := -1 END.");
  ASSERT_EQ(negative.parse.returnType, rtOK);
  EXPECT_EQ(negative.run.returnType, rtFatal);
  // A component is a byte, so the sum reaches 765 only when all three are 255, the low bytes of
  // -1. The script before left (9, 8, 7), so this also shows that the colour was applied.
  const tagRGBTRIPLE c = program_.open[0]->Children[1]->color();
  EXPECT_EQ(c.rgbtRed + c.rgbtGreen + c.rgbtBlue, 3 * 255);
}

// Uses no fixture, so no program is installed; this relies on the TearDown above having removed
// the one of an earlier test.
TEST(WrappersWithoutProgram, TheGlobalObjectsStopTheRunWithAReason)
{
  const ScriptRun run = RunScript("BEGIN writeln(patients.count) END.");
  EXPECT_EQ(run.run.returnType, rtFatal);
  EXPECT_NE(run.run.subtitle.find("not available"), std::string::npos) << run.run.subtitle;
}

}  // namespace
