// Import of exported shape statistics, from a hand-written results text
// (tests/data/document/measure/shape_results_2d.txt) and variants of it.

#include "document/measure/shape_model_import.h"

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "framework/files/file_io.h"
#include "framework/text/ansi_codepage.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "support/temp_folder.h"

namespace {

std::string Fixture()
{
  return ReadWholeFile(MORVANE_TEST_DATA "/document/measure/shape_results_2d.txt");
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
  for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + to.size()))
    text.replace(p, from.size(), to);
  return text;
}

// The fixture's dataset: the consensus diamond (0.5,0) (0,0.5) (-0.5,0) (0,-0.5) plus
// 0.75 times the first component, scaled by 10 and moved by (100, 50).
struct Model {
  std::vector<std::unique_ptr<TXRPoint>> landmarks;
  TXRPCA pca;
  T2DRealArray scores{{-1}};
  T1DIntegerArray groups{-1};
  T1DStringVector names{"untouched"};
  T1DSingleVector xs{-1};

  explicit Model(int n = 4)
  {
    const double xy[4][2] = {{108.75, 50}, {96.25, 55}, {98.75, 50}, {96.25, 45}};
    for (int i = 0; i < n; ++i) {
      landmarks.push_back(TXRPoint::Build(xy[i][0], xy[i][1]));
      pca.points.push_back(landmarks.back().get());
    }
  }

  int32_t Load(const std::string& text, bool readFull = true)
  {
    // A folder of its own: the test processes run side by side.
    const std::string file = folder.File("shape_results_import.txt");
    std::ofstream(file, std::ios::binary) << text;
    return LoadDataFromFileExtended(pca, file, scores, groups, names, xs, readFull);
  }

  TempFolder folder;

  double Score(int flag, int pc)
  {
    std::string text;
    EXPECT_TRUE(pca.PCscore(flag, pc, text));
    return StrToFloat(text, DefaultLocaleFormatSettings());
  }
};

void ExpectFixtureModel(const TXRPCA& pca)
{
  EXPECT_TRUE(pca.dataValid());
  EXPECT_FALSE(pca.formSpace);
  EXPECT_EQ(pca.Samples, 3);
  EXPECT_DOUBLE_EQ(pca.SumProcDist, 0.5);
  EXPECT_DOUBLE_EQ(pca.SumSqProcDist, 0.125);
  EXPECT_DOUBLE_EQ(pca.ConsensusLnCS, 4.5);
  EXPECT_EQ(pca.Consensus, (T1DRealVector{0.5, 0, 0, 0.5, -0.5, 0, 0, -0.5}));
  // Eight components; the file holds Samples = 3 of them, the rest stay 0.
  EXPECT_EQ(pca.Variances, (T1DRealVector{0.04, 0.01, 0, 0, 0, 0, 0, 0}));
  ASSERT_EQ(pca.PCs.size(), 8u);
  EXPECT_EQ(pca.PCs[0], (T1DRealVector{0.5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(pca.PCs[7], (T1DRealVector{0, -0.5, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(pca.CheckDataAreValid());
}

TEST(ShapeModelImport, ReadsModelAndSpecimens)
{
  Model m;
  ASSERT_EQ(m.Load(Fixture()), 0);
  ExpectFixtureModel(m.pca);

  // Quoted names keep their blanks, unquoted leading fields form the name, and a line with
  // as many fields as a loadings row has no name. A size of 0 keeps a logarithm of 0.
  EXPECT_EQ(m.names, (T1DStringVector{"Case one", "Jane Doe", ""}));
  ASSERT_EQ(m.scores.size(), 3u);
  const T2DRealArray want = {{10, std::log(10.0), 0.2, -0.1, 0, 0, 0, 0, 0, 0},
                             {0, 0, -0.1, 0.05, 0, 0, 0, 0, 0, 0},
                             {2.5, std::log(2.5), 0.3, 0.1, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(m.scores, want);
  EXPECT_EQ(m.groups, (T1DIntegerArray{1, 2, 1}));
  EXPECT_EQ(m.xs, (T1DSingleVector{0.1f, 12.5f, -3.0f}));
}

TEST(ShapeModelImport, LoadedModelEvaluatesTheDataset)
{
  // The dataset is the consensus plus t = 0.75 along the unit first loading, which is
  // orthogonal to translation, scaling and rotation: at unit size the residual is
  // (C + t u) / sqrt(1 + t^2) - C, its score t / sqrt(1 + t^2) = 0.6, its length sqrt(0.4).
  Model m;
  ASSERT_EQ(m.Load(Fixture(), false), 0);
  EXPECT_NEAR(m.Score(3, 1), 0.6, 1e-9);
  EXPECT_NEAR(m.Score(4, 1), 0.6 / 0.2, 1e-9);
  EXPECT_NEAR(m.Score(3, 2), 0.0, 1e-9);
  EXPECT_NEAR(m.Score(2, 0), std::sqrt(0.4), 1e-9);
}

TEST(ShapeModelImport, ReadFullFalseLeavesOutputsAlone)
{
  Model m;
  ASSERT_EQ(m.Load(Fixture(), false), 0);
  ExpectFixtureModel(m.pca);
  EXPECT_EQ(m.scores, (T2DRealArray{{-1}}));
  EXPECT_EQ(m.groups, (T1DIntegerArray{-1}));
  EXPECT_EQ(m.names, (T1DStringVector{"untouched"}));
  EXPECT_EQ(m.xs, (T1DSingleVector{-1}));
}

TEST(ShapeModelImport, DecodesEveryTextForm)
{
  const std::string text = Replace(Fixture(), "Case one", "Case M\xC3\xBCller");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"single-byte", Utf8ToAnsi(text)},
      {"UTF-8 mark", "\xEF\xBB\xBF" + text},
      {"UTF-16LE", "\xFF\xFE" + Utf8ToUtf16(text, false)},
      {"UTF-16BE", "\xFE\xFF" + Utf8ToUtf16(Replace(text, "\n", "\r\n"), true)},
  };
  for (const auto& c : cases) {
    Model m;
    ASSERT_EQ(m.Load(c.bytes), 0) << c.what;
    ExpectFixtureModel(m.pca);
    EXPECT_EQ(m.names[0], "Case M\xC3\xBCller") << c.what;
  }
}

TEST(ShapeModelImport, NumberFormatFollowsTheFirstSection)
{
  // Written with decimal commas: every number converts through the exchanged format,
  // whichever of the two the user's regional format is.
  const std::string point = Fixture();
  for (const std::string& text : {point, Replace(point, ".", ",")}) {
    Model m;
    ASSERT_EQ(m.Load(text), 0);
    ExpectFixtureModel(m.pca);
    EXPECT_FLOAT_EQ(m.xs[1], 12.5f);
  }
  // A first section without a number fails the model; the specimens are still read.
  Model m;
  EXPECT_EQ(m.Load(Replace(point, "0.5\n\nSpace", "none\n\nSpace")), kShapeImportModelFailed);
  EXPECT_FALSE(m.pca.dataValid());
  EXPECT_TRUE(m.pca.Consensus.empty());
  EXPECT_TRUE(m.pca.PCs.empty());
  EXPECT_EQ(m.pca.Samples, 0);
  EXPECT_TRUE(m.scores.empty());
}

TEST(ShapeModelImport, ModelErrorsAndMissingSections)
{
  const std::string text = Fixture();
  const struct {
    const char* what;
    std::string text;
    int32_t result;
  } cases[] = {
      {"consensus line short", Replace(text, "0 0.5\n\n-0.5 0", "0 0.5\n\n-0.5"), 2},
      {"consensus line missing", Replace(text, "0 -0.5\n\nVariance", "\nVariance"), 2},
      {"loading not a number",
       Replace(text, "-0.5 0 0\n0 -0.5 0\n\nScores", "x 0 0\n0 -0.5 0\n\nScores"), 2},
      {"sample count not an integer", Replace(text, "samples:\n3", "samples:\n3.5"), 2},
      {"negative sample count", Replace(text, "samples:\n3", "samples:\n-3"), 2},
      // A missing required section leaves the model invalid without an error bit.
      {"no space", Replace(text, "Space:\n0", ""), 0},
      {"no sample size", Replace(text, "Total samples:", "Total:"), 0},
      {"no squared sum", Replace(text, "Sum of Squared", "Squared"), 0},
      {"no consensus", Replace(text, "Consensus (X, Y):", "Mean:"), 0},
      {"no variances", Replace(text, "Variance,", "Var,"), 0},
      {"no loadings", Replace(text, "PC Loadings:", "Loadings"), 0},
  };
  for (const auto& c : cases) {
    Model m;
    EXPECT_EQ(m.Load(c.text, false), c.result) << c.what;
    EXPECT_FALSE(m.pca.dataValid()) << c.what;
  }
}

TEST(ShapeModelImport, OptionalAndShortSections)
{
  const std::string text = Fixture();
  {
    // Without the ln(CS) section the previous value stays.
    Model m;
    m.pca.ConsensusLnCS = 7;
    ASSERT_EQ(m.Load(Replace(text, "Consensus ln(CS):\n4.5", ""), false), 0);
    EXPECT_TRUE(m.pca.dataValid());
    EXPECT_DOUBLE_EQ(m.pca.ConsensusLnCS, 7);
  }
  {
    // A variance line of two fields ends the variances without an error.
    Model m;
    ASSERT_EQ(m.Load(Replace(text, "PC 2: 0.01 20 100", "PC2: 0.01"), false), 0);
    EXPECT_TRUE(m.pca.dataValid());
    EXPECT_EQ(m.pca.Variances, (T1DRealVector{0.04, 0, 0, 0, 0, 0, 0, 0}));
  }
  {
    // A bad size ends that section only; groups and X values are still read. Without a
    // groups section the groups are left as they were.
    Model m;
    const std::string bad =
        Replace(Replace(text, "Jane Doe 0\n", "Jane Doe zero\n"), "Groups:", "");
    ASSERT_EQ(m.Load(bad), 0);
    EXPECT_DOUBLE_EQ(m.scores[0][0], 10);
    EXPECT_DOUBLE_EQ(m.scores[2][0], 0);
    EXPECT_DOUBLE_EQ(m.scores[2][2], 0.3);
    EXPECT_EQ(m.groups, (T1DIntegerArray{-1}));
    EXPECT_EQ(m.xs, (T1DSingleVector{0.1f, 12.5f, -3.0f}));
  }
}

TEST(ShapeModelImport, HeadingsInTheUsersLanguage)
{
  const std::string german = Replace(Fixture(), "Space:", "Raum:");
  Model english;
  EXPECT_EQ(english.Load(german, false), 0);
  EXPECT_FALSE(english.pca.dataValid());

  const std::string raum = "Raum:";
  const ResourceString* heading = nullptr;
  for (const ResourceString* s : ResourceString::All())
    if (s->Name() == "shape_model_import.SSpaceHeading") heading = s;
  ASSERT_NE(heading, nullptr);
  heading->SetTranslated(&raum);
  Model translated;
  const int32_t result = translated.Load(german, false);
  heading->SetTranslated(nullptr);
  EXPECT_EQ(result, 0);
  ExpectFixtureModel(translated.pca);
}

TEST(ShapeModelImport, RefusalsLeaveTheElementAlone)
{
  Model few(2);
  few.pca.ConsensusLnCS = 7;
  EXPECT_EQ(few.Load(Fixture()), kShapeImportTooFewLandmarks);
  EXPECT_FALSE(few.pca.dataValid());
  EXPECT_DOUBLE_EQ(few.pca.ConsensusLnCS, 7);
  EXPECT_EQ(few.names, (T1DStringVector{"untouched"}));

  Model missing;
  ASSERT_EQ(missing.Load(Fixture()), 0);
  T2DRealArray scores;
  T1DIntegerArray groups;
  T1DStringVector names;
  T1DSingleVector xs;
  EXPECT_THROW(LoadDataFromFileExtended(missing.pca, ::testing::TempDir() + "no/such/file.txt",
                                        scores, groups, names, xs, true),
               EFOpenError);
  ExpectFixtureModel(missing.pca);
}

// A 3D element reads the 3D consensus heading; form space adds ln(CS) as the first of
// 3 * 3 + 1 = 10 variables, so the loadings have ten rows and the scores ten columns.
TEST(ShapeModelImport, FormSpace3D)
{
  std::string text =
      "Sum of Procrustes distances:\n0.25\nSpace:\n1\nTotal samples:\n2\n"
      "Sum of Squared Procrustes distances:\n0.0625\n"
      "Consensus (X, Y, Z):\n1 2 3\n4 5 6\n7 8 9\n"
      "Variance, %variance, %cumulative variance:\nPC 1: 0.5 66 66\nPC 2: 0.25 34 100\n"
      "PC Loadings:\n";
  for (int r = 0; r < 10; ++r) text += std::to_string(r) + " " + std::to_string(-r) + "\n";
  text += "Scores:\n\"a b\" 0.1 0.2\n\"c\" 0.3 0.4\nSizes:\na 2\nc 3\n";
  Model m(3);
  m.pca.data3D = true;
  ASSERT_EQ(m.Load(text), 0);
  EXPECT_TRUE(m.pca.dataValid());
  EXPECT_TRUE(m.pca.formSpace);
  EXPECT_EQ(m.pca.Consensus, (T1DRealVector{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(m.pca.PCs.size(), 10u);
  EXPECT_EQ(m.pca.PCs[9], (T1DRealVector{9, -9, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(m.pca.Variances.size(), 10u);
  EXPECT_EQ(m.names, (T1DStringVector{"a b", "c"}));
  EXPECT_EQ(m.scores[1][3], 0.4);
  EXPECT_EQ(m.scores[1][0], 3);
  EXPECT_TRUE(m.pca.CheckDataAreValid());
}

}  // namespace
