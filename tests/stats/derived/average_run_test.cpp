#include "stats/derived/average_run.h"

#include <filesystem>

#include "stats/derived/patient_datasets.h"
#include "triangle_patients.h"

namespace {

class AverageRunTest : public TrianglePatientsTest {
protected:
  TAverageOptions Options(TAverageSource source, const std::string& file, std::vector<int32_t> entries)
  {
    TAverageOptions o;
    o.source = source;
    o.fileName = file;
    o.entries = std::move(entries);
    o.templateName = "Ceph Exchange";
    return o;
  }
  const std::vector<std::pair<std::string, std::vector<size_t>>> pairs_{
      {"Pair 1", {0, 1}}, {"Pair 2", {2, 3}}, {"Nobody", {}}, {"Pair 4", {6, 7}}};
};

// One average of the chosen patients' datasets as the choice keeps them, each point the
// numpy nan-mean over those datasets, in a new patient "Average Patient".
TEST_F(AverageRunTest, PatientsFileAveragesTheChosenDatasets)
{
  const std::string file = WritePatients("pairs.xml", pairs_);
  const struct {
    TDatasetChoice choice;
    T1DRealVector expected;
    int32_t n;
  } cases[] = {
      {TDatasetChoice::All, ref_["average_all"][0], 6},
      {TDatasetChoice::Earliest, ref_["average_earliest"][0], 3},
      {TDatasetChoice::Latest, ref_["average_latest"][0], 3},
  };
  for (const auto& c : cases) {
    TAverageOptions o = Options(TAverageSource::PatientsFile, file, {1, 2, 3, 4});
    o.choice = c.choice;
    std::vector<std::string> steps;
    TAverageFeedback feedback;
    feedback.status = [&](const std::string& text) { steps.push_back(text); };
    TAverageRun run = RunAverage(o, feedback, nullptr);
    ASSERT_EQ(run.outcome, TAverageOutcome::Done) << run.error;
    ASSERT_NE(run.patient, nullptr);
    ASSERT_NE(run.shown, nullptr);
    EXPECT_EQ(run.patient->GetName(), "Average Patient");
    EXPECT_EQ(run.shown->Comments, "Average of " + std::to_string(c.n) + " datasets");
    ExpectPoints(*run.shown, c.expected, 1e-3, "choice " + std::to_string(int(c.choice)));
    EXPECT_EQ(steps, (std::vector<std::string>{"Calculating: Pair 1", "Calculating: Pair 2",
                                               "Calculating: Nobody", "Calculating: Pair 4"}));
  }
}

// One average within each patient, written with the patient's own datasets, unmoved, to
// the output file; the patient without datasets is left out.
TEST_F(AverageRunTest, WithinPatientsWritesEachPatientWithItsAverage)
{
  TAverageOptions o = Options(TAverageSource::WithinPatients, WritePatients("pairs.xml", pairs_), {1, 2, 3, 4});
  o.comments = "mean of visits";
  o.outputFileName = work_.File("within.xml");
  const TAverageRun run = RunAverage(o, {}, nullptr);
  ASSERT_EQ(run.outcome, TAverageOutcome::Done) << run.error;
  EXPECT_EQ(run.patient, nullptr);
  std::vector<std::string> names;
  std::string error;
  TQXPatient::VisitXMLFilePatients(o.outputFileName, {1, 2, 3, 4}, [&](std::unique_ptr<TQXPatient> p, int32_t i) {
    names.push_back(p->GetName());
    EXPECT_EQ(p->ChildCount(), 3);
    auto* first = dynamic_cast<TXRay*>(p->Child(0));
    auto* average = dynamic_cast<TXRay*>(p->Child(2));
    if (!first || !average) return true;
    const size_t row = static_cast<size_t>(i - 1), firsts[] = {0, 2, 6};
    EXPECT_NEAR(first->Points[0]->GetX(), configs_[firsts[row]][0] * 10, 1e-3);
    EXPECT_EQ(average->Comments, "mean of visits");
    EXPECT_DOUBLE_EQ(average->DateTaken, 3);  // the mean of the days 2 and 4
    ExpectPoints(*average, ref_["within"][row], 1e-3, p->GetName());
    return true;
  }, error);
  EXPECT_EQ(names, (std::vector<std::string>{"Pair 1", "Pair 2", "Pair 4"}));
}

// The patient's datasets a choice keeps: every dataset sharing the earliest (or latest)
// date, or exactly the given comments ("pre" is not "Pre").
TEST_F(AverageRunTest, ChoiceKeepsDateTiesAndMatchesCommentsExactly)
{
  TQXPatient p;
  TXRay& a = AddTriangle(p, 0, 5);
  TXRay& b = AddTriangle(p, 1, 5);
  TXRay& c = AddTriangle(p, 2, 9);
  a.Comments = "pre";
  b.Comments = "Pre";
  c.Comments = "pre";
  const struct {
    TDatasetChoice choice;
    std::vector<TXRay*> kept;
  } cases[] = {
      {TDatasetChoice::All, {&a, &b, &c}},
      {TDatasetChoice::Earliest, {&a, &b}},
      {TDatasetChoice::Latest, {&c}},
      {TDatasetChoice::WithComments, {&a, &c}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(ChosenDatasets(p, "Ceph Exchange", k.choice, "pre"), k.kept) << int(k.choice);
}

// Within each patient the average has no magnification at life size and the mean of the
// datasets averaged at radiograph size.
TEST_F(AverageRunTest, MagnificationFollowsTheScaleOfTheRun)
{
  TQXPatient p;
  p.SetName("Visits");
  AddTriangle(p, 0, 2).Magn = 10;
  AddTriangle(p, 1, 4).Magn = 14;
  std::string block;
  p.WriteXMLStream(block, TTextEncoding::UTF8());
  const std::string file = work_.File("magnified.xml");
  ASSERT_EQ(TQXPatient::SaveBlockToXMLFileCreate(file, block, TTextEncoding::UTF8()), 0);
  for (const bool lifeSize : {true, false}) {
    TAverageOptions o = Options(TAverageSource::WithinPatients, file, {1});
    o.lifeSize = lifeSize;
    o.outputFileName = work_.File("magnified out.xml");
    ASSERT_EQ(RunAverage(o, {}, nullptr).outcome, TAverageOutcome::Done);
    std::string error;
    int32_t read = 0;
    TQXPatient::VisitXMLFilePatients(
        o.outputFileName, {1},
        [&](std::unique_ptr<TQXPatient> out, int32_t) {
          auto* average = dynamic_cast<TXRay*>(out->Child(out->ChildCount() - 1));
          EXPECT_NE(average, nullptr);
          if (average) {
            EXPECT_NEAR(average->Magn, lifeSize ? 0 : 12, 1e-9) << lifeSize;
          }
          ++read;
          return true;
        },
        error);
    EXPECT_EQ(read, 1) << error;
  }
}

// Pairs of an old datasets file: five entries give two averages (the fifth has no
// partner), appended to the output; triangles 0-1 and 2-3 are the first two patients'
// pairs above. A pair that cannot be appended does not end the run. Every other entry of
// an old datasets file goes into one average.
TEST_F(AverageRunTest, OldDatasetsFileInPairsOrWhole)
{
  const std::string source = WriteCsv("triangles.csv", {0, 1, 2, 3, 6});
  TAverageOptions o = Options(TAverageSource::CsvPairs, source, {1, 2, 3, 4, 5});
  o.outputFileName = work_.File("pairs.csv");
  ASSERT_EQ(RunAverage(o, {}, nullptr).outcome, TAverageOutcome::Done);
  std::vector<std::string> written;
  ASSERT_TRUE(ReadCsvDatasetLines(o.outputFileName, written));
  ASSERT_EQ(written.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    TQXPatient read;
    auto& x = static_cast<TXRay&>(*read.AddChild(&NewRecord<TXRay>));
    ASSERT_EQ(LoadDatasetFromCsvFile(x, o.outputFileName, static_cast<int32_t>(k + 1), false), 0);
    EXPECT_EQ(x.name, "Average Dataset");
    ExpectPoints(x, ref_["within"][k], 1e-2, "pair " + std::to_string(k));
  }

  // An output that cannot be written is told once per pair, and the run goes on.
  o.outputFileName = work_.File("no such folder/pairs.csv");
  std::vector<std::string> refused;
  TAverageFeedback feedback;
  feedback.appendFailed = [&](const std::string& title) { refused.push_back(title); };
  EXPECT_EQ(RunAverage(o, feedback, nullptr).outcome, TAverageOutcome::Done);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_FALSE(refused[0].empty());
  EXPECT_FALSE(std::filesystem::exists(o.outputFileName));

  const std::string whole = WriteCsv("six.csv", {0, 1, 2, 3, 6, 7});
  TAverageRun run = RunAverage(Options(TAverageSource::CsvFile, whole, {1, 2, 3, 4, 5, 6}), {}, nullptr);
  ASSERT_EQ(run.outcome, TAverageOutcome::Done);
  ASSERT_NE(run.shown, nullptr);
  ExpectPoints(*run.shown, ref_["average_all"][0], 1e-2, "whole file");
}

// The open datasets are averaged as copies, never moved; a run that is stopped at once
// makes nothing; unreadable sources and unwritable outputs are reported, not passed off
// as averages.
TEST_F(AverageRunTest, LoadedDatasetsStopsAndFailures)
{
  TQXPatient open;
  TXRay& a = AddTriangle(open, 0);
  TXRay& b = AddTriangle(open, 1);
  TAverageOptions loaded = Options(TAverageSource::LoadedDatasets, "", {});
  loaded.loaded = {{&open, &a}, {&open, &b}};
  TAverageRun run = RunAverage(loaded, {}, nullptr);
  ASSERT_NE(run.average, nullptr);
  ExpectPoints(*run.average, ref_["within"][0], 1e-3, "loaded");
  EXPECT_NEAR(a.Points[0]->GetX(), configs_[0][0] * 10, 1e-4);

  const std::string file = WritePatients("pairs.xml", pairs_);
  TAverageFeedback stop;
  stop.goOn = [] { return false; };
  run = RunAverage(Options(TAverageSource::PatientsFile, file, {1, 2, 4}), stop, nullptr);
  EXPECT_EQ(run.outcome, TAverageOutcome::Stopped);
  EXPECT_EQ(run.patient, nullptr);

  TAverageOptions within = Options(TAverageSource::WithinPatients, file, {1});
  within.outputFileName = work_.File("no such folder/within.xml");
  const struct {
    TAverageOptions options;
    TAverageOutcome outcome;
  } failures[] = {
      {Options(TAverageSource::PatientsFile, work_.File("absent.xml"), {1}), TAverageOutcome::ReadFailed},
      {Options(TAverageSource::CsvFile, work_.File("absent.csv"), {1}), TAverageOutcome::ReadFailed},
      {within, TAverageOutcome::WriteFailed},
  };
  for (const auto& f : failures) {
    run = RunAverage(f.options, {}, nullptr);
    EXPECT_EQ(run.outcome, f.outcome) << f.options.fileName;
    EXPECT_FALSE(run.error.empty());
    EXPECT_EQ(run.patient, nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists(within.outputFileName));
}

}  // namespace
