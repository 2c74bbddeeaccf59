#include <filesystem>
#include <numeric>

#include "stats/derived/shape_order_run.h"
#include "triangle_patients.h"

namespace {

class ShapeOrderRunTest : public TrianglePatientsTest {
protected:
  void SetUp() override
  {
    TrianglePatientsTest::SetUp();
    current_ = &AddTriangle(holder_, 0);
  }
  TShapeOrderOptions Options(const std::string& file)
  {
    TShapeOrderOptions o;
    o.fileName = file;
    o.entries.resize(configs_.size());
    std::iota(o.entries.begin(), o.entries.end(), 1);
    o.current = current_;
    o.currentName = "Case 1";
    o.excludeSame = false;
    o.measure = TShapeMeasure::Analysis;
    o.shapeName = "Triangle";
    o.analysisName = "Basic";
    o.delivery = TShapeDelivery::WriteAll;
    o.outputFileName = work_.File("ranking.txt");
    return o;
  }
  TShapeOrderRun Run(const TShapeOrderOptions& o, const TShapeOrderFeedback& feedback = {})
  {
    TShapeReference reference;
    EXPECT_EQ(PrepareShapeOrder(o, reference), TShapeReferenceCheck::Ready);
    return RunShapeOrder(o, reference, feedback);
  }
  // The entry numbers and distances of the list file, in its order.
  std::vector<std::pair<int, double>> Ranking(const std::string& file)
  {
    const std::string text = ReadWholeFile(file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::pair<int, double>> ranking;
    for (size_t at = 3, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
      const std::string line = text.substr(at, end - at);
      ranking.emplace_back(std::stoi(line), std::stod(line.substr(line.size() - 23)));
    }
    return ranking;
  }

  TQXPatient holder_;
  TXRay* current_ = nullptr;
};

// The analysis page over a patients file and over an old datasets file: the distances of
// (S-N, S-Ar) to triangle 0's equal numpy's, ranked ascending; the two triangles without N
// cannot be measured and are reported to proceed.
TEST_F(ShapeOrderRunTest, RanksByTheAnalysisDistance)
{
  const auto& expected = ref_["analysis_distance"][0];
  std::vector<std::pair<int, double>> wanted;
  for (size_t i = 0; i < expected.size(); ++i)
    if (!std::isnan(expected[i])) wanted.emplace_back(int(i + 1), expected[i]);
  std::stable_sort(wanted.begin(), wanted.end(), [](auto& a, auto& b) { return a.second < b.second; });

  for (const std::string& source : {WriteCases(), WriteCsv("cases.csv", {0, 1, 2, 3, 4, 5, 6, 7})}) {
    size_t measured = 0;
    bool failed = false;
    TShapeOrderFeedback feedback;
    feedback.proceed = [&](size_t n, bool someFailed) {
      measured = n;
      failed = someFailed;
      return true;
    };
    const TShapeOrderOptions o = Options(source);
    ASSERT_EQ(Run(o, feedback).outcome, TShapeOrderOutcome::Done) << source;
    EXPECT_EQ(measured, 6u);
    EXPECT_TRUE(failed);
    const auto ranking = Ranking(o.outputFileName);
    ASSERT_EQ(ranking.size(), wanted.size()) << source;
    for (size_t k = 0; k < ranking.size(); ++k) {
      EXPECT_EQ(ranking[k].first, wanted[k].first) << source << " " << k;
      EXPECT_NEAR(ranking[k].second, wanted[k].second, 1e-4) << source << " " << k;
    }
  }
}

// Loading the best matches opens them, their measured dataset selected, while there is
// room; the current patient is left out by name; declining after the scan or stopping the
// delivery writes no list.
TEST_F(ShapeOrderRunTest, DeliveryLoadsWhileThereIsRoomAndStopsWithoutAList)
{
  const std::string cases = WriteCases();
  TShapeOrderOptions load = Options(cases);
  load.delivery = TShapeDelivery::LoadBest;
  load.number = 3;
  load.excludeSame = true;
  std::vector<std::string> opened;
  TShapeOrderFeedback feedback;
  feedback.hasRoom = [&] { return opened.size() < 2; };
  feedback.open = [&](std::unique_ptr<TQXPatient> p, TRadChild* select) {
    EXPECT_EQ(select, p->Child(0));
    opened.push_back(p->GetName());
  };
  EXPECT_EQ(Run(load, feedback).outcome, TShapeOrderOutcome::Done);
  EXPECT_EQ(opened, (std::vector<std::string>{"Case 8", "Case 2"}));  // 2.72 mm, then 3.68

  TShapeOrderFeedback decline;
  decline.proceed = [](size_t, bool) { return false; };
  TShapeOrderFeedback stop;
  stop.deliveryGoOn = [] { return false; };
  EXPECT_EQ(Run(Options(cases), decline).outcome, TShapeOrderOutcome::Declined);
  EXPECT_EQ(Run(Options(cases), stop).outcome, TShapeOrderOutcome::Stopped);
  EXPECT_FALSE(std::filesystem::exists(Options(cases).outputFileName));

  EXPECT_EQ(Run(Options(work_.File("absent.xml"))).outcome, TShapeOrderOutcome::ReadFailed);
  TShapeOrderOptions unwritable = Options(cases);
  unwritable.outputFileName = work_.File("no such folder/ranking.txt");
  EXPECT_EQ(Run(unwritable).outcome, TShapeOrderOutcome::WriteFailed);
}

// The current dataset is refused when it cannot serve as the reference of the page.
TEST_F(ShapeOrderRunTest, PreparationNamesWhatTheCurrentDatasetLacks)
{
  TXRay& incomplete = AddTriangle(holder_, 2);  // N missing
  const struct {
    TShapeMeasure measure;
    TXRay* current;
    const char* name;
    TShapeReferenceCheck check;
  } cases[] = {
      {TShapeMeasure::Procrustes, current_, "Nope", TShapeReferenceCheck::NoShape},
      {TShapeMeasure::Procrustes, &incomplete, "Triangle", TShapeReferenceCheck::InvalidPoints},
      {TShapeMeasure::Procrustes, current_, "Triangle", TShapeReferenceCheck::Ready},
      {TShapeMeasure::Superimposition, nullptr, "S-N line", TShapeReferenceCheck::InvalidDrawing},
      {TShapeMeasure::Analysis, current_, "Nope", TShapeReferenceCheck::NoAnalysis},
  };
  for (const auto& c : cases) {
    TShapeOrderOptions o = Options("");
    o.measure = c.measure;
    o.current = c.current;
    o.shapeName = o.drawingName = o.analysisName = c.name;
    TShapeReference reference;
    EXPECT_EQ(PrepareShapeOrder(o, reference), c.check) << int(c.measure) << " " << c.name;
  }
}

}  // namespace
