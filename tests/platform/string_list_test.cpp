/*
 * Checks how a StringList turns one string into items and finds them again. Delimited cases run
 * from a table, each on a fresh list; comma text, line-broken text and lookup have their own
 * tests. Whole item vectors are compared, so a lost, extra or reordered field fails.
 */
#include "platform/string_list.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Items(const StringList& list)
{
  return list.Items();
}

struct DelimitedCase {
  const char* text;
  char delimiter;
  bool strict;
  std::vector<std::string> fields;
};

// Worked by hand from the splitting rules: blanks split outside quotes unless strict,
// doubled quotes stand for one, a trailing delimiter adds an empty field.
const DelimitedCase kDelimitedCases[] = {
    {"a,b,c", ',', false, {"a", "b", "c"}},
    {"  a , b ", ',', false, {"a", "b"}},
    {"a b,c", ',', false, {"a", "b", "c"}},
    {"a b,c", ',', true, {"a b", "c"}},
    {"\"a, b\",c", ',', false, {"a, b", "c"}},
    {"\"say \"\"hi\"\"\",x", ',', false, {"say \"hi\"", "x"}},
    {"a,,b", ',', false, {"a", "", "b"}},
    {"a,", ',', false, {"a", ""}},
    {"a, ", ',', false, {"a"}},
    {"\"open", ',', false, {"open"}},
    {"", ',', false, {}},
    {"__Columns=1000;__Rows=800 x;\"q r\"",
     ';',
     false,
     {"__Columns=1000", "__Rows=800", "x", "q r"}},
    {"Müller;Ωmega", ';', true, {"Müller", "Ωmega"}},
};

TEST(StringList, DelimitedTextSplitsLikeTheTableSays)
{
  for (const DelimitedCase& c : kDelimitedCases) {
    StringList list;
    list.Delimiter = c.delimiter;
    list.StrictDelimiter = c.strict;
    list.SetDelimitedText(c.text);
    // EXPECT lets the loop go on after a mismatch, so the message names the failing row's text.
    EXPECT_EQ(Items(list), c.fields) << "text: " << c.text;
  }
}

TEST(StringList, CommaTextIgnoresTheListsOwnDelimiterSettings)
{
  StringList list;
  list.Delimiter = ';';
  list.StrictDelimiter = true;
  // Were the settings above in force, the commas would not split and "x y" would stay together.
  list.SetCommaText("x y,\"\",\"q\"\"\",Ω");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"x", "y", "", "q\"", "Ω"}));
}

TEST(StringList, TextSplitsAtEveryLineBreakKind)
{
  StringList list;
  list.SetText("a\r\nb\nc\rd\r\n");
  // A \r\n pair counts as one break, and the break at the end adds no empty item.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  list.SetText("\r\n\r\nend");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"", "", "end"}));
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, IndexOfIgnoresCaseUnlessAsked)
{
  StringList list{"Width", "plain", "width"};
  EXPECT_EQ(list.IndexOf("WIDTH"), 0);
  EXPECT_EQ(list.IndexOf("missing"), -1);
  list.CaseSensitive = true;
  // "Width" at 0 now differs in case, so the search goes on to 2.
  EXPECT_EQ(list.IndexOf("width"), 2);
}

}  // namespace
