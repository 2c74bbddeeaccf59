#include "stats/batch/dataset_batch.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "document/elements/value_text.h"
#include "document/patient/patient.h"
#include "document/traced/dig_point.h"
#include "document/tracing/dataset_csv.h"
#include "document/tracing/template_files.h"
#include "document/tracing/xray.h"
#include "document/tracing/xray_type.h"
#include "framework/program/long_process.h"
#include "framework/program/program_folders.h"
#include "framework/text/date_time.h"
#include "framework/xml/qx_sax.h"
#include "stats/procrustes/generalized_procrustes.h"
#include "stats/report/procrustes_pca_run.h"
#include "stats/stats_reference.h"
#include "support/exchange_template.h"
#include "support/temp_folder.h"

namespace {

// Patients files of the template "Ceph Exchange" (points S, N, Ar; the 2D shape
// "Triangle" of all three).
class DatasetBatchTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    savedTemplatePath = TemplatePath;
    TemplatePath = templates.Str();
    RegisterDatasetRecordKind();
    type = InstallExchangeTemplate();
    ASSERT_NE(type, nullptr);
  }
  void TearDown() override
  {
    patients.clear();
    LoadedTypes().clear();
    TemplatePath = savedTemplatePath;
  }

  TQXPatient& AddPatient(const std::string& name, bool female)
  {
    patients.push_back(std::make_unique<TQXPatient>());
    TQXPatient& p = *patients.back();
    p.SetID("ID-" + name);
    p.SetName(name);
    p.Sex = female;
    p.DateOfBirth = EncodeDate(2000, 1, 2);
    return p;
  }
  // A dataset with the triangle's points in millimetres (NaN: not digitized).
  TXRay& AddDataset(TQXPatient& p, const std::vector<double>& mm)
  {
    auto& x = static_cast<TXRay&>(*p.AddChild(&NewRecord<TXRay>));
    x.xRType = type;
    x.InitializeType();
    x.Initialize();
    for (size_t i = 0; i < 3; ++i)
      if (!std::isnan(mm[2 * i])) x.Points.at(i)->SetXYZ(mm[2 * i] * 10, mm[2 * i + 1] * 10, 0);
    return x;
  }
  std::string Save()
  {
    const TTextEncoding& utf8 = *TqxSAX::GetEncoding(encUTF8);
    std::string block;
    for (auto& p : patients) p->WriteXMLStream(block, utf8);
    const std::string file = work.File("batch.xml");
    EXPECT_EQ(TQXPatient::SaveBlockToXMLFileCreate(file, block, utf8), 0);
    return file;
  }
  // One patient a configuration ("Case 1", ...; every other one female), saved; entries
  // receives their numbers.
  std::string SaveCases(const T2DRealArray& configs, std::vector<int32_t>& entries)
  {
    for (size_t i = 0; i < configs.size(); ++i) {
      AddDataset(AddPatient("Case " + std::to_string(i + 1), i % 2 == 0), configs[i]);
      entries.push_back(static_cast<int32_t>(i + 1));
    }
    return Save();
  }
  TBatchInput Input(const std::string& file, std::vector<int32_t> entries)
  {
    TBatchInput in;
    in.fileName = file;
    in.entries = std::move(entries);
    in.templateName = "Ceph Exchange";
    in.shapeName = "Triangle";
    return in;
  }

  TempFolder templates, work;
  std::string savedTemplatePath;
  TXRayType* type = nullptr;
  std::vector<std::unique_ptr<TQXPatient>> patients;
};

// Datasets with a missing shape point are refused (each named once to the caller) and
// left out: the superimposition of the rest equals the numpy GPA and scipy
// disparities of the complete triangles.
TEST_F(DatasetBatchTest, MissingPointsAreLeftOutOfTheSuperimposition)
{
  auto ref = LoadReference("triangles");
  std::vector<int32_t> entries;
  const std::string file = SaveCases(ref["configs"], entries);
  std::vector<std::string> refused;
  TBatchFeedback feedback;
  feedback.unusable = [&](const std::string& name) {
    refused.push_back(name);
    return true;
  };
  TDatasetTable t;
  const TStatus read = ReadDatasetBatch(Input(file, entries), t, feedback);
  ASSERT_TRUE(read.Ok()) << read.Message();
  EXPECT_EQ(refused, (std::vector<std::string>{"Case 3", "Case 6"}));
  ASSERT_EQ(t.Count(), 6);
  EXPECT_EQ(t.sexes[1], 1);
  EXPECT_EQ(t.sexes[2], 0);
  GeneralizedProcrustes(t, TProcrustesKind::Partial, TTangentProjection::None);
  for (int32_t j = 0; j < 6; ++j) EXPECT_NEAR(t.Coord(0, j), ref["consensus"][0][j], 1e-10);
  for (size_t r = 1; r <= 6; ++r) {
    double d2 = 0;
    for (int32_t j = 0; j < 6; ++j) d2 += std::pow(t.Coord(r, j) - t.Coord(0, j), 2);
    const double cosRho = 1 - d2 / 2;  // scipy scales its fit: 1 - cos^2(rho)
    EXPECT_NEAR(1 - cosRho * cosRho, ref["disparity"][0][r - 1], 1e-10);
  }
}

// Two datasets of one patient give two rows; only the chosen patients are read; the
// answer No stops the read and keeps the rows before; Flip Y negates every Y.
TEST_F(DatasetBatchTest, RowsFollowTheChosenPatientsAndOptions)
{
  TQXPatient& a = AddPatient("Anna", true);
  AddDataset(a, {0, 0, 2, 0, 0, 3});
  AddDataset(a, {1, 1, 3, 1, 1, 4}).Comments = "second";
  AddDataset(AddPatient("Bert", false), {0, 0, 5, 0, 0, 5});
  TQXPatient& c = AddPatient("Carl", false);
  AddDataset(c, {0, 0, NAN, NAN, 0, 5});
  AddDataset(c, {0, 0, 1, 0, 0, 1});
  AddDataset(AddPatient("Dora", true), {0, 0, 1, 0, 0, 2});
  const std::string file = Save();

  TBatchInput in = Input(file, {1, 3});
  in.flipY = true;
  in.label.name = in.label.sexLetter = in.label.comments = true;
  TDatasetTable t;
  // The bar runs over the chosen entries + 1, a step per chosen patient.
  std::vector<std::pair<int32_t, int32_t>> bar;
  TBatchFeedback progress;
  progress.progress = [&bar](int32_t position, int32_t max) { bar.emplace_back(position, max); };
  ASSERT_TRUE(ReadDatasetBatch(in, t, progress).Ok());
  EXPECT_EQ(bar, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 3}, {2, 3}}));
  ASSERT_EQ(t.Count(), 3);  // Anna twice and Carl's complete dataset; Bert not chosen
  EXPECT_EQ(t.labels[1], "Anna F ");  // an empty comment still adds its blank
  EXPECT_EQ(t.labels[2], "Anna F second");
  EXPECT_EQ(t.labels[3], "Carl M ");
  EXPECT_DOUBLE_EQ(t.Coord(1, 5), -3);
  EXPECT_DOUBLE_EQ(t.Coord(2, 1), -1);

  TBatchFeedback stop;
  int asked = 0;
  stop.unusable = [&](const std::string&) { return ++asked, false; };
  ASSERT_TRUE(ReadDatasetBatch(Input(file, {1, 2, 3, 4}), t, stop).Ok());
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(t.Count(), 3);  // Anna's two and Bert's; nothing after Carl's refusal
}

// A label is made of the checked options in their order, dates and the magnification in
// the user's format; a dataset without a patient has only its name, comments,
// magnification and date.
TEST_F(DatasetBatchTest, LabelsUseTheUsersFormat)
{
  const TFormatSettings saved = ValueFormatSettings;
  ValueFormatSettings.DecimalSeparator = ',';
  ValueFormatSettings.DateSeparator = '/';
  ValueFormatSettings.ShortDateFormat = "dd/mm/yyyy";
  TQXPatient& anna = AddPatient("Anna", true);
  TXRay& x = AddDataset(anna, {0, 0, 2, 0, 0, 3});
  x.name = "scan";
  x.Comments = "note";
  x.Magn = 1.25;
  x.DateTaken = EncodeDate(2020, 4, 3);
  TLabelOptions all;
  all.id = all.name = all.birthDate = all.sexLetter = all.sexNumber = all.comments =
      all.magnification = all.dateTaken = true;
  EXPECT_EQ(DatasetLabel(x, &anna, all), "ID-Anna Anna 02/01/2000 F 1 note 1,25 03/04/2020");
  EXPECT_EQ(DatasetLabel(x, nullptr, all), "scan note 1,25 03/04/2020");
  EXPECT_EQ(DatasetLabel(x, &anna, {}), "");
  ValueFormatSettings = saved;
}

// A patients file is known by its extension in any case; datasets of another template in
// a chosen patient give no row and are not refused.
TEST_F(DatasetBatchTest, AnUpperCaseXMLIsAPatientsFileAndOtherTemplatesAreSkipped)
{
  const std::string otherFile = TemplatesFolderPath() + "every_kind.qxrx";
  std::ofstream(otherFile, std::ios::binary) << ReadWholeFile(
      std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx");
  TXRayType* other = GetOrLoadType("Every kind & <co>", otherFile, true);
  ASSERT_NE(other, nullptr);
  TQXPatient& anna = AddPatient("Anna", true);
  auto& foreign = static_cast<TXRay&>(*anna.AddChild(&NewRecord<TXRay>));
  foreign.xRType = other;
  foreign.InitializeType();
  foreign.Initialize();
  AddDataset(anna, {0, 0, 2, 0, 0, 3});
  const std::string saved = Save();
  const std::string upper = work.File("batch.XML");
  std::filesystem::rename(saved, upper);

  int refused = 0;
  TBatchFeedback feedback;
  feedback.unusable = [&refused](const std::string&) { return ++refused, true; };
  TDatasetTable t;
  const TStatus read = ReadDatasetBatch(Input(upper, {1}), t, feedback);
  ASSERT_TRUE(read.Ok()) << read.Message();
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(refused, 0);
  EXPECT_DOUBLE_EQ(t.Coord(1, 5), 3);
}

// An old datasets file: each dataset of the chosen template gives a row labelled with
// its own name and its own sex, and only those are announced; a dataset of another
// template is passed over without a refusal.
TEST_F(DatasetBatchTest, OldDatasetsFileGivesTheTemplatesDatasets)
{
  const std::string otherFile = TemplatesFolderPath() + "every_kind.qxrx";
  std::ofstream(otherFile, std::ios::binary) << ReadWholeFile(
      std::string(MORVANE_TEST_DATA) + "/document/tracing/every_kind_template.qxrx");
  TXRayType* other = GetOrLoadType("Every kind & <co>", otherFile, true);
  ASSERT_NE(other, nullptr);
  const std::string file = work.File("old.csv");
  AddDataset(AddPatient("Anna", true), {0, 0, 2, 0, 0, 3});
  TQXPatient& bert = AddPatient("Bert", false);
  auto& foreign = static_cast<TXRay&>(*bert.AddChild(&NewRecord<TXRay>));
  foreign.xRType = other;
  foreign.InitializeType();
  foreign.Initialize();
  AddDataset(AddPatient("Carl", false), {1, 1, 4, 1, 1, 5});
  for (auto& p : patients)
    ASSERT_EQ(SaveDatasetToCsvFileAppend(static_cast<TXRay&>(*p->Child(0)), file).returnType, rtOK);

  std::vector<std::string> shown;
  int refused = 0;
  TBatchFeedback feedback;
  feedback.status = [&shown](const std::string& text) { shown.push_back(text); };
  feedback.unusable = [&refused](const std::string&) { return ++refused, true; };
  TBatchInput in = Input(file, {1, 2, 3});
  in.label.name = true;
  TDatasetTable t;
  const TStatus read = ReadDatasetBatch(in, t, feedback);
  ASSERT_TRUE(read.Ok()) << read.Message();
  EXPECT_EQ(shown, (std::vector<std::string>{"Reading: Anna", "Reading: Carl"}));
  EXPECT_EQ(refused, 0);
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t.labels[1], "Anna");
  EXPECT_EQ(t.labels[2], "Carl");
  EXPECT_EQ(t.sexes[1], 1);
  EXPECT_EQ(t.sexes[2], 0);
  EXPECT_DOUBLE_EQ(t.Coord(2, 5), 5);
}

// A truncated patients file and an unreadable source are reported, never passed on as
// a complete batch.
TEST_F(DatasetBatchTest, UnreadableFilesAreReported)
{
  AddDataset(AddPatient("Anna", true), {0, 0, 2, 0, 0, 3});
  AddDataset(AddPatient("Bert", false), {0, 0, 5, 0, 0, 5});
  const std::string file = Save();
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string cut = work.File("cut.xml");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);

  TDatasetTable t;
  const TStatus cutRead = ReadDatasetBatch(Input(cut, {1, 2}), t, {});
  EXPECT_FALSE(cutRead.Ok());
  EXPECT_FALSE(cutRead.Message().empty());
  EXPECT_FALSE(ReadDatasetBatch(Input(work.File("absent.xml"), {1}), t, {}).Ok());
  EXPECT_FALSE(ReadDatasetBatch(Input(work.File("absent.csv"), {1}), t, {}).Ok());
}

// The run of the Procrustes and PCA window without the window: the superimposition of
// the complete triangles equals numpy's consensus, and the components keep the total
// variance of the superimposed variables (their columns' variances summed).
TEST_F(DatasetBatchTest, ProcrustesPCARunSuperimposesAndDecomposesTheBatch)
{
  auto ref = LoadReference("triangles");
  std::vector<int32_t> entries;
  const std::string file = SaveCases(ref["configs"], entries);
  TProcrustesPCAOptions options;
  options.projection = TTangentProjection::None;
  options.sections.bendingMatrix = true;
  TProcrustesPCAFeedback feedback;
  int refused = 0, fits = 0;
  feedback.batch.unusable = [&](const std::string&) { return ++refused, true; };
  feedback.superimposed = [&](const TProcrustesResult& fit) {
    ++fits;
    EXPECT_GT(fit.iterations, 0);
  };
  const TProcrustesPCARun run = RunProcrustesPCA(Input(file, entries), options, feedback, nullptr);
  ASSERT_EQ(run.outcome, TProcrustesPCAOutcome::Done) << run.error;
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(fits, 1);
  ASSERT_EQ(run.table.Count(), 6);
  for (int32_t j = 0; j < 6; ++j) EXPECT_NEAR(run.table.Coord(0, j), ref["consensus"][0][j], 1e-10);

  const size_t n = run.pca.data.size();
  ASSERT_EQ(n, 6u);
  double columns = 0;
  for (size_t j = 0; j < run.pca.data[0].size(); ++j) {
    double mean = 0, squares = 0;
    for (const auto& row : run.pca.data) mean += row[j] / double(n);
    for (const auto& row : run.pca.data) squares += (row[j] - mean) * (row[j] - mean);
    columns += squares / double(n - 1);
  }
  double components = 0;
  for (int32_t c = 0; c < run.pca.PCCount; ++c) components += run.pca.VarianceTable[c][vcVariance];
  EXPECT_NEAR(components, columns, 1e-12 * columns);
  EXPECT_FALSE(run.warps.InverseSplineMatrix.empty());
}

// Each way a run ends early comes back as its outcome, with the read's reason.
TEST_F(DatasetBatchTest, ProcrustesPCARunNamesHowItEnded)
{
  AddDataset(AddPatient("Anna", true), {0, 0, 2, 0, 0, 3});
  AddDataset(AddPatient("Bert", false), {0, 0, NAN, NAN, 0, 5});
  AddDataset(AddPatient("Carl", false), {0, 0, 1, 0, 0, 2});
  const std::string file = Save();
  const TProcrustesPCAOptions options;
  TProcrustesPCAFeedback keepGoing;
  keepGoing.batch.unusable = [](const std::string&) { return true; };
  TProcrustesPCAFeedback stop = keepGoing;
  stop.batch.goOn = [] { return false; };
  const struct {
    TBatchInput input;
    const TProcrustesPCAFeedback& feedback;
    TProcrustesPCAOutcome outcome;
  } cases[] = {
      {Input(work.File("absent.xml"), {1}), keepGoing, TProcrustesPCAOutcome::ReadFailed},
      {Input(file, {2}), keepGoing, TProcrustesPCAOutcome::NoDatasets},
      {Input(file, {1, 2}), keepGoing, TProcrustesPCAOutcome::OneDataset},
      {Input(file, {1, 2, 3}), stop, TProcrustesPCAOutcome::Stopped},
      {Input(file, {1, 2, 3}), keepGoing, TProcrustesPCAOutcome::Done},
  };
  for (const auto& c : cases) {
    const TProcrustesPCARun run = RunProcrustesPCA(c.input, options, c.feedback, nullptr);
    EXPECT_EQ(run.outcome, c.outcome) << c.input.fileName << " " << c.input.entries.size();
    EXPECT_EQ(run.error.empty(), c.outcome != TProcrustesPCAOutcome::ReadFailed);
  }
}

// A stop that lands once the components are complete still ends in a report: the
// components come back whole, and what was asked for but not yet computed (the stopping
// criteria, the bending warps) is left out. A stop the components see ends the run
// without one.
TEST_F(DatasetBatchTest, AStopAfterTheComponentsKeepsThemForTheReport)
{
  auto ref = LoadReference("triangles");
  std::vector<int32_t> entries;
  const std::string file = SaveCases(ref["configs"], entries);
  TProcrustesPCAOptions options;
  options.projection = TTangentProjection::None;
  options.sections.stoppingCriteria = true;
  options.sections.bendingMatrix = true;
  TProcrustesPCAFeedback feedback;
  feedback.batch.unusable = [](const std::string&) { return true; };
  bool stopAsked = false;
  feedback.batch.goOn = [&] { return !stopAsked; };
  feedback.superimposed = [&](const TProcrustesResult&) { stopAsked = true; };

  const TProcrustesPCARun kept = RunProcrustesPCA(Input(file, entries), options, feedback, nullptr);
  ASSERT_EQ(kept.outcome, TProcrustesPCAOutcome::Done);
  const TProcrustesPCARun whole = [&] {
    TProcrustesPCAFeedback going = feedback;
    going.superimposed = {};
    stopAsked = false;
    return RunProcrustesPCA(Input(file, entries), options, going, nullptr);
  }();
  ASSERT_EQ(whole.outcome, TProcrustesPCAOutcome::Done);
  ASSERT_EQ(kept.pca.PCCount, whole.pca.PCCount);
  for (int32_t c = 0; c < kept.pca.PCCount; ++c)
    EXPECT_NEAR(kept.pca.VarianceTable[c][vcVariance], whole.pca.VarianceTable[c][vcVariance],
                1e-12);
  EXPECT_FALSE(kept.pca.criteriaDone);
  EXPECT_TRUE(whole.pca.criteriaDone);
  EXPECT_FALSE(kept.warps.Valid());
  EXPECT_TRUE(whole.warps.Valid());

  // Asked while the components are computed, the stop ends the run.
  feedback.superimposed = [](const TProcrustesResult&) { LongProcessStop = true; };
  const TProcrustesPCARun stopped =
      RunProcrustesPCA(Input(file, entries), options, feedback, nullptr);
  LongProcessStop = false;
  EXPECT_EQ(stopped.outcome, TProcrustesPCAOutcome::Stopped);
}

}  // namespace
