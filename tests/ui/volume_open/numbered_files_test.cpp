// Numbered image series: patterns, matching and numeric order.
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "ui/volume_open/numbered_files.h"

namespace {

// Writes a one-character file for each name into a temporary folder, then lists that folder
// through the parsed pattern. The names come back without the folder, in the order the listing
// gives them, so callers compare both the selection and the order.
std::vector<std::string> List(const std::vector<std::string>& files, const std::string& pattern)
{
  TempFolder folder;
  // The stream is a temporary that closes at the end of its statement, so every file is on disk
  // before the listing runs.
  for (const std::string& f : files) std::ofstream(folder.File(f)) << "x";
  TNumberedPattern p;
  // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in a
  // function that returns one.
  EXPECT_TRUE(ParseNumberedPattern(pattern, p)) << pattern;
  return ListNumberedFiles(folder.File(""), p);
}

TEST(NumberedFiles, PatternsBecomeMasks)
{
  struct Case {
    const char* pattern;
    const char* mask;
    size_t start;
    bool fixed;
  };
  const Case cases[] = {{"CT[3].tif", "???", 2, true},
                        {"CT[3#.#4].bmp", "???.????", 2, true},
                        {"IM[*].png", "*", 2, false},
                        {"a[#2#]b", "??", 1, true},
                        {"s[\"#\"#2]", "#??", 1, true}};
  for (const Case& c : cases) {
    TNumberedPattern p;
    ASSERT_TRUE(ParseNumberedPattern(c.pattern, p)) << c.pattern;
    EXPECT_EQ(p.mask, c.mask) << c.pattern;
    EXPECT_EQ(p.numberStart, c.start) << c.pattern;
    EXPECT_EQ(p.fixedLengthNumbers, c.fixed) << c.pattern;
  }
  TNumberedPattern p;
  // Rejected: no brackets, nothing between them, and brackets in the wrong order.
  EXPECT_FALSE(ParseNumberedPattern("CT001.tif", p));
  EXPECT_FALSE(ParseNumberedPattern("CT[].tif", p));
  EXPECT_FALSE(ParseNumberedPattern("CT]3[.tif", p));
}

TEST(NumberedFiles, ListedInNumberOrder)
{
  // CT01.tif has two characters where the mask wants three, and MR001.tif has another prefix.
  EXPECT_EQ(List({"CT001.tif", "CT010.tif", "CT002.tif", "CT01.tif", "MR001.tif"}, "CT[3].tif"),
            (std::vector<std::string>{"CT001.tif", "CT002.tif", "CT010.tif"}));
  // The number text 123.0002 is read with a decimal point in any locale.
  EXPECT_EQ(List({"CT124.0001.bmp", "CT123.0002.bmp", "CT123.0001.bmp"}, "CT[3#.#4].bmp"),
            (std::vector<std::string>{"CT123.0001.bmp", "CT123.0002.bmp", "CT124.0001.bmp"}));
  // As text IM10 would come before IM2.
  EXPECT_EQ(List({"IM2.png", "IM10.png", "IM1.png"}, "IM[*].png"),
            (std::vector<std::string>{"IM1.png", "IM2.png", "IM10.png"}));
  // Signed numbers, as a pattern made from Z-05.png takes them: both signs count.
  EXPECT_EQ(List({"Z+05.png", "Z-10.png", "Z+10.png", "Z-05.png", "Z000.png"}, "Z[3].png"),
            (std::vector<std::string>{"Z-10.png", "Z-05.png", "Z000.png", "Z+05.png", "Z+10.png"}));
  // Number parts that are no numbers sort as text.
  EXPECT_EQ(List({"Sb.png", "S2.png", "Sa.png"}, "S[1].png"),
            (std::vector<std::string>{"S2.png", "Sa.png", "Sb.png"}));
  // A valid pattern that matches no file gives an empty list, not an error.
  EXPECT_TRUE(List({"a.png"}, "CT[3].png").empty());
}

TEST(NumberedFiles, TreeOfOneSeries)
{
  TVolumeOpenTree tree;
  BuildNumberedTree(tree, "/d", {"CT1.png", "CT2.png"});
  ASSERT_EQ(tree.roots.size(), 1u);
  // Roots and children are indices into tree.nodes.
  const TVolumeOpenNode& series = tree.nodes[tree.roots[0]];
  EXPECT_EQ(series.label, "SERIES (images: 2)");
  ASSERT_EQ(series.children.size(), 2u);
  EXPECT_EQ(tree.nodes[series.children[1]].label, "2: IMAGE: 2: /d/CT2.png");
  EXPECT_EQ(tree.nodes[series.children[1]].path, "/d/CT2.png");
  // Slices 1 mm apart until the user says otherwise: first to last is count - 1.
  EXPECT_EQ(series.info.SeriesThickness, 1.0);
  EXPECT_EQ(tree.nodes[series.children[1]].info.FileName, "/d/CT2.png");
  int32_t image = -1, built = -1;
  // Selecting a single image resolves to the series node above it.
  ASSERT_TRUE(tree.SelectionOf(series.children[1], image, built));
  EXPECT_EQ(built, tree.roots[0]);
}

}  // namespace
