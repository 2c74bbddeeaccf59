// The built-ins that read files and point arrays: listing a folder, reading an outline's
// points, and the functions over them.
#include <gtest/gtest.h>

#include <fstream>

#include "script_runner.h"
#include "support/temp_folder.h"

namespace {

// Binary mode writes the line ends exactly as given, and the file is closed on return, so a script
// can read it at once.
void WriteText(const std::string& file, const std::string& text)
{
  std::ofstream(file, std::ios::binary) << text;
}

// Makes a script string literal. The text must not hold a single quote, which would end the
// literal early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

TEST(FileBuiltins, ListsTheMatchingFilesOfOneFolder)
{
  TempFolder folder;
  WriteText(folder.File("b.ply"), "");
  WriteText(folder.File("a.ply"), "");
  WriteText(folder.File("c.obj"), "");
  // A folder whose name fits the pattern; the expected count of 2 shows that it is left out.
  std::filesystem::create_directory(folder.Path() / "sub.ply");
  const std::string dir = Quoted(folder.Str());
  const ScriptRun run = RunScript("BEGIN f := getfiles(" + dir + ", '*.ply'); writeln(f.count);"
                                  " FOR i := 0 TO f.Count - 1 DO writeln(extractfilename(f[i]));"
                                  " writeln(length(getfiles(" + dir + ", 'x?z')));"
                                  " writeln(fileexists(f[0]), fileexists(" + dir + "), fileexists(f[0] + 'x')) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // b.ply was written first but a.ply is listed first, so the order is by name. A pattern without
  // matches gives an empty list rather than an error, and fileexists is false for a folder.
  EXPECT_EQ(run.output, "2\na.ply\nb.ply\n0\nTRUEFALSEFALSE\n");
}

TEST(FileBuiltins, MissingFolderStopsTheRun)
{
  const ScriptRun run = RunScript("BEGIN f := getfiles('/no/such/folder', '*') END.");
  EXPECT_EQ(run.run.returnType, rtFatal);
  // Searched for within the subtitle, since the message there can also carry the position of the
  // error.
  EXPECT_NE(run.run.subtitle.find("Folder not found: /no/such/folder"), std::string::npos);
}

TEST(FileBuiltins, ReadsOutlinePoints)
{
  TempFolder folder;
  // Numbers may be split by commas or spaces and may be quoted. A missing z becomes 0, and the
  // empty line counts as a point at the origin, which makes four points.
  WriteText(folder.File("good.txt"), "1,2\n3 4 5\n\n\"6\",-7.5\n");
  // One line with too many numbers rejects the whole file, although the line before it is valid.
  WriteText(folder.File("four.txt"), "1,2\n1 2 3 4\n");
  WriteText(folder.File("word.txt"), "1,x\n");
  const ScriptRun run = RunScript(
    "BEGIN p := loadoutline2d(" + Quoted(folder.File("good.txt")) + "); writeln(p.count);"
    " FOR i := 0 TO p.count - 1 DO write(p[i]); writeln;"
    " writeln(loadoutline2d(" + Quoted(folder.File("four.txt")) + "));"
    " writeln(loadoutline2d(" + Quoted(folder.File("word.txt")) + "));"
    " writeln(loadoutline2d(" + Quoted(folder.File("none.txt")) + ")) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // A malformed or missing file gives nil and the script carries on, unlike getfiles, which stops
  // the run on a missing folder.
  EXPECT_EQ(run.output, "4\n(1, 2, 0)(3, 4, 5)(0, 0, 0)(6, -7.5, 0)\nTQXmNil\nTQXmNil\nTQXmNil\n");
  EXPECT_EQ(RunScript("BEGIN p := loadoutline2d('') END.").run.subtitle,
            "Error at line: 1, column: 12\r\nCannot find: loadoutline2d");
}

TEST(PointBuiltins, MeanLineAndCurves)
{
  TempFolder folder;
  // A line of points along (3, 4) and a circle of 40 points.
  WriteText(folder.File("line.txt"), "0 0\n3 4\n6 8\n9 12\n");
  std::string circle;
  // Points 9 degrees apart on a circle of radius 50.
  for (int k = 0; k < 40; ++k) {
    const double a = 2 * 3.141592653589793 * k / 40;
    circle += std::to_string(50 * std::cos(a)) + " " + std::to_string(50 * std::sin(a)) + "\n";
  }
  WriteText(folder.File("circle.txt"), circle);
  // The mean of x is (0 + 3 + 6 + 9) / 4 = 4.5 and of y 24 / 4 = 6. The direction is (3, 4) / 5 =
  // (0.6, 0.8), compared without sign because a line may point either way. Smoothing keeps the 40
  // points but pulls them inside the radius, and a circle has no place where its curvature is
  // zero.
  const ScriptRun run = RunScript(
    "BEGIN l := loadoutline2d(" + Quoted(folder.File("line.txt")) + ");"
    " writeln(average(l)); d := bestfitline(l); writeln(abs(abs(d[0]) - 0.6) < 1e-9, abs(abs(d[1]) - 0.8) < 1e-9);"
    " c := loadoutline2d(" + Quoted(folder.File("circle.txt")) + ");"
    " s := curvecss(c, 2); writeln(s.count, ' ', norm(s[0]) < 50);"
    " writeln(curvecsszeros(c, 2, 0).count);"
    " writeln(length(curvecssnormals(c, 2)) >= 0) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  EXPECT_EQ(run.output, "(4.5, 6, 0)\nTRUETRUE\n40 TRUE\n0\nTRUE\n");
  // A single vector is not a point array, so no matching function is found; column 12 is where the
  // call starts.
  EXPECT_EQ(RunScript("BEGIN x := average(vector3(1, 2, 3)) END.").run.subtitle,
            "Error at line: 1, column: 12\r\nCannot find: average");
  EXPECT_NE(RunScript("BEGIN x := curvecss(1) END.").run.subtitle.find("Missing argument of curvecss"),
            std::string::npos);
}

TEST(PointBuiltins, FastMarchMatchesOutlinesAndReturnsTheCost)
{
  TempFolder folder;
  WriteText(folder.File("a.txt"), "0 0\n10 0\n20 5\n30 0\n40 0\n");
  const std::string a = Quoted(folder.File("a.txt"));
  // The cost starts at -1 so that the script can see the call write to its variable. The last call
  // passes the constant 5 there, which has to be accepted as well.
  const ScriptRun run = RunScript("BEGIN a := loadoutline2d(" + a + "); cost := -1;"
                                  " path := fastmarch(a, a, cost); writeln(cost >= 0, cost <> -1);"
                                  " FOR k := 0 TO path.count - 1 DO write(path[k]); writeln;"
                                  " p2 := fastmarch(a, a, 5) END.");
  ASSERT_EQ(run.run.returnType, rtOK) << run.run.subtitle;
  // Each path entry pairs an index in the first outline with one in the second, running from the
  // end to the start. An outline matched with itself pairs every point with itself.
  EXPECT_EQ(run.output, "TRUETRUE\n(4, 4, 0)(3, 3, 0)(2, 2, 0)(1, 1, 0)(0, 0, 0)\n");
}

}  // namespace
