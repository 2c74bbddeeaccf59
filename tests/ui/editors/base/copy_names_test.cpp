/*
 * Checks through tables of cases how a series of copies is named and which count texts are
 * accepted.
 */
#include "ui/editors/base/copy_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CopySeriesNames, PadsTheNumberToTheDigitsOfTheCount)
{
  struct Case {
    int32_t n;
    std::vector<std::string> names;
  };
  // A single copy keeps the bare name, and a zero or negative count gives no names.
  const Case cases[] = {
      {1, {"P"}},
      {0, {}},
      {-3, {}},
      {3, {"P 1", "P 2", "P 3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CopySeriesNames("P", c.n), c.names) << c.n;

  // The width follows the count: 12 has two digits, so 1 becomes 01, and 100 has three, so 7
  // becomes 007.
  const std::vector<std::string> twelve = CopySeriesNames("P", 12);
  ASSERT_EQ(twelve.size(), 12u);
  EXPECT_EQ(twelve.front(), "P 01");
  EXPECT_EQ(twelve[8], "P 09");
  EXPECT_EQ(twelve.back(), "P 12");
  EXPECT_EQ(CopySeriesNames("A", 100)[6], "A 007");
}

TEST(ParseCopiesCount, TakesOnlyWholeNumbersThatFit)
{
  struct Case {
    const char* text;
    std::optional<int32_t> count;
  };
  // Surrounding blanks and a plus sign pass; the last row is the largest int32_t, and the
  // eleven-digit text overflows.
  const Case cases[] = {{"12", 12},
                        {" 7 ", 7},
                        {"0", 0},
                        {"+4", 4},
                        {"", std::nullopt},
                        {"  ", std::nullopt},
                        {"1x", std::nullopt},
                        {"abc", std::nullopt},
                        {"99999999999", std::nullopt},
                        {"2147483647", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(ParseCopiesCount(c.text), c.count) << '"' << c.text << '"';
}

}  // namespace
