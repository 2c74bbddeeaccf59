#include "platform/string_list.h"

#include <gtest/gtest.h>

#include "framework/files/file_io.h"
#include "framework/files/streams.h"
#include "test_files.h"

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
    EXPECT_EQ(Items(list), c.fields) << "text: " << c.text;
  }
}

TEST(StringList, DelimitedTextQuotesOnlyWhatNeedsIt)
{
  StringList list{"plain", "two words", "a,b", "say \"hi\"", ""};
  EXPECT_EQ(list.DelimitedText(), "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",");
  list.StrictDelimiter = true;
  EXPECT_EQ(list.DelimitedText(), "plain,two words,\"a,b\",\"say \"\"hi\"\"\",");
  EXPECT_EQ(StringList{""}.DelimitedText(), "\"\"");

  // Writing and reading back gives the same entries.
  StringList back;
  back.SetCommaText(StringList{"x y", "", "q\"", "Ω"}.CommaText());
  EXPECT_EQ(Items(back), (std::vector<std::string>{"x y", "", "q\"", "Ω"}));
}

TEST(StringList, TextSplitsAtEveryLineBreakKind)
{
  StringList list;
  list.SetText("a\r\nb\nc\rd\r\n");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  list.SetText("\r\n\r\nend");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"", "", "end"}));
  EXPECT_EQ(list.Text(), "\r\n\r\nend\r\n");
  list.LineBreak = "\n";
  EXPECT_EQ(list.Text(), "\n\nend\n");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, NamesAndValues)
{
  StringList list{"Width=10", "plain", "Path=a=b", "width=99"};
  EXPECT_EQ(list.Name(0), "Width");
  EXPECT_EQ(list.Name(1), "");
  EXPECT_EQ(list.ValueFromIndex(2), "a=b");
  EXPECT_EQ(list.Value("WIDTH"), "10");  // first match, case ignored
  EXPECT_EQ(list.Value("missing"), "");
  list.CaseSensitive = true;
  EXPECT_EQ(list.Value("width"), "99");
  list.CaseSensitive = false;

  list.SetValue("width", "11");
  EXPECT_EQ(list[0], "width=11");
  list.SetValue("New", "x");
  EXPECT_EQ(list[list.Count() - 1], "New=x");
  list.SetValue("Path", "");
  EXPECT_EQ(list.IndexOfName("Path"), -1);
  EXPECT_EQ(list.IndexOf("PLAIN"), 1);
}

TEST(StringList, SortIgnoresCaseAndKeepsEqualEntriesInOrder)
{
  StringList list{"beta", "Alpha", "alpha", "Gamma", "_x", "10", "9"};
  list.Sort();
  EXPECT_EQ(Items(list),
            (std::vector<std::string>{"10", "9", "_x", "Alpha", "alpha", "beta", "Gamma"}));
  list.CaseSensitive = true;
  list.Sort();
  EXPECT_EQ(Items(list),
            (std::vector<std::string>{"10", "9", "Alpha", "Gamma", "_x", "alpha", "beta"}));
}

TEST(StringList, EditingChecksIndexes)
{
  StringList list{"a", "c"};
  list.Insert(1, "b");
  list.Insert(3, "d");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "d"}));
  list.Delete(0);
  list.Exchange(0, 2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"d", "c", "b"}));
  EXPECT_THROW(list.Insert(5, "x"), std::out_of_range);
  EXPECT_THROW(list.Delete(3), std::out_of_range);
  EXPECT_THROW(list.Name(-1), std::out_of_range);
}

TEST(StringList, FileRoundTripDropsTheByteOrderMark)
{
  TempFolder folder;
  const std::string name = folder.File("lines.txt");
  MemoryStream raw(std::string("\xEF\xBB\xBF") + "first\r\nzweite Zeile äöü\nlast");
  raw.SaveToFile(name);
  StringList list;
  list.LoadFromFile(name);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"first", "zweite Zeile äöü", "last"}));

  list.LineBreak = "\n";
  list.SaveToFile(name);
  EXPECT_EQ(ReadWholeFile(name), "first\nzweite Zeile äöü\nlast\n");

  StringList untouched{"keep"};
  EXPECT_THROW(untouched.LoadFromFile(folder.File("missing.txt")), EFOpenError);
  EXPECT_EQ(Items(untouched), std::vector<std::string>{"keep"});
}

}  // namespace
