#include "stats/shape/pca_results_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "document/measure/shape_model.h"
#include "document/measure/shape_model_import.h"
#include "framework/files/file_io.h"
#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "stats/shape/specimen_table.h"
#include "support/temp_folder.h"

namespace {

// Gives the user text of that name a translation while it lives.
class Translated {
public:
  Translated(const std::string& name, std::string text) : text_(std::move(text))
  {
    for (const ResourceString* s : ResourceString::All())
      if (s->Name() == name) string_ = s;
    if (string_) string_->SetTranslated(&text_);
  }
  ~Translated()
  {
    if (string_) string_->SetTranslated(nullptr);
  }
  bool Found() const { return string_ != nullptr; }

private:
  std::string text_;
  const ResourceString* string_ = nullptr;
};

// A 2D shape-space model of three landmarks with six components and a table of five
// specimens, one of them named with blanks.
class PCAResultsText : public ::testing::Test {
protected:
  void SetUp() override
  {
    for (const char* name : {"S", "N", "Me"}) {
      points_.push_back(TXRPoint::Build(0, 0));
      points_.back()->name = name;
      m_.points.push_back(points_.back().get());
    }
    m_.SetDataValid(true);
    m_.Samples = 5;
    m_.SumProcDist = 0.75;
    m_.SumSqProcDist = -123.45678;
    m_.ConsensusLnCS = 4.5;
    m_.Consensus = {0, -0.5, 0.5, 0.25, -0.5, 0.25};
    m_.Variances = {0.5, 0.25, 0.125, 0.0625, 0.03125, 0};
    m_.PCs.assign(6, T1DRealVector(6, 0.0));
    for (size_t r = 0; r < 6; ++r)
      for (size_t c = 0; c < 6; ++c) m_.PCs[r][c] = (r == c ? 0.75 : 0.0) + 0.01 * double(r) - 0.02 * double(c);
    for (int s = 0; s < 5; ++s) {
      T1DRealVector row{10.0 + s, std::log(10.0 + s)};
      for (int c = 0; c < 6; ++c) row.push_back(0.1 * (s + 1) - 0.05 * c);
      table_.PCScoresData.push_back(row);
      table_.GroupsData.push_back(s % 3);
      table_.NamesData.push_back(s == 2 ? "Case with blanks" : "S" + std::to_string(s));
    }
    table_.XData.assign(5, 0.0f);
  }

  std::vector<std::unique_ptr<TXRPoint>> points_;
  TXRPCA m_;
  TSpecimenTable table_;
  TempFolder folder_;
};

TEST_F(PCAResultsText, FileUsesTheRegionalFormatAndReadsBackExactly)
{
  TFormatSettings comma = FileFormatSettings;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  const std::string text = PCAResultsFileText(m_, table_, comma);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(text.substr(3, 8), "Space:\r\n");
  // "%16.8e": the negative value is one blank and 15 characters, with the user's
  // decimal separator.
  EXPECT_NE(text.find("Sum of Squared Procrustes distances:\r\n -1,2345678E+002\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\"Case with blanks\"  3,0000000E-001"), std::string::npos);
  EXPECT_NE(text.find("\"Case with blanks\" 2\r\n"), std::string::npos);

  const std::string file = folder_.File("results.txt");
  WriteFileAtomically(file, text);
  TXRPCA back;
  std::vector<std::unique_ptr<TXRPoint>> pts;
  for (TXRayElement* p : m_.points) {
    pts.push_back(TXRPoint::Build(0, 0));
    pts.back()->name = p->name;
    back.points.push_back(pts.back().get());
  }
  TSpecimenTable read;
  ASSERT_EQ(LoadDataFromFileExtended(back, file, read.PCScoresData, read.GroupsData,
                                     read.NamesData, read.XData, true),
            0);
  EXPECT_EQ(back.Consensus, m_.Consensus);
  EXPECT_DOUBLE_EQ(back.SumSqProcDist, m_.SumSqProcDist);
  // Five specimens: components 1..5 come back (the sixth, of variance 0, is beyond the
  // samples); the count of landmarks (3) no longer cuts them.
  for (size_t k = 0; k < 5; ++k) EXPECT_NEAR(back.Variances[k], m_.Variances[k], 1e-9) << k;
  EXPECT_EQ(read.NamesData, table_.NamesData);
  EXPECT_EQ(read.GroupsData, table_.GroupsData);
  for (size_t s = 0; s < 5; ++s) {
    EXPECT_NEAR(read.PCScoresData[s][0], table_.PCScoresData[s][0], 1e-9);
    for (size_t c = 2; c < 7; ++c) EXPECT_NEAR(read.PCScoresData[s][c], table_.PCScoresData[s][c], 1e-9);
  }
  // What was read writes a file that reads back to the same text.
  WriteFileAtomically(file, PCAResultsFileText(back, read, comma));
  TXRPCA again;
  again.points = back.points;
  TSpecimenTable read2;
  LoadDataFromFileExtended(again, file, read2.PCScoresData, read2.GroupsData, read2.NamesData,
                           read2.XData, true);
  EXPECT_EQ(PCAResultsFileText(again, read2, comma), PCAResultsFileText(back, read, comma));
}

TEST_F(PCAResultsText, ResultsLines)
{
  bool valid = false;
  const std::vector<std::string> lines = PCAResultsLines(m_, "Title", FileFormatSettings, valid);
  ASSERT_TRUE(valid);
  EXPECT_EQ(lines.front(), "------- Current Dataset: Title -------");
  const auto at = [&](const std::string& heading) {
    return std::find(lines.begin(), lines.end(), heading) - lines.begin();
  };
  EXPECT_EQ(lines[size_t(at("Points:")) + 3], " 3:  Me");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Data from 5 samples."), lines.end());
  // Five listed components of six; the broken stick of component k is 100 / 6 times
  // (1/k + ... + 1/6); the first: 100 / 6 * 2.45 = 40.8.
  const size_t v = size_t(at("Variance, %variance, %cumulative variance, broken-stick:"));
  EXPECT_EQ(lines[v + 1], "PC 1:    5.0000000E-001   51.6%   51.6%   40.8%");
  EXPECT_EQ(lines[v + 6], "Consensus ln(CS):");
  EXPECT_EQ(lines[size_t(at("RMS of Procrustes distances:")) + 1].size(), 16u);
  // Loadings: every row, five columns of 16 characters.
  const size_t l = size_t(at("PC Loadings:"));
  EXPECT_EQ(lines.size() - l - 1, 6u);
  EXPECT_EQ(lines.back().size(), 5u * 16);
}

// The headings follow the active translation in the text and in the file, and the file's
// translated sections read back: the reader looks for the same texts.
TEST_F(PCAResultsText, HeadingsFollowTheTranslationAndReadBack)
{
  const Translated loadings("shape_model_import.SLoadingsHeading", "Ladungen:");
  const Translated scores("shape_model_import.SScoresHeading", "Werte:");
  const Translated points("pca_results_text.SPoints", "Punkte:");
  ASSERT_TRUE(loadings.Found() && scores.Found() && points.Found());
  bool valid = false;
  const std::vector<std::string> lines = PCAResultsLines(m_, "Title", FileFormatSettings, valid);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ladungen:"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Punkte:"), lines.end());

  const std::string text = PCAResultsFileText(m_, table_, FileFormatSettings);
  EXPECT_EQ(text.find("PC Loadings:"), std::string::npos);
  EXPECT_NE(text.find("\r\nLadungen:\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nWerte:\r\n\"S0\""), std::string::npos);
  const std::string file = folder_.File("translated.txt");
  WriteFileAtomically(file, text);
  TXRPCA back;
  back.points = m_.points;
  TSpecimenTable read;
  ASSERT_EQ(LoadDataFromFileExtended(back, file, read.PCScoresData, read.GroupsData, read.NamesData,
                                     read.XData, true),
            0);
  ASSERT_EQ(back.PCs.size(), m_.PCs.size());
  EXPECT_NEAR(back.PCs[0][0], m_.PCs[0][0], 1e-9);
  ASSERT_EQ(read.PCScoresData.size(), 5u);
  EXPECT_NEAR(read.PCScoresData[4][2], table_.PCScoresData[4][2], 1e-9);
}

}  // namespace
