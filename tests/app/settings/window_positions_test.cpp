/*
 * Checks how tool window places are read from and written to the [General] section of an ini file.
 * Reading and writing both work on the global ToolWindowPositions, and an entry that is missing or
 * malformed leaves the value already there. The tests therefore begin from the built-in places and
 * look for what changed.
 */
#include "app/settings/window_positions.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "settings_test_support.h"
#include "support/temp_folder.h"

namespace {

class WindowPositionsTest : public ::testing::Test {
protected:
  // Without this reset, places set by one test would reach the next; custom3DViewsSet left true
  // would fail the checks that expect it false.
  void SetUp() override { ResetWindowPositions(); }
  void Read(const std::string& text)
  {
    WriteText(folder.File("s.ini"), text);
    ReadWindowPositions(folder.File("s.ini"));
  }
  TempFolder folder;
};

TEST_F(WindowPositionsTest, WithoutAFileTheWindowsTakeTheirBuiltInPlaces)
{
  ReadWindowPositions(folder.File("missing.ini"));
  const TToolWindowPositions& p = ToolWindowPositions;
  EXPECT_EQ(p.interactiveMorph, (TWindowRect{0, 0, 400, 350}));
  EXPECT_EQ(p.extendedAnalysis, (TWindowRect{100, 100, 700, 500}));
  EXPECT_EQ(p.movement, (TWindowRect{150, 200, 450, 400}));
  EXPECT_EQ(p.transferFunction, (TWindowRect{100, 100, 600, 600}));
  EXPECT_EQ(p.transferFunctionSplit, 120);
  EXPECT_FALSE(p.digitizeRemembered);
  EXPECT_FALSE(p.custom3DViewsSet);
}

TEST_F(WindowPositionsTest, RectanglesNeedFourNumbersAndKeepTheMinimumSize)
{
  // Sizes below 300 are raised, so 100 by 100 becomes 300 by 300 and a height of 299 becomes 300.
  // Three numbers, or an "x" among four, reject the whole rectangle, leaving even its left and top
  // unchanged. A fifth number is ignored. Digitize needs only two numbers, and one is too few for
  // the custom views.
  Read(
      "[General]\nWindow Movement=10 10 100 100\n"
      "Window Extended Analysis=1 2 800\n"
      "Window Transfer Function=5 x 900 900\n"
      "Window Interactive Morph=7 8 310 299 12\n"
      "Window Digitize=50 60\n"
      "Window 3D Custom Views=3\n");
  const TToolWindowPositions& p = ToolWindowPositions;
  EXPECT_EQ(p.movement, (TWindowRect{10, 10, 300, 300}));
  EXPECT_EQ(p.extendedAnalysis, (TWindowRect{100, 100, 700, 500}));
  EXPECT_EQ(p.transferFunction, (TWindowRect{100, 100, 600, 600}));
  EXPECT_EQ(p.interactiveMorph, (TWindowRect{7, 8, 310, 300}));
  EXPECT_TRUE(p.digitizeRemembered);
  EXPECT_EQ(p.digitizeLeft, 50);
  EXPECT_EQ(p.digitizeTop, 60);
  EXPECT_FALSE(p.custom3DViewsSet);
}

TEST_F(WindowPositionsTest, WrittenPositionsReadBack)
{
  ToolWindowPositions.custom3DViewsSet = true;
  ToolWindowPositions.custom3DViews = {40, 30, 0, 0};
  ToolWindowPositions.movement = {1, 2, 333, 444};
  ToolWindowPositions.transferFunctionSplit = 77;
  IniFile ini(folder.File("w.ini"));
  WriteWindowPositions(ini);
  EXPECT_EQ(ini.ReadString("General", "Window Movement", ""), "1 2 333 444");
  // The default "?" tells an entry written empty from one not written at all: a window not
  // remembered still gets its key.
  EXPECT_EQ(ini.ReadString("General", "Window Digitize", "?"), "");
  // This must be a copy, not a reference, because the reset on the next line overwrites the
  // global.
  const TToolWindowPositions written = ToolWindowPositions;
  ResetWindowPositions();
  ReadWindowPositions(ini);
  EXPECT_EQ(ToolWindowPositions.movement, written.movement);
  EXPECT_EQ(ToolWindowPositions.custom3DViews.left, 40);
  EXPECT_EQ(ToolWindowPositions.transferFunctionSplit, 77);
}

}  // namespace
