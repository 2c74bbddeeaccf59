/*
 * Checks the one-line text form of a style, in which twelve items stand in a fixed order from the
 * font name to the charset. StyleFromLine changes an existing style in place and StyleToLine
 * produces the line, so the tests preset fields to see which ones a line touches. The built-in
 * styles live in the global TextStyles, which ResetTextStyles must fill before it is inspected.
 */
#include "app/settings/text_styles.h"

#include <gtest/gtest.h>

#include "platform/string_list.h"

namespace {

TEST(TextStyles, EveryBuiltInStyleHasTwelveItemsAndReadsAsWritten)
{
  ResetTextStyles();
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    StringList items;
    items.SetCommaText(BuiltInStyleLine(n));
    EXPECT_EQ(items.Count(), 12);
    // Style numbers start at 1 and array indexes at 0, so style 4 is TextStyles[3].
    EXPECT_EQ(StyleToLine(TextStyles[static_cast<size_t>(n - 1)]), BuiltInStyleLine(n));
  }
  const TMyStyles& first = TextStyles[0];
  EXPECT_EQ(first.Name, "Courier New");
  EXPECT_EQ(first.Size, 9);
  EXPECT_EQ(first.Style, 0);
  EXPECT_EQ(first.Color, 0u);
  EXPECT_EQ(first.Alignment, saLeft);
  EXPECT_TRUE(first.Asterisks);
  EXPECT_TRUE(first.VarColor);
  EXPECT_EQ(first.Charset, 0);  // the eleven-item line of old files left it at 0
  const TMyStyles& fourth = TextStyles[3];
  EXPECT_EQ(fourth.Style, tsBold | tsItalic);
  EXPECT_EQ(fourth.Alignment, saCenter);
  EXPECT_EQ(fourth.Size, 20);
}

TEST(TextStyles, ReadingAppliesOnlyThePresentItems)
{
  TMyStyles style;
  StyleFromLine("\"Times New Roman\" 12 Fixed Underline 255 Right 1 2 3 1 0 0", style);
  // Only two items are given, so the other ten keep what the first line set, such as the ninth
  // item, RightIndent 3.
  StyleFromLine("Arial 10", style);
  EXPECT_EQ(style.Name, "Arial");
  EXPECT_EQ(style.Size, 10);
  EXPECT_EQ(style.Pitch, fpFixed);
  EXPECT_EQ(style.Style, tsUnderline);
  EXPECT_EQ(style.Color, 255u);
  EXPECT_EQ(style.Alignment, saRight);
  EXPECT_EQ(style.RightIndent, 3);
}

TEST(TextStyles, StyleWordsAreFoundAsWrittenAnywhereInTheItem)
{
  struct TCase {
    const char* item;
    uint8_t style;
  };
  for (const TCase& c : {TCase{"BoldItalic", tsBold | tsItalic}, TCase{"bold", 0},
                         TCase{"StrikeOut", tsStrikeOut}, TCase{"Normal", 0}}) {
    TMyStyles style;
    // Starting from underline shows that a present item replaces the whole set: "bold" matches no
    // word in this case and still clears it to 0.
    style.Style = tsUnderline;
    StyleFromLine(std::string("Arial 10 Default ") + c.item, style);
    EXPECT_EQ(style.Style, c.style) << c.item;
  }
}

TEST(TextStyles, ANonNumberEndsTheLineWithEarlierFieldsKept)
{
  TMyStyles style;
  style.RightIndent = 9;
  style.Charset = 4;
  // "red" fails as a number but reading goes on to the indents. The "x" in eighth place ends it:
  // FirstIndent has already become 5, while 7, 1, 1 and 2 are never applied.
  StyleFromLine("Arial 10 Variable Bold red Top 5 x 7 1 1 2", style);
  EXPECT_EQ(style.Pitch, fpVariable);
  EXPECT_EQ(style.Color, 0u);  // not a number: unchanged
  EXPECT_EQ(style.Alignment, saLeft);  // unknown word: unchanged
  EXPECT_EQ(style.FirstIndent, 5);
  EXPECT_EQ(style.RightIndent, 9);
  EXPECT_FALSE(style.Asterisks);
  EXPECT_EQ(style.Charset, 4);
}

TEST(TextStyles, WritingQuotesItemsWithBlanksOrQuotes)
{
  TMyStyles style;
  style.Name = "My \"Serif\" Font";
  style.Style = tsBold | tsStrikeOut;
  style.Size = 11;
  // The two style words form one item, so they need quotes; unquoted, StrikeOut would be read as
  // the colour and shift everything after it.
  EXPECT_EQ(StyleToLine(style),
            "\"My \"\"Serif\"\" Font\" 11 Default \"Bold StrikeOut\" 0 Left 0 0 0 0 0 0");
  TMyStyles back;
  StyleFromLine(StyleToLine(style), back);
  EXPECT_EQ(back, style);
}

}  // namespace
