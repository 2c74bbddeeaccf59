#include "framework/text/ansi_codepage.h"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(AnsiCodePage, KnownCharacters)
{
  struct Case {
    std::string ansi, utf8;
  };
  // Windows-1252 code chart: 80 euro, 8A S caron, 99 trade mark, 9F Y diaeresis,
  // A0 no-break space, E9 e acute, FF y diaeresis.
  const Case cases[] = {{"\x80", "\xE2\x82\xAC"}, {"\x8A", "\xC5\xA0"}, {"\x99", "\xE2\x84\xA2"},
                        {"\x9F", "\xC5\xB8"},     {"\xA0", "\xC2\xA0"}, {"\xE9", "\xC3\xA9"},
                        {"\xFF", "\xC3\xBF"},     {"plain", "plain"}};
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
    bool lossless = false;
    EXPECT_EQ(Utf8ToAnsi(c.utf8, &lossless), c.ansi);
    EXPECT_TRUE(lossless);
  }
}

TEST(AnsiCodePage, EveryByteRoundTrips)
{
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  bool lossless = false;
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all), &lossless), all);
  EXPECT_TRUE(lossless);
}

TEST(AnsiCodePage, CharactersThatDoNotFitAreReported)
{
  bool lossless = true;
  // Greek omega, a CJK character, an emoji and an invalid byte.
  EXPECT_EQ(Utf8ToAnsi("a\xCE\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF", &lossless), "a????");
  EXPECT_FALSE(lossless);
}

TEST(AnsiCodePage, Utf16BothOrders)
{
  // "aé€😀": 0061 00E9 20AC D83D DE00.
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::string le("\x61\x00\xE9\x00\xAC\x20\x3D\xD8\x00\xDE", 10);
  const std::string be("\x00\x61\x00\xE9\x20\xAC\xD8\x3D\xDE\x00", 10);
  EXPECT_EQ(Utf8ToUtf16(utf8, false), le);
  EXPECT_EQ(Utf8ToUtf16(utf8, true), be);
  EXPECT_EQ(Utf16ToUtf8(le, false), utf8);
  EXPECT_EQ(Utf16ToUtf8(be, true), utf8);
  EXPECT_EQ(Utf16UnitCount(utf8), 5u);
  EXPECT_EQ(CodePointCount(utf8), 4u);
  // A lone surrogate and an odd trailing byte.
  EXPECT_EQ(Utf16ToUtf8(std::string("\x3D\xD8\x41\x00\x42", 5), false),
            "\xEF\xBF\xBD"
            "A");
}

// Letter case is ignored by the locale's rules: beyond A-Z only in a UTF-8 locale.
TEST(AnsiCodePage, SameTextInLocale)
{
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  EXPECT_TRUE(SameTextInLocale("Lateral Ceph", "lATERAL cEPH"));
  EXPECT_FALSE(SameTextInLocale("Lateral", "Lateral ceph"));
  EXPECT_FALSE(SameTextInLocale("ceph", "cepj"));
  EXPECT_TRUE(SameTextInLocale("a\xFF" "b", "A\xFF" "B"));  // a stray byte matches itself
  EXPECT_FALSE(SameTextInLocale("a\xFF", "a\xFE"));
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
  EXPECT_TRUE(SameTextInLocale("\xC3\x84hnlich", "\xC3\xA4HNLICH"));  // Ä, ä
  EXPECT_FALSE(SameTextInLocale("\xC3\x84", "\xC3\xB6"));            // Ä, ö
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
