/*
 * Checks the console's line store: how posted text is split, when it leaves a tip, how old lines
 * are dropped and what is copied.
 */
#include "app/state/console_lines.h"

#include <string>

#include <gtest/gtest.h>

TEST(ConsoleLines, CrLfSplitsLinesAndTheLastPartBecomesTheTip)
{
  TConsoleLines console;
  console.PostToConsole("a\r\nb", 2, -1);
  ASSERT_EQ(console.Lines().size(), 2u);
  EXPECT_EQ(console.Lines()[0].text, "a");
  EXPECT_EQ(console.Lines()[1].priority, 2);
  EXPECT_EQ(console.Lines()[1].imIdx, -1);
  std::string tip, title;
  uint8_t priority = 0;
  ASSERT_TRUE(console.TakeTip(tip, priority));
  EXPECT_EQ(tip, "b");
  ASSERT_TRUE(ConsoleTipTitle(priority, title));
  EXPECT_EQ(title, "Error");
  EXPECT_FALSE(console.TakeTip(tip, priority)) << "one tip for several postings";

  console.PostToConsole("x\ry\nz\r\n", 0, 4);
  EXPECT_EQ(console.Lines()[2].text, "x\ry\nz") << "a bare CR or LF does not split";
  EXPECT_EQ(console.Lines()[3].text, "") << "a trailing CR LF adds an empty line";
  EXPECT_FALSE(console.TakeTip(tip, priority)) << "and leaves no tip";
  // A priority without a title is reported by false.
  EXPECT_FALSE(ConsoleTipTitle(7, title));
}

TEST(ConsoleLines, KeepsTheNewestThousandLines)
{
  TConsoleLines console;
  for (int i = 0; i < 1000; ++i) console.PostToConsole(std::to_string(i), 0, -1);
  console.PostToConsole("new\r\nnewer", 0, -1);
  ASSERT_EQ(console.Lines().size(), 1000u);
  EXPECT_EQ(console.Lines().front().text, "2");
  EXPECT_EQ(console.LastLineText(), "newer");
}

TEST(ConsoleLines, CopiedTextHasEveryLineWithCrLf)
{
  TConsoleLines console;
  EXPECT_EQ(console.AllText(), "");
  EXPECT_EQ(console.LastLineText(), "");
  console.PostToConsole("first", 1, 3);
  console.PostToConsole("second", 3, -1);
  // The last line gets its CR LF too, unlike a plain join, while an empty console gives an empty
  // text.
  EXPECT_EQ(console.AllText(), "first\r\nsecond\r\n");
  console.Clear();
  EXPECT_TRUE(console.Lines().empty());
}
