/*
 * Checks how element lists are written and read in two forms: tagged strings, and text blocks
 * closed by the word "end". Most tests write from or parse against short lists of stand-alone
 * points, where the number in the text is the point's index plus one and 0 means no element. The
 * rest cover quoted fields, the array that resolves numbers to elements, the line reader at the
 * end of its text and the number at the start of a text.
 */
#include "document/elements/element_io.h"

#include <cmath>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "document/elements/xray_point.h"
#include "framework/text/format_settings.h"
#include "math/text/text_helpers.h"

namespace {

// Turns no element away, so the block tests below depend on the text and its numbers alone.
bool AnyElement(const TXRayElement*)
{
  return true;
}

// Stand-alone points as the elements of a list of all elements.
struct PointList {
  // The pointers in all refer to points held by owned, so they last only as long as this
  // PointList.
  explicit PointList(size_t n)
  {
    for (size_t i = 0; i < n; ++i) {
      owned.push_back(std::make_unique<TXRPoint>());
      all.push_back(owned.back().get());
    }
  }
  std::vector<std::unique_ptr<TXRPoint>> owned;
  TElementList all;
};

TEST(ElementListFormat, TwentyOneEntriesOnTheFirstLineTwentyOnEachFurther)
{
  // The closing tag shares the line of the last number, so line breaks count lines: 41 entries are
  // 21 + 20 and just fit on two.
  const struct {
    size_t count;
    std::string lastLine;
    size_t lines;
  } cases[] = {
      {21, "\t<points>1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21</points>\n", 1},
      {22, "\t22</points>\n", 2},
      {41, "\t22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41</points>\n", 2}};
  for (const auto& c : cases) {
    PointList list(c.count);
    const std::string s = FormatPointsForStreamWrite(list.all, list.all, "points", 1);
    EXPECT_EQ(static_cast<size_t>(std::count(s.begin(), s.end(), '\n')), c.lines) << c.count;
    EXPECT_EQ(s.substr(s.size() - c.lastLine.size()), c.lastLine) << c.count;
  }
}

TEST(ElementListFormat, EmptyListsWriteNothingAndUnknownReferencesWriteZero)
{
  PointList list(2), other(2);
  EXPECT_EQ(FormatPointsForStreamWrite(list.all, {}, "points", 1), "");
  EXPECT_EQ(FormatIntArrayForStreamWrite({}, "modes", 1), "");
  // A point outside the list of all elements and a null pointer both become 0, so each still takes
  // up an entry.
  EXPECT_EQ(FormatPointsForStreamWrite(list.all, {other.all[0], nullptr}, "points", 0),
            "<points>0 0</points>\n");
  std::vector<TXRPoint*> pts = {other.owned[0].get()};
  other.owned[0]->SetXYZ(1.5, -2, 1e-7);
  EXPECT_EQ(FormatCoordsForStreamWrite(pts, "coords", 2), "\t\t<coords>1.5 -2 1E-7</coords>\n");
}

TEST(ElementListParse, WhiteSpaceSeparatesFields)
{
  EXPECT_TRUE(ReadPointsFromString("").empty());
  EXPECT_TRUE(ReadPointsFromString(" \t\r\n ").empty());
  // A tab or line break between two numbers separates them rather than joining them.
  EXPECT_EQ(ReadPointsFromString("3  5\t\n7"), (T1DIntegerArray{3, 5, 7}));
  EXPECT_EQ(ReadPointsFromString("1\r\n\t\t22 -3 "), (T1DIntegerArray{1, 22, -3}));
  EXPECT_THROW(ReadPointsFromString("1 x 3"), EConvertError);
  EXPECT_EQ(ReadFloatsFromString("1.5\t2e3\n-4"), (T1DRealVector{1.5, 2000, -4}));
  EXPECT_THROW(ReadFloatsFromString("1,5"), EConvertError);
}

TEST(ElementListParse, CoordinateTriplesUpToTheIncompleteOne)
{
  TXRayElement elem;
  TPointList pts;
  elem.ReadCoordsFromString("1 2 3\n4\t5 6", pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[1]->GetX(), 4);
  EXPECT_EQ(pts[1]->GetY(), 5);
  EXPECT_TRUE(pts[1]->GetValid());
  TPointList partial;
  // Seven numbers make two whole triples; the seventh starts a third without y and z. The call
  // throws, but the two points already added stay in the list.
  EXPECT_THROW(elem.ReadCoordsFromString("1 2 3 4 5 6 7", partial), std::out_of_range);
  EXPECT_EQ(partial.size(), 2u);

  // The text format's base block: pairs x y over the block's lines, up to "end".
  TTextLineReader block("\t 1.5 -2 3\r\n\t 4 end\r\n\tnext\r\n");
  TPointList pairs;
  elem.ReadCoordsFromFile(block, pairs);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0]->GetX(), 1.5);
  EXPECT_EQ(pairs[0]->GetY(), -2);
  // This pair spans the line break: 3 ends the first line and 4 opens the second.
  EXPECT_EQ(pairs[1]->GetX(), 3);
  EXPECT_EQ(pairs[1]->GetY(), 4);
  EXPECT_EQ(block.ReadLine(), "\tnext") << "the block ends at its end word";
}

TEST(QuotedFields, DoubledQuotesSurviveAndOldLinesSplitAsBefore)
{
  const std::string text = "say \"hi\" \"\" and \"\"\"\"";
  // The text already holds runs of quotes, so writing must double each one and reading must halve
  // them exactly once. Index 1 is the field after the leading 1.
  EXPECT_EQ(SplitFields(" 1 " + QuoteField(text) + " x")[1], text);
  EXPECT_EQ(QuoteField("a\"b"), "\"a\"\"b\"");
  // Lines of files written without doubled quotes split exactly as the classic splitter.
  const std::string oldLines[] = {" 12 DigPoint3D \"Sella turcica\" 1 2 3 \"\" 0 0 1",
                                  "  3 Area \"A B\"", " 4 Drawing \"x\" \"Line\" 0 $000000FF",
                                  " 5 Variable \"n\" \"Label\" \"\" \"0.#\" \"\" 1"};
  for (const std::string& line : oldLines)
    EXPECT_EQ(SplitFields(line), SplitQuoted(line, ' ')) << line;
}

TEST(TextBlocks, ReferenceBlockLayoutAndReading)
{
  PointList list(25);
  std::string file;
  WritePointsToFile(file, list.all,
                    std::vector<TXRayElement*>(list.all.begin(), list.all.begin() + 20));
  // After twenty references the end word stands on a line of its own; an empty list below writes
  // that line alone.
  EXPECT_EQ(file.substr(file.size() - 9), "\r\n\t end\r\n");
  TTextLineReader reader(file);
  std::vector<TXRayElement*> read;
  ReadPointsFromFile(reader, list.all, read, AnyElement);
  ASSERT_EQ(read.size(), 20u);
  EXPECT_EQ(read[19], list.all[19]);
  EXPECT_TRUE(reader.Eof());

  std::string empty;
  WritePointsToFile(empty, list.all, {});
  EXPECT_EQ(empty, "\t end\r\n");

  // In turn: number 26 where the list holds 25, text that runs out before the end word, an empty
  // line inside the block, and a word that is no number.
  struct Bad {
    const char* text;
  } bad[] = {{"\t 1 26 end\r\n"}, {"\t 1 2\r\n"}, {"\t 1\r\n\r\n\t end\r\n"}, {"\t 1 x end\r\n"}};
  for (const Bad& b : bad) {
    TTextLineReader r(b.text);
    std::vector<TXRayElement*> t;
    EXPECT_ANY_THROW(ReadPointsFromFile(r, list.all, t, AnyElement)) << b.text;
  }
  // The first line is passed over because it does not belong to a block. Then 0 gives a null entry
  // and 3 gives the element at index 2.
  TTextLineReader skipped("not a block line\r\n\t 0 3 end\r\n");
  std::vector<TXRayElement*> t;
  ReadPointsFromFile(skipped, list.all, t, AnyElement);
  EXPECT_EQ(t, (std::vector<TXRayElement*>{nullptr, list.all[2]}));
}

TEST(TextBlocks, IntegerBlockIntoAnArraySizedBeforehand)
{
  std::string file;
  WriteIntArrayToFile(file, {4, -1, 7});
  EXPECT_EQ(file, "\t 4 -1 7 end\r\n");
  T1DIntegerArray values(3);
  TTextLineReader r(file);
  ReadIntArrayFromFile(r, values);
  EXPECT_EQ(values, (T1DIntegerArray{4, -1, 7}));
  // The reader fills the array it is given and does not grow it, so the three numbers that fitted
  // above throw for two entries.
  T1DIntegerArray tooSmall(2);
  TTextLineReader r2(file);
  EXPECT_THROW(ReadIntArrayFromFile(r2, tooSmall), EElementRead);
}

TEST(ReadArray, IndicesAreBoundedAndResolved)
{
  TElementReadArray array;
  TXRPoint p;
  EXPECT_THROW(array.Store(kMaxElementIdx + 1, &p), EElementRead);
  EXPECT_THROW(array.Store(-3, &p), EElementRead);
  // Both refused calls leave the array empty, so a bad index causes no growth.
  EXPECT_EQ(array.Size(), 0u);
  array.Store(5, &p);
  // Storing at 5 makes 105 entries, a hundred more than the index: 104 is then an empty entry that
  // resolves to null, and 105 is out of range.
  EXPECT_EQ(array.Size(), 105u);
  EXPECT_EQ(array.Resolve(5), &p);
  EXPECT_EQ(array.Resolve(104), nullptr);
  TXRPoint q;
  // A filled entry refuses another element, yet storing null empties it again.
  EXPECT_THROW(array.Store(5, &q), EElementRead);
  array.Store(5, nullptr);
  EXPECT_EQ(array.Resolve(5), nullptr);
  EXPECT_EQ(array.Resolve(0), nullptr);
  EXPECT_THROW(array.Resolve(105), EElementRead);
}

TEST(ReadArray, EndOfFileIsAnError)
{
  TTextLineReader r("a\r\nb");
  EXPECT_EQ(r.ReadLine(), "a");
  // The last line counts even without a line break after it; only the read beyond it throws.
  EXPECT_EQ(r.ReadLine(), "b");
  EXPECT_THROW(r.ReadLine(), EElementRead);
}

// The leading number of a text, checked by hand and against its definition: the value
// of the longest prefix that reads as a number whole.
TEST(LeadingFloat, TheLongestLeadingNumber)
{
  struct Case {
    const char* text;
    double value;
  };
  // An exponent counts only with digits behind it: "1e+" falls back to 1, while "2e+1e" reads 2e+1
  // = 20. Overflow gives a signed infinity and underflow 0. A sign may stand before inf but not
  // before nan.
  const Case cases[] = {
      {"", 0},          {"abc", 0},       {"  ", 0},         {"-", 0},          {"+.", 0},
      {".", 0},         {"++5", 0},       {"+nan", 0},       {"e5", 0},         {"12", 12},
      {" \t-2.5 x", -2.5}, {"1.2.3", 1.2},  {"5.", 5},         {".5e1x", 5},      {"1e5x", 1e5},
      {"1e+", 1},       {"1E-2", 0.01},   {"2e+1e", 20},     {"3 4", 3},        {"7,5", 7},
      {"0AAAA", 0},     {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"inf", HUGE_VAL},
      {"-INFINITY", -HUGE_VAL}, {" +Inf5", HUGE_VAL}, {"1e-999", 0}};
  for (const Case& c : cases) EXPECT_EQ(LeadingFloat(c.text), c.value) << c.text;
  // NaN equals nothing and -0.0 equals 0, so neither can be told by the comparison above.
  EXPECT_TRUE(std::isnan(LeadingFloat("NaNx")));
  EXPECT_TRUE(std::signbit(LeadingFloat("-0.0abc")));

  // Tries the whole text and then ever shorter prefixes, so the first that converts is the
  // longest: "1.2.3" fails down to "1.2". With none left the value is 0.
  const auto byDefinition = [](const std::string& text) {
    double v = 0;
    for (size_t len = text.size(); len > 0; --len)
      if (TryStrToFloat(text.substr(0, len), v)) return v;
    return 0.0;
  };
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet = "0123456789..eE+-  \tinfaNx";
  for (int n = 0; n < 20000; ++n) {
    // Lengths run from 0 to 8, so the empty text is tried too.
    std::string text(random() % 9, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    const double expected = byDefinition(text), got = LeadingFloat(text);
    EXPECT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected))) << "[" << text << "]";
  }
}

}  // namespace
