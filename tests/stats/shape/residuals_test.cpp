/*
 * Checks the replacing of scores by their residuals from a regression on X, and the appending of
 * such residuals as new specimens. CalcResiduals works on the table in place and returns an empty
 * text on success or the reason for refusing. The expected residuals come from numpy, for one line
 * over all specimens and for a separate curve in each group. A refusal must leave the scores and
 * the number of specimens unchanged.
 */
#include "stats/shape/residuals.h"

#include <gtest/gtest.h>

#include <functional>

#include "stats/shape/shape_fixture.h"

namespace {

// Compares the rows of got from index first onward. The loops follow expected, so further rows in
// got go unnoticed, and got must hold at least first + expected.size() rows.
void ExpectRowsNear(const T2DRealArray& got, const T2DRealArray& expected, size_t first)
{
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t c = 0; c < expected[i].size(); ++c)
      EXPECT_NEAR(got[first + i][c], expected[i][c], 1e-10) << "row " << i << " column " << c;
}

TEST(Residuals, ReplaceEqualsNumpyOverallAndByGroup)
{
  const auto ref = LoadReference("shape_table");
  // The index is the group and the value the degree of its curve: a line, a parabola and a cubic.
  TRegressionKinds kinds{};
  kinds[0] = 1;
  kinds[1] = 2;
  kinds[2] = 3;
  for (auto [mode, name] : {std::pair{TResidualMode::OverallReplace, "overall"},
                            std::pair{TResidualMode::ByGroupReplace, "bygroup"}}) {
    TSpecimenTable table = SpecimenTableOf(ref);
    // An impossible limit is planted so that the reset to 0 can be seen below.
    table.XMin = -1;
    ASSERT_EQ(CalcResiduals(table, mode, kinds, 4), "");
    ExpectRowsNear(table.PCScoresData, ref.at(name), 0);
    EXPECT_EQ(table.XMin, 0);
    EXPECT_TRUE(table.PlotDataChanged);
  }
}

TEST(Residuals, AddAppendsResidualCopies)
{
  const auto ref = LoadReference("shape_table");
  TSpecimenTable table = SpecimenTableOf(ref);
  TRegressionKinds kinds{};
  kinds[0] = 1;
  kinds[2] = 3;  // group 1 keeps its scores
  ASSERT_EQ(CalcResiduals(table, TResidualMode::ByGroupAdd, kinds, 4), "");
  const size_t S = ref.at("rows").size();
  // The loop reads rows S to 2 * S - 1, so a wrong count must end the test here.
  ASSERT_EQ(table.Count(), 2 * S);
  ExpectRowsNear(table.PCScoresData, ref.at("rows"), 0);
  for (size_t i = 0; i < S; ++i) {
    EXPECT_EQ(table.NamesData[S + i], table.NamesData[i] + "_r");
    EXPECT_EQ(table.GroupsData[S + i], table.GroupsData[i]);
    EXPECT_EQ(table.XData[S + i], 0.0f);
    // Group 1 (kind 0) is copied as it is; groups 0 and 2 carry numpy's residuals.
    const T1DRealVector& expected = ref.at(table.GroupsData[i] == 1 ? "rows" : "bygroup")[i];
    for (size_t c = 0; c < expected.size(); ++c)
      EXPECT_NEAR(table.PCScoresData[S + i][c], expected[c], 1e-10) << "row " << i << " column " << c;
  }
}

// Adding twice doubles the table twice; the copies of copies carry the suffix twice and,
// like every residual copy, X = 0.
TEST(Residuals, AddingTwiceDoublesTheTableTwice)
{
  const auto ref = LoadReference("shape_table");
  TSpecimenTable table = SpecimenTableOf(ref);
  const size_t S = table.Count();
  ASSERT_EQ(CalcResiduals(table, TResidualMode::OverallAdd, TRegressionKinds{}, 4), "");
  // The copies of the first call have X = 0, but the originals still differ in X, so the line over
  // the doubled table can be fitted.
  ASSERT_EQ(CalcResiduals(table, TResidualMode::OverallAdd, TRegressionKinds{}, 4), "");
  ASSERT_EQ(table.Count(), 4 * S);
  // The second call appends a copy of all 2 * S rows in order. Rows from 2 * S are copies of
  // originals, and rows from 3 * S are copies of the first copies.
  EXPECT_EQ(table.NamesData[3 * S], table.NamesData[0] + "_r_r");
  EXPECT_EQ(table.NamesData[2 * S], table.NamesData[0] + "_r");
  for (size_t i = S; i < 4 * S; ++i) EXPECT_EQ(table.XData[i], 0.0f) << i;
  EXPECT_EQ(table.PCScoresData[3 * S].size(), 6u);  // K + 2 columns
}

// Every mode ends with its message and the table as it was: the checks of the input, and
// the overall line that cannot be fitted, even by groups whose kinds fit nothing.
TEST(Residuals, RefusalsLeaveTheTable)
{
  const auto ref = LoadReference("shape_table");
  const TSpecimenTable good = SpecimenTableOf(ref);
  struct Case {
    const char* what;
    std::function<void(TSpecimenTable&)> spoil;
    TResidualMode mode;
    std::string message;
  };
  const Case cases[] = {
      {"no X", [](TSpecimenTable& t) { t.XData.clear(); }, TResidualMode::OverallReplace,
       "There are no assigned X values for computing the regression"},
      {"short X", [](TSpecimenTable& t) { t.XData.pop_back(); }, TResidualMode::ByGroupAdd,
       "Caution: X values were not equal to the number of specimens.\nPlease make sure they are valid"},
      {"equal X by groups", [](TSpecimenTable& t) { t.XData.assign(t.XData.size(), 3.0f); },
       TResidualMode::ByGroupAdd, "All X values are equal: there is no regression on X"},
      {"one specimen by groups", [](TSpecimenTable& t) { t.DeleteRows(1, t.Count() - 1); },
       TResidualMode::ByGroupReplace, "At least two specimens are needed for a regression on X"},
  };
  for (const Case& c : cases) {
    TSpecimenTable table = good;
    c.spoil(table);
    // The snapshot is taken after the damage, because the refusal must preserve the table as it
    // was handed over.
    const TSpecimenTable before = table;
    EXPECT_EQ(CalcResiduals(table, c.mode, TRegressionKinds{}, 4), c.message) << c.what;
    EXPECT_EQ(table.PCScoresData, before.PCScoresData) << c.what;
    EXPECT_EQ(table.Count(), before.Count()) << c.what;
  }
  // This table has no X values either, yet the lack of specimens is what gets reported.
  TSpecimenTable empty;
  EXPECT_EQ(CalcResiduals(empty, TResidualMode::OverallAdd, TRegressionKinds{}, 4), "There are no valid specimens");
}

}  // namespace
