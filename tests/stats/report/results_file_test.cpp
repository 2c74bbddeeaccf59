#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "stats/procrustes/generalized_procrustes.h"
#include "stats/report/results_file.h"
#include "stats/stats_reference.h"
#include "support/temp_folder.h"

namespace {

struct TRun {
  TDatasetTable table;
  TShapePCA pca;
  TBendingWarps warps;
};

TRun Analyse(const T2DRealArray& configs)
{
  TRun run;
  run.table = TableOf(configs, 2);
  GeneralizedProcrustes(run.table, TProcrustesKind::Partial, TTangentProjection::Orthogonal);
  ComputeShapePCA(run.table, TShapeSpace::Shape, run.pca);
  ComputeBendingWarps(run.table, true, run.warps);
  return run;
}

TResultsSections Only()
{
  TResultsSections s;
  s.consensus = s.variances = s.loadings = s.scores = s.sizes = s.groups = false;
  return s;
}

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  size_t start = 3;  // after the byte-order mark
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

}  // namespace

// Groups alone: the five fixed items, then one sex code per dataset; UTF-8 with BOM and
// CR LF, numbers with a decimal point and three exponent digits.
TEST(ResultsFile, FixedItemsAndGroups)
{
  TRun run = Analyse({{0, 0, 3, 0, 0, 4}, {0, 0, 3, 0, 0, 5}, {0, 0, 4, 0, 0, 4}});
  TResultsSections s = Only();
  s.groups = true;
  const std::string text = ResultsText(run.table, run.pca, run.warps, s);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  const auto lines = Lines(text);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Space:");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[3], "3");
  EXPECT_EQ(lines[5], "3");
  EXPECT_EQ(lines[6], "Sum of Procrustes distances:");
  EXPECT_EQ(lines[7].size(), 16u);
  EXPECT_NE(lines[7].find('.'), std::string::npos);
  EXPECT_NE(lines[7].find("E-0"), std::string::npos);
  EXPECT_EQ(lines[10], "Groups:");
  EXPECT_EQ(lines[11], " 0");
  EXPECT_EQ(lines[12], " 1");
  EXPECT_EQ(lines[13], " 0");
}

// Every section in order; a dataset line starts with its quoted label when labels are
// wanted, "Residuals (array)" quotes even an empty one, and every value of a line, a
// negative one too, stands apart from the one before by a blank.
TEST(ResultsFile, SectionsInOrderWithLabels)
{
  auto ref = LoadReference("gpa_2d");
  TRun run = Analyse(ref["configs"]);
  TResultsSections all;
  all.loadingsByPC = all.residuals = all.residualsByPoint = all.distances = true;
  all.bendingMatrix = all.partialWarps = all.labels = true;
  const auto lines = Lines(ResultsText(run.table, run.pca, run.warps, all));
  std::vector<std::string> headers;
  for (const auto& line : lines)
    if (!line.empty() && line.back() == ':' && line[0] != '"' && line.rfind("PC: ", 0) != 0)
      headers.push_back(line);
  const std::vector<std::string> expected{
      "Space:", "Total samples:", "Total points:", "Sum of Procrustes distances:",
      "Sum of Squared Procrustes distances:", "Consensus ln(CS):", "Consensus (X, Y):",
      "Variance, %variance, %cumulative variance:", "PC Loadings:", "Loadings by PC:", "Scores:",
      "Residuals:", "Residuals (array):", "Sizes:", "Procrustes Distances:", "Groups:",
      "Bending Energy Matrix:", "Principal/Partial Warps (eigenvectors of Bending Energy Matrix):",
      "Eigenvalues of Bending Energy Matrix:", "Partial warp scores (x1, y1, z1, x2, y2, z2, ...):"};
  EXPECT_EQ(headers, expected);
  const auto scores = std::find(lines.begin(), lines.end(), "Scores:") + 1;
  EXPECT_EQ(scores->rfind("\"Specimen 1\"", 0), 0u);
  EXPECT_EQ(scores->size(), std::string("\"Specimen 1\"").size() + 12 * 17);
  // Each of the 14 loading lines splits on blanks into its 12 values, and so does a
  // score line after its label.
  const auto loadings = std::find(lines.begin(), lines.end(), "PC Loadings:") + 1;
  ASSERT_EQ(*(loadings + 14), "Loadings by PC:");
  bool negative = false;
  for (auto line = loadings; line != loadings + 14; ++line) {
    std::istringstream fields(*line);
    std::vector<double> values;
    for (std::string f; fields >> f;) values.push_back(std::stod(f));
    EXPECT_EQ(values.size(), 12u) << *line;
    for (double v : values) negative = negative || v < 0;
  }
  EXPECT_TRUE(negative);
  std::istringstream scoreFields(scores->substr(std::string("\"Specimen 1\"").size()));
  size_t count = 0;
  for (std::string f; scoreFields >> f; ++count) std::stod(f);
  EXPECT_EQ(count, 12u);
  const auto groups = std::find(lines.begin(), lines.end(), "Groups:") + 1;
  EXPECT_EQ(*groups, "\"Specimen 1\" " + std::to_string(run.table.sexes[1]))
      << "one blank after the label";

  TResultsSections plain = Only();
  plain.residualsByPoint = true;
  const auto arrays = Lines(ResultsText(run.table, run.pca, run.warps, plain));
  EXPECT_EQ(arrays[11], "\"Specimen 1\"");
}

// The decimal point stays whatever the user's locale writes.
TEST(ResultsFile, NumbersIgnoreTheLocale)
{
  TRun run = Analyse({{0, 0, 3, 0, 0, 4}, {0, 0, 3, 0, 0, 5}, {0, 0, 4, 0, 0, 4}});
  const std::string before = ResultsText(run.table, run.pca, run.warps, TResultsSections());
  const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
  const std::string after = ResultsText(run.table, run.pca, run.warps, TResultsSections());
  std::setlocale(LC_ALL, "C");
  if (german) {
    EXPECT_EQ(after, before);
  }
  for (size_t i = 1; i + 1 < before.size(); ++i)
    EXPECT_FALSE(before[i] == ',' && std::isdigit(static_cast<unsigned char>(before[i - 1])));
}

// A file that cannot be written is reported and leaves no partial file.
TEST(ResultsFile, WrittenCompleteOrNotAtAll)
{
  TRun run = Analyse({{0, 0, 3, 0, 0, 4}, {0, 0, 3, 0, 0, 5}, {0, 0, 4, 0, 0, 4}});
  TempFolder folder;
  const std::string file = folder.File("results.txt");
  WriteResultsFile(file, run.table, run.pca, run.warps, TResultsSections());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), ResultsText(run.table, run.pca, run.warps, TResultsSections()));
  const std::string missing = folder.File("no/such/folder/results.txt");
  EXPECT_ANY_THROW(WriteResultsFile(missing, run.table, run.pca, run.warps, TResultsSections()));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Hand-worked texts of the fixed number format.
TEST(ResultsFile, ScientificNumbers)
{
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  for (const Case c : {Case{-0.012345, 8, "-1.23450000E-002"}, Case{1e-100, 4, "1.0000E-100"},
                       Case{123456.0, 4, "1.2346E+005"}, Case{0.0, 8, "0.00000000E+000"}})
    EXPECT_EQ(ScientificText(c.value, c.decimals), c.text);
}
