#include <algorithm>
#include <filesystem>
#include <numeric>
#include <sstream>

#include "stats/derived/random_datasets_run.h"
#include "triangle_patients.h"

namespace {

class RandomDatasetsRunTest : public TrianglePatientsTest {
protected:
  TRandomDatasetsOptions Options(TRandomDatasetsKind kind, const std::string& output)
  {
    TRandomDatasetsOptions o;
    o.kind = kind;
    o.fileName = WriteCases();
    o.entries.resize(configs_.size());
    std::iota(o.entries.begin(), o.entries.end(), 1);
    o.templateName = "Ceph Exchange";
    o.outputFileName = work_.File(output);
    o.analysisName = "Basic";
    o.seed = 64131;
    return o;
  }
  std::vector<std::string> Lines(const std::string& file)
  {
    std::vector<std::string> lines;
    std::istringstream in(ReadWholeFile(file));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

// Not randomized, dataset i is triangle i mod 8 as read (no superimposition here), its
// missing point still missing: appended to a patients file, one patient "Permutation i"
// each, and to an old datasets file alike.
TEST_F(RandomDatasetsRunTest, NonRandomPermutationRepeatsTheDatasetsInTurn)
{
  for (const char* output : {"same.xml", "same.csv"}) {
    TRandomDatasetsOptions o = Options(TRandomDatasetsKind::Permutation, output);
    o.nonRandom = true;
    o.count = 10;
    std::vector<std::string> read;
    TRandomDatasetsFeedback feedback;
    feedback.status = [&](const std::string& text) { read.push_back(text); };
    ASSERT_EQ(RunRandomDatasets(o, feedback).outcome, TRandomDatasetsOutcome::Done);
    EXPECT_EQ(read.front(), "Reading: Case 1");
    // Each created dataset is named as it is written.
    EXPECT_EQ(read.back(), "Writing: Permutation 10");
    EXPECT_EQ(std::count(read.begin(), read.end(), "Writing: Permutation 1"), 1);
    for (int32_t i = 1; i <= 10; ++i) {
      TQXPatient p;
      TXRay* x = nullptr;
      if (std::string(output).ends_with(".xml")) {
        ASSERT_EQ(p.LoadFromXMLFile(o.outputFileName, i), 0);
        EXPECT_EQ(p.GetName(), "Permutation " + std::to_string(i));
        x = dynamic_cast<TXRay*>(p.Child(0));
      } else {
        x = static_cast<TXRay*>(p.AddChild(&NewRecord<TXRay>));
        ASSERT_EQ(LoadDatasetFromCsvFile(*x, o.outputFileName, i, false), 0);
      }
      ASSERT_NE(x, nullptr);
      const auto& mm = configs_[size_t(i - 1) % 8];
      for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(x->Points[k]->GetValid(), !std::isnan(mm[2 * k])) << output << " " << i;
        if (x->Points[k]->GetValid()) {
          EXPECT_NEAR(x->Points[k]->GetX(), mm[2 * k] * 10, 1e-3);
        }
      }
    }
  }
}

// The averages file of the Random page: each point's mean and sample deviation over the
// triangles where it is valid equal numpy's.
TEST_F(RandomDatasetsRunTest, RandomPageWritesThePointsMeansAndDeviations)
{
  TRandomDatasetsOptions o = Options(TRandomDatasetsKind::Random, "random.xml");
  o.count = 5;
  o.spreadFileName = work_.File("spread.txt");
  ASSERT_EQ(RunRandomDatasets(o, {}).outcome, TRandomDatasetsOutcome::Done);
  const auto lines = Lines(o.spreadFileName);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Name\tX\tY\tZ\tSD(X)\tSD(Y)\tSD(Z)");
  for (size_t p = 0; p < 3; ++p) {
    std::istringstream fields(lines[p + 1]);
    std::string name;
    double mean[3], sd[3];
    std::getline(fields, name, '\t');
    EXPECT_EQ(name, type_->DigPoints[p]->name);
    fields >> mean[0] >> mean[1] >> mean[2] >> sd[0] >> sd[1] >> sd[2];
    for (size_t d = 0; d < 2; ++d) {
      EXPECT_NEAR(mean[d], ref_["spread_mean"][0][2 * p + d], 1e-4) << p << " " << d;
      EXPECT_NEAR(sd[d], ref_["spread_sd"][0][2 * p + d], 1e-4) << p << " " << d;
    }
  }
  TQXPatient last;
  ASSERT_EQ(last.LoadFromXMLFile(o.outputFileName, 5), 0);
  EXPECT_EQ(last.GetName(), "Permutation 5");
}

// An output that cannot be written ends the run the same way whatever its kind (patients
// file, datasets file, correlations text, or the means and deviations beside the datasets):
// WriteFailed, the error naming the file and the reason saying why; no file is left.
TEST_F(RandomDatasetsRunTest, EveryOutputThatCannotBeWrittenIsToldAlike)
{
  const std::string missing = work_.File("no such folder");
  TRandomDatasetsOptions spread = Options(TRandomDatasetsKind::Random, "random.xml");
  spread.spreadFileName = missing + "/spread.txt";
  const TRandomDatasetsOptions cases[] = {
      Options(TRandomDatasetsKind::Permutation, "no such folder/out.xml"),
      Options(TRandomDatasetsKind::Permutation, "no such folder/out.txt"),
      Options(TRandomDatasetsKind::Correlation, "no such folder/corr.txt"),
      spread,
  };
  for (TRandomDatasetsOptions o : cases) {
    o.count = 3;
    const std::string failed = o.spreadFileName.empty() ? o.outputFileName : o.spreadFileName;
    SCOPED_TRACE(failed);
    const TRandomDatasetsRun run = RunRandomDatasets(o, {});
    EXPECT_EQ(run.outcome, TRandomDatasetsOutcome::WriteFailed);
    EXPECT_NE(run.error.find(failed), std::string::npos) << run.error;
    EXPECT_NE(run.reason.find("No such file or directory"), std::string::npos) << run.reason;
    EXPECT_FALSE(std::filesystem::exists(failed));
  }
}

// A stop during the correlations writes the samples not computed as zeros; a stop while
// creating datasets writes none; an analysis or template the batch lacks and an unreadable
// source are reported.
TEST_F(RandomDatasetsRunTest, StopsAndRefusals)
{
  TRandomDatasetsOptions corr = Options(TRandomDatasetsKind::Correlation, "corr.txt");
  // The complete triangles: a measurement that fails once is left out of the run.
  corr.fileName = WritePatients("complete.xml", {{"C1", {0}}, {"C2", {1}}, {"C4", {3}}, {"C5", {4}}, {"C7", {6}}, {"C8", {7}}});
  corr.entries = {1, 2, 3, 4, 5, 6};
  corr.samples = 4;
  corr.count = 50;
  int asked = 0, read = 6;
  TRandomDatasetsFeedback stopLate;
  // Asked once a patient read and once a dataset made: the stop comes within sample 2.
  stopLate.goOn = [&] { return ++asked < read + 60; };
  EXPECT_EQ(RunRandomDatasets(corr, stopLate).outcome, TRandomDatasetsOutcome::Stopped);
  const auto lines = Lines(corr.outputFileName);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "S-N vs. S-Ar");
  EXPECT_NE(std::stod(lines[1]), 0.0);
  for (size_t s = 2; s < 5; ++s) EXPECT_EQ(std::stod(lines[s]), 0.0) << s;

  TRandomDatasetsOptions create = Options(TRandomDatasetsKind::Permutation, "none.xml");
  asked = 0;
  read = 8;
  EXPECT_EQ(RunRandomDatasets(create, stopLate).outcome, TRandomDatasetsOutcome::Stopped);
  EXPECT_FALSE(std::filesystem::exists(create.outputFileName));

  TRandomDatasetsOptions noAnalysis = corr, otherTemplate = create, absent = create;
  noAnalysis.analysisName = "Nope";
  otherTemplate.templateName = "Other";
  absent.fileName = work_.File("absent.xml");
  EXPECT_EQ(RunRandomDatasets(noAnalysis, {}).outcome, TRandomDatasetsOutcome::NoAnalysis);
  EXPECT_EQ(RunRandomDatasets(otherTemplate, {}).outcome, TRandomDatasetsOutcome::NoDatasets);
  const TRandomDatasetsRun run = RunRandomDatasets(absent, {});
  EXPECT_EQ(run.outcome, TRandomDatasetsOutcome::ReadFailed);
  EXPECT_FALSE(run.error.empty());
  EXPECT_FALSE(std::filesystem::exists(create.outputFileName));
}

}  // namespace
