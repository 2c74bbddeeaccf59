/*
 * Pins the exact output of the text helpers, mostly through tables of input and expected result.
 * The two splitters differ on purpose in what they do with empty pieces, and the shortening and
 * position functions count characters, not bytes, which the accented inputs check.
 */
#include "math/text/text_helpers.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::string>;

TEST(SplitQuoted, QuotedGroupsAndSeparatorRuns)
{
  const struct {
    const char* text;
    Items items;
  } cases[] = {
      {"word  \"two words\" last", {"word", "two words", "last"}},
      {"  lead and trail  ", {"lead", "and", "trail"}},
      {"a \"\" b", {"a", "", "b"}},
      {"x \"unclosed a b", {"x", "unclosed a b"}},
      {"\"solo\"", {"solo"}},
      {"\"ab\"cd ef", {"ab", "cd", "ef"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitQuoted(c.text, ' '), c.items) << c.text;
  // A run of separators makes no empty items; only an empty pair of quotes does, and a separator
  // inside quotes does not split.
  EXPECT_EQ(SplitQuoted("1,,\"2,3\",4", ','), (Items{"1", "2,3", "4"}));
}

TEST(SplitQuoted, MaxKeepsTheRestAsOneItem)
{
  // The rest begins at the separator that ended the eighth item, hence its leading comma.
  EXPECT_EQ(SplitQuotedMax("v1,v2,v3,v4,v5,v6,v7,v8,v9,v10", ',', 8),
            (Items{"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", ",v9,v10"}));
  EXPECT_EQ(SplitQuotedMax("a b c", ' ', 5), (Items{"a", "b", "c"}));
  EXPECT_EQ(SplitQuotedMax("a \"b c\"", ' ', 1), (Items{"a", " \"b c"}));
}

TEST(ParseDelimitedFields, QuotesTrimmingAndSeparators)
{
  const struct {
    const char* text;
    char sep;
    Items fields;
  } cases[] = {
      {"a,\"say \"\"hi\"\"\",c", ',', {"a", "say \"hi\"", "c"}},
      {"one   two", ' ', {"one", "two"}},
      {" x , y ,", ',', {"x", "y", ""}},
      {"", ',', {""}},
      {"a, \"b\" ,c", ',', {"a", " b ", "c"}},  // text outside the quotes stays
      {"\"a,b\"\tc", '\t', {"a,b", "c"}},
      {"\"\"", ',', {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDelimitedFields(c.text, c.sep), c.fields) << c.text;
  // Unlike SplitQuoted, each comma here ends a field, so 250 commas give 251 empty ones and empty
  // text gives one.
  EXPECT_EQ(ParseDelimitedFields(std::string(250, ','), ',').size(), 251u);
}

TEST(TextHelpers, StripCharacters)
{
  EXPECT_EQ(StripOuterChar("\"word\"", "\""), "word");
  EXPECT_EQ(StripOuterChar("\"\"\"", "\""), "");
  // The whole run of the character goes, not just one: both leading zeros are removed here.
  EXPECT_EQ(StripLeadingChar("00120", "0"), "120");
  EXPECT_EQ(StripTrailingChar("00120", "0"), "0012");
  EXPECT_EQ(StripLeadingChar("aAb", "A"), "aAb");  // case-sensitive
  EXPECT_EQ(StripOuterChar("xxaxx", "xx"), "xxaxx");  // more than one character
  EXPECT_EQ(StripOuterChar("\xC3\xA9"
                           "a\xC3\xA9",
                           "\xC3\xA9"),
            "a");  // one character, two bytes
  EXPECT_EQ(StripAmpersands("&File && &Edit"), "File  Edit");
}

TEST(TextHelpers, ShortFormsOfNames)
{
  // Blanks are removed before the cut to eight characters; a tab is kept and counts as one.
  EXPECT_EQ(CompactName8("Upper Jaw Outline"), "UpperJaw");
  EXPECT_EQ(CompactName8("a\tb c"), "a\tbc");
  EXPECT_EQ(CompactName8("Ünterkiefer Kante"), "Ünterkie");
  EXPECT_EQ(WordInitials("Upper Jaw"), "UJ");
  EXPECT_EQ(WordInitials("\"Upper Jaw\" Élan"), "UÉ");

  const std::string s16 = "ABCDEFGHIJKLMNOP";
  // The front gets (n - 3) / 2 characters, rounded down, and the back one more: 7 / 2 gives 3 and
  // 4, and so does 6 / 2.
  EXPECT_EQ(EllipsizeMiddle(s16, 10), "ABC...MNOP");  // n - 3 odd: n characters
  EXPECT_EQ(EllipsizeMiddle(s16, 9), "ABC...MNOP");  // n - 3 even: n + 1
  EXPECT_EQ(EllipsizeMiddle(s16, 16), s16);
  EXPECT_EQ(EllipsizeMiddle(s16, 0), "...");
  EXPECT_EQ(EllipsizeMiddle("äöüäöüäöüä", 7), "äö...öüä");
}

TEST(TextHelpers, WrapTextIndented)
{
  // The width leaves out the indenting tabs, and the last line ends in a newline too.
  EXPECT_EQ(WrapTextIndented("abcdefg", 3, 2), "\t\tabc\n\t\tdef\n\t\tg\n");
  EXPECT_EQ(WrapTextIndented("abcdef", 3, 0), "abc\ndef\n");
  EXPECT_EQ(WrapTextIndented("", 80, 1), "");
  EXPECT_EQ(WrapTextIndented("äöü", 2, 0), "äö\nü\n");
}

TEST(TextHelpers, NumberedNamePattern)
{
  // The last run of digits, with a sign directly before it, is replaced by its length in brackets;
  // first and last are its 1-based ends. In "img-012.tif" the run "-012" covers 4 to 7, so the
  // pattern holds 7 - 4 + 1 = 4.
  const struct {
    const char* name;
    const char* pattern;
    int first, last;
  } cases[] = {
      {"img-012.tif", "img[4].tif", 4, 7}, {"slice10.png", "slice[2].png", 6, 7},
      {"123.png", "[3].png", 1, 3},        {"+5", "[2]", 1, 2},
      {"a1b22c", "a1b[2]c", 4, 5},         {"nodigits.png", "", 0, 0},
      {"é7.png", "é[1].png", 2, 2},  // positions count characters
  };
  for (const auto& c : cases) {
    // Starting at -1 shows that a name without digits really sets both positions to 0.
    int32_t first = -1, last = -1;
    EXPECT_EQ(NumberedNamePattern(c.name, first, last), c.pattern) << c.name;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(last, c.last) << c.name;
  }
}

}  // namespace
