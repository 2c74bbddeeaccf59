#include "ui/editors/variables/norm_grid_text.h"

#include <gtest/gtest.h>

#include "ui/editors/base/shown_numbers.h"

namespace {

const TFormatSettings kPoint{};

TFormatSettings CommaFormat()
{
  TFormatSettings s;
  s.DecimalSeparator = ',';
  s.ThousandSeparator = '.';
  return s;
}

using Cell = std::optional<std::string>;

TEST(NormGridText, PasteSplitsByTabWhenAnyTabElseByBlank)
{
  struct Case {
    std::string text;
    std::vector<std::array<Cell, 4>> rows;
    bool failed;
  };
  const Case cases[] = {
      // Four blank-separated numbers make one row.
      {"5 7 12.5 1.25\r\n", {{"5", "7", "12.5", "1.25"}}, false},
      // One tab anywhere: blanks no longer separate, so the line is one field, no number.
      {"5 7 12.5 1.25\r\n\t\r\n", {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}}, true},
      // A fifth field after a trailing tab does not count.
      {"1\t2\t3\t4\t\n", {{"1", "2", "3", "4"}}, false},
      // Two separators in a row give an empty field, which is not a number.
      {"1\t\t3\t4", {{"1", std::nullopt, "3", "4"}}, true},
      // Blank lines and lines of empty fields are skipped; a short line sets what it has.
      {"\n\t\t\n8\t9\n", {{"8", "9", std::nullopt, std::nullopt}}, false},
      // A word in the third field of the second line.
      {"1 2 3 4\n5 6 x 8\n", {{"1", "2", "3", "4"}, {"5", "6", std::nullopt, "8"}}, true},
      // A thousands separator makes a number unreadable.
      {"1,000 2 3 4", {{std::nullopt, "2", "3", "4"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TNormPaste paste = PasteNormText(c.text, kPoint);
    ASSERT_EQ(paste.rows.size(), c.rows.size());
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t k = 0; k < 4; ++k) EXPECT_EQ(paste.rows[r][k], c.rows[r][k]) << r << "," << k;
    EXPECT_EQ(paste.failed, c.failed);
  }
}

TEST(NormGridText, PasteReadsAtMostAThousandLines)
{
  std::string text;
  for (int i = 0; i < 1200; ++i) text += std::to_string(i) + " 1 2 3\n";
  const TNormPaste paste = PasteNormText(text, kPoint);
  ASSERT_EQ(paste.rows.size(), 1000u);
  EXPECT_EQ(paste.rows.back()[0], "999");
}

TEST(NormGridText, PasteReadsTheUsersDecimalComma)
{
  const TNormPaste paste = PasteNormText("6,5\t7\t1.5\t2", CommaFormat());
  ASSERT_EQ(paste.rows.size(), 1u);
  EXPECT_EQ(paste.rows[0][0], "6,5");
  EXPECT_EQ(paste.rows[0][2], std::nullopt);
  EXPECT_TRUE(paste.failed);
}

TEST(NormGridText, RowsBecomeNormsSkippingRowsThatAreNotAllNumbers)
{
  const std::vector<TNormCells> rows{{"6", "9", "81.5", "-3"},
                                     {"9", "", "80", "3"},
                                     {"12", "15", "79.25", "2.5"},
                                     {"", "", "", ""}};
  const TNormList norms = NormsOfRows(rows, {}, kPoint);
  ASSERT_EQ(norms.size(), 2u);
  EXPECT_DOUBLE_EQ(norms[0]->StartAge, 6);
  EXPECT_DOUBLE_EQ(norms[0]->EndAge, 9);
  EXPECT_DOUBLE_EQ(norms[0]->Mean, 81.5);
  EXPECT_DOUBLE_EQ(norms[0]->StDev, 3);  // a typed minus sign is dropped
  EXPECT_DOUBLE_EQ(norms[1]->Mean, 79.25);
}

TEST(NormGridText, CopyAndPasteRoundTripThroughTheNorms)
{
  std::vector<TNormalValue> loaded{{6, 9, 81.5, 3}, {9, 12.25, 80.125, 2.75}};
  std::vector<TNormCells> rows;
  for (const TNormalValue& n : loaded) rows.push_back(NormCells(n, kPoint));
  rows.push_back({"", "", "", ""});
  const std::string text = NormRowsText(rows);
  EXPECT_EQ(text, "6\t9\t81.5\t3\r\n9\t12.25\t80.125\t2.75\r\n\t\t\t\r\n");

  const TNormPaste paste = PasteNormText(text, kPoint);
  EXPECT_FALSE(paste.failed);
  std::vector<TNormCells> pasted;
  for (const auto& row : paste.rows) pasted.push_back({*row[0], *row[1], *row[2], *row[3]});
  const TNormList norms = NormsOfRows(pasted, {}, kPoint);
  ASSERT_EQ(norms.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(norms[i]->StartAge, loaded[i].StartAge);
    EXPECT_DOUBLE_EQ(norms[i]->EndAge, loaded[i].EndAge);
    EXPECT_DOUBLE_EQ(norms[i]->Mean, loaded[i].Mean);
    EXPECT_DOUBLE_EQ(norms[i]->StDev, loaded[i].StDev);
  }
}

TEST(NormGridText, StoringKeepsDigitsTheGridDoesNotShow)
{
  // Three decimals are enough for the grid, but storing an edit elsewhere must not round
  // the other cells to what they show.
  const std::vector<TNormalValue> loaded{{6, 9, 81.23456, 3}};
  TNormCells cells = NormCells(loaded[0], kPoint);
  EXPECT_EQ(cells[2], "81.235");
  cells[0] = "7";
  const TNormList norms = NormsOfRows({cells}, loaded, kPoint);
  ASSERT_EQ(norms.size(), 1u);
  EXPECT_DOUBLE_EQ(norms[0]->StartAge, 7);
  EXPECT_EQ(norms[0]->Mean, 81.23456);
}

TEST(ShownNumbers, ReadBackKeepsTheStoredValueUntilTheTextChanges)
{
  const double stored = 123.4567891;
  const std::string shown = ShownNumber("0.##", stored, 10, kPoint);
  EXPECT_EQ(ReadBackNumber(shown, "0.##", stored, 10, kPoint), stored);
  EXPECT_EQ(ReadBackNumber("1.5", "0.##", stored, 10, kPoint), 15);
  EXPECT_EQ(ReadBackNumber("-2", "0.##", stored, 10, kPoint), -20);
  EXPECT_EQ(ReadBackNumber("1,5", "0.##", stored, 10, kPoint), std::nullopt);
  EXPECT_EQ(ReadBackNumber("1,5", "0.##", stored, 10, CommaFormat()), 15);
}

}  // namespace
