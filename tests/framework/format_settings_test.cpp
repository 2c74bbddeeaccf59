/*
 * Pins down the exact texts that numbers are written as and the texts that are accepted back.
 * Format takes percent directives with a typed argument list, FormatFloat takes digit pictures,
 * and the StrTo functions read text, with Try and Def forms for input that may be bad. Hand-made
 * tables cover the rules and a fixture file covers the digit boundaries. Round trips tie writing
 * to reading, down to the last bit of a double.
 */
#include "framework/text/format_settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

namespace {

// One row for both real-number tables: the format is a percent directive in one and a digit
// picture in the other.
struct FormatCase {
  const char* format;
  double value;
  const char* expected;
};

// Expected texts worked out by hand from the formatting rules.
TEST(Format, RealNumbers)
{
  // Plain "%g" keeps 15 significant digits, so 1E15, which needs 16, switches to exponent form, as
  // does 1E-5. In "%16.8e" the 8 counts all digits, one before the point and seven after. Halves
  // round away from zero (0.125 gives 0.13), but 2.675 is stored as 2.6749999999999998 and gives
  // 2.67. A result that rounds to zero loses its minus sign.
  const FormatCase cases[] = {
      {"%g", 0.1, "0.1"},
      {"%g", 1.0 / 3.0, "0.333333333333333"},
      {"%g", 123456789012345.0, "123456789012345"},
      {"%g", 1e15, "1E15"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 1e-5, "1E-5"},
      {"%g", 1.5e-7, "1.5E-7"},
      {"%g", -2.5, "-2.5"},
      {"%g", 0.0, "0"},
      {"%g", 1e300, "1E300"},
      {"%.9g", static_cast<double>(0.1f), "0.100000001"},
      {"%.9g", 1234567890.0, "1.23456789E9"},
      {"%.9g", 123456789.0, "123456789"},
      {"%16.8e", 1.0, "  1.0000000E+000"},
      {"%16.8e", -123.456, " -1.2345600E+002"},
      {"%16.8e", 1e-300, "  1.0000000E-300"},
      {"%16.8e", 0.0, "  0.0000000E+000"},
      {"%16.8e", 9.99999999, "  1.0000000E+001"},
      {"%e", 0.1, "1.00000000000000E-001"},
      {"%5.1f", 3.14159, "  3.1"},
      {"%1.5f", 2.0, "2.00000"},
      {"%f", 0.125, "0.13"},
      {"%.2f", 2.675, "2.67"},
      {"%.0f", 0.5, "1"},
      {"%.1f", -0.04, "0.0"},
      {"%n", 1234567.891, "1,234,567.89"},
      {"%g", std::numeric_limits<double>::infinity(), "INF"},
      {"%g", -std::numeric_limits<double>::infinity(), "-INF"},
      {"%g", std::nan(""), "NAN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Format(c.format, {c.value}), c.expected) << c.format << " of " << c.value;
}

TEST(Format, IntegersStringsAndLayout)
{
  EXPECT_EQ(Format("%d", {-42}), "-42");
  EXPECT_EQ(Format("%.3d", {5}), "005");
  EXPECT_EQ(Format("%-4d|", {5}), "5   |");
  EXPECT_EQ(Format("%3u", {7u}), "  7");
  EXPECT_EQ(Format("%x", {255}), "FF");
  EXPECT_EQ(Format("%5s|%-5s|%.2s", {"abc", "de", "xyz"}), "  abc|de   |xy");
  // "1:" picks the argument by its index from 0, so the same list can be laid out in another
  // order.
  EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
  // "*" takes the width from the list ahead of the value: 4 is the width, 7 the number.
  EXPECT_EQ(Format("%*d", {4, 7}), "   7");
  EXPECT_EQ(Format("100%% of %s", {"it"}), "100% of it");
  // The magnitude of INT64_MIN does not fit a signed 64-bit integer, so negating it before making
  // digits would overflow.
  EXPECT_EQ(Format("%d", {static_cast<long long>(INT64_MIN)}), "-9223372036854775808");
}

TEST(Format, BadDirectivesRaise)
{
  // Argument types are not converted: a real is refused by "%d" and an integer by "%g". Too few
  // arguments, an unknown letter and a lone "%" at the end raise as well.
  EXPECT_THROW(Format("%d", {1.5}), EConvertError);
  EXPECT_THROW(Format("%g", {1}), EConvertError);
  EXPECT_THROW(Format("%s %s", {"one"}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  EXPECT_THROW(Format("50%", {}), EConvertError);
}

// Widths and precisions up to the limit make their text; beyond it (also past the range
// of an int) the directive is refused before any text is made, with its reason.
TEST(Format, WidthsAndPrecisionsAreBounded)
{
  // "1." plus 1000000 decimals makes 1000002 characters.
  EXPECT_EQ(Format("%.1000000f", {1.5}).size(), 1000002u);
  EXPECT_EQ(Format("%1000000s", {"a"}).size(), 1000000u);
  EXPECT_EQ(Format("%*d", {1000000, 7}).size(), 1000000u);
  const std::pair<const char*, TFormatArg> refused[] = {
      {"%.1000001f", 1.5},       {"%.2000000000f", 1.5}, {"%1000000000f", 1.5},
      {"%99999999999999999999d", 1}, {"%.3000000000d", 1},   {"%2000000000s", "x"},
  };
  for (const auto& [format, arg] : refused) {
    SCOPED_TRACE(format);
    try {
      Format(format, {arg});
      ADD_FAILURE() << "not refused";
    } catch (const EConvertError& e) {
      // The whole message is compared, so a number too long for an int must give the same reason
      // as one just past the limit.
      EXPECT_EQ(std::string(e.what()), std::string("Format '") + format +
                                           "': a width or precision above 1000000 is not supported");
    }
  }
  // A width passed as an argument is held to the same limit as one written in the format.
  EXPECT_THROW(Format("%*d", {1000001, 7}), EConvertError);
}

TEST(Format, UsesTheSettingsDecimalSeparator)
{
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  EXPECT_EQ(Format("%g", {2.5}, comma), "2,5");
  EXPECT_EQ(Format("%n", {1234.5}, comma), "1.234,50");
  // Without a settings argument the point is still used; the local settings above reach only the
  // calls they are passed to.
  EXPECT_EQ(Format("%g", {2.5}), "2.5");
}

TEST(FormatFloat, Pictures)
{
  // "0" forces a digit and "#" shows one only if needed, so 0.5 under "#.##" has no leading zero.
  // Semicolons separate the positive, negative and zero sections; the negative section gets the
  // magnitude, so -5 under "(0)" shows "(5)" with no minus. Quoted text is copied as it is, and an
  // empty picture gives the general form.
  const FormatCase cases[] = {
      {"0.###", 1.23456, "1.235"},
      {"0.###", 2.0, "2"},
      {"0.###", -0.0004, "0"},
      {"0.###", -1.5, "-1.5"},
      {"0.#", 0.25, "0.3"},
      {"0.00", 0.125, "0.13"},
      {"0.00", 2.675, "2.67"},
      {"0.######", 1.0 / 3.0, "0.333333"},
      {"#,##0.0", 1234567.25, "1,234,567.3"},
      {"#.##", 0.5, ".5"},
      {"000", 7.0, "007"},
      {"0.00E+00", 12345.0, "1.23E+04"},
      {"0.00E-00", 0.00012345, "1.23E-04"},
      {"0;(0)", -5.0, "(5)"},
      {"0.0;-0.0;'zero'", 0.0, "zero"},
      {"0.0' mm'", 3.14, "3.1 mm"},
      {"", 0.1, "0.1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.format << " of " << c.value;
}

// Texts from an independent decimal rounding of each value's 17 significant digits
// (tests/tools/framework_format_reference.py): digit-boundary rounding, the switch
// between fixed and exponent form, denormals, -0 and the largest double.
TEST(Format, MatchesDecimalReference)
{
  std::ifstream in(std::string(MORVANE_TEST_DATA) + "/framework/format_reference.tsv");
  ASSERT_TRUE(in) << "missing fixture";
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    std::string format, hex, expected;
    std::getline(row, format, '\t');
    std::getline(row, hex, '\t');
    // Read up to the line end rather than to a blank, so padding spaces in the expected text are
    // kept.
    std::getline(row, expected);
    const bool negative = hex[0] == '-';
    // std::from_chars takes hexadecimal digits without the "0x" prefix, so "-0x1p-3" is cut to
    // "1p-3". The sign is put back by negation, which also turns 0 into -0. Hexadecimal input
    // gives the exact double, with no decimal rounding before the one under test.
    const std::string body = hex.substr(negative ? 3 : 2);  // without sign and "0x"
    double x = 0;
    std::from_chars(body.data(), body.data() + body.size(), x, std::chars_format::hex);
    x = negative ? -x : x;
    const std::string got = format[0] == '%' ? Format(format, {x}) : FormatFloat(format, x);
    EXPECT_EQ(got, expected) << format << " of " << hex;
    ++checked;
  }
  // Fails if the fixture holds only comments or blank lines, where the loop would pass without
  // checking anything.
  EXPECT_GT(checked, 0);
}

TEST(StrToFloat, AcceptsFileNumbersOnly)
{
  EXPECT_EQ(StrToFloat("1.5"), 1.5);
  EXPECT_EQ(StrToFloat(" -2.5E3 "), -2500.0);
  EXPECT_EQ(StrToFloat(".5"), 0.5);
  EXPECT_EQ(StrToFloat("5."), 5.0);
  EXPECT_EQ(StrToFloat("+1e-2"), 0.01);
  // The texts "%g" writes for non-finite values read back with their sign.
  const struct {
    const char* text;
    double expected;
  } infinities[] = {{"INF", HUGE_VAL},     {"+inf", HUGE_VAL},  {"-INF", -HUGE_VAL},
                    {" -Inf ", -HUGE_VAL}, {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}};
  for (const auto& c : infinities) EXPECT_EQ(StrToFloat(c.text), c.expected) << c.text;
  EXPECT_EQ(StrToFloat(Format("%g", {-HUGE_VAL})), -HUGE_VAL);
  EXPECT_TRUE(std::isnan(StrToFloat("nan")));
  double v = 0;
  // A decimal comma, a dangling exponent, inner blanks and hexadecimal are refused, although
  // blanks around a number are accepted above.
  for (const char* bad : {"", "1,5", "abc", "1e", "1.2.3", "--1", "1 2", "0x10"})
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
  try {
    StrToFloat("abc");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  EXPECT_EQ(StrToFloatDef("x", 7.0), 7.0);
}

TEST(StrToFloat, SeventeenDigitsRoundTripExactly)
{
  // Seventeen significant digits are enough to identify any double, so the comparison is exact.
  // The list includes the smallest denormal, the largest finite value and a widened float.
  for (double x : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-200, 6.02214076e23, -123.456, 5e-324,
                   1.7976931348623157e308, static_cast<double>(0.3f)}) {
    const std::string text = Format("%.17g", {x});
    EXPECT_EQ(StrToFloat(text), x) << text;
  }
}

// Beyond the double range a value is read as the floating-point unit would give it:
// zero below, infinity above, whichever way the digits and the exponent put it there.
TEST(StrToFloat, OutOfRangeByMagnitudeNotByExponentSign)
{
  const std::string zeros(400, '0');
  // The digits and the exponent must be weighed together: 1 followed by 400 zeros with e-50 is
  // 1E350, still above the range, while 400 zeros after the point and e+20 leave 1E-381, below the
  // smallest denormal.
  const struct {
    std::string text;
    double expected;
  } cases[] = {
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"0." + zeros + "1", 0.0},
      {"-0." + zeros + "1e+20", -0.0},
      {"1" + zeros, HUGE_VAL},
      {"1" + zeros + "e-50", HUGE_VAL},
      {"-1" + zeros + ".5e-80", -HUGE_VAL},
      {"1e-99999999999999999999", 0.0},
  };
  for (const auto& c : cases) {
    // Starts at a value no case expects, so a success that leaves the output unset is caught.
    double v = 7;
    ASSERT_TRUE(TryStrToFloat(c.text, v)) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
    // -0.0 == 0.0 holds, so the equality above cannot see a lost sign on zero.
    EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text;
  }
}

TEST(StrToInt, DecimalHexAndRange)
{
  EXPECT_EQ(StrToInt(" 12 "), 12);
  EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(StrToInt("$FF"), 255);
  EXPECT_EQ(StrToInt("0x10"), 16);
  int32_t v = 0;
  // Eight hexadecimal digits are the 32 bits, as colours are written; a sign or a ninth
  // digit puts the value out of range.
  EXPECT_EQ(StrToInt("$FFFFFFFF"), -1);
  EXPECT_EQ(StrToInt("0x80000000"), INT32_MIN);
  EXPECT_EQ(StrToInt("$7FFFFFFF"), INT32_MAX);
  // With a sign the digits are a magnitude: 0x80000000 negated is exactly INT32_MIN and fits,
  // while -$FFFFFFFF in the list below does not.
  EXPECT_EQ(StrToInt("-$80000000"), INT32_MIN);
  for (const char* bad : {"2147483648", "4294967295", "-2147483649", "$100000000", "-$FFFFFFFF",
                          "", "1.0", "12a", "-", "$"})
    EXPECT_FALSE(TryStrToInt(bad, v)) << bad;
  EXPECT_THROW(StrToInt("x"), EConvertError);
  EXPECT_EQ(StrToIntDef("x", -1), -1);
  int64_t big = 0;
  ASSERT_TRUE(TryStrToInt64("9223372036854775807", big));
  EXPECT_EQ(big, INT64_MAX);
}

TEST(FileFormatSettings, FixedWhateverTheLocale)
{
  // Fills the global settings checked below, so the test does not depend on what ran earlier.
  InitFileFormatSettings();
  EXPECT_EQ(FileFormatSettings.DecimalSeparator, '.');
  EXPECT_EQ(FileFormatSettings.ThousandSeparator, ',');
  EXPECT_EQ(FileFormatSettings.DateSeparator, '-');
  EXPECT_EQ(FileFormatSettings.ShortDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(FileFormatSettings.LongTimeFormat, "hh:mm:ss.zzz");
}

}  // namespace
