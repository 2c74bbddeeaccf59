// ".vtf" files: the reader's defaults and error guards, clipping of what a hand-edited
// file puts out of range, whole functions, and Python's configparser on written files.
#include "volume/render/transfer_file.h"

#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "support/outside_tool.h"
#include "support/temp_folder.h"
#include "volume/render/transfer_widget.h"

namespace {

// Opening the stream truncates the file, so a second call with the same name replaces the earlier
// text. The temporary stream is closed at the end of the statement, so the text is on disk before
// a reader opens the file.
void WriteText(const std::string& file, const std::string& text)
{
  std::ofstream(file) << text;
}

std::string ReadText(const std::string& file)
{
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects only what the command prints to its standard output. If the pipe cannot be opened the
// result is an empty string, which the exact comparison in the configparser test rejects.
std::string RunAndCapture(const std::string& command)
{
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Writes the given lines as section 0 of a new file and reads them into a default-built widget, so
// a test lists only the keys it is about. The check inside is EXPECT because gtest's ASSERT macros
// return without a value and do not compile in a function that returns one.
TTransferWidget Loaded(const std::string& section)
{
  TempFolder folder;
  const std::string file = folder.File("w.vtf");
  WriteText(file, "[Widget0]\n" + section);
  TTransferWidget w;
  EXPECT_EQ(w.LoadFromFile(file, 0), 0);
  return w;
}

}  // namespace

TEST(TransferFile, ReaderDefaultsAndErrorGuards)
{
  // With only the type given, every other value comes from the reader's defaults. They differ from
  // those of a new widget, which has origin x 87 and a second colour without blue; here these are
  // 0 and 255.
  const TTransferWidget slice = Loaded("type=2\n");
  EXPECT_EQ(slice.kind, twtCircularSlice);
  EXPECT_EQ(slice.origin.x, 0);
  EXPECT_EQ(slice.width, 80);
  EXPECT_FLOAT_EQ(slice.transparency, 1);
  EXPECT_EQ(slice.secondColor.rgbtBlue, 255);
  ASSERT_EQ(slice.numColors, 2);
  // A control point's colour is one integer with red in the low byte: 65535 = 255 + 255 * 256 is
  // full red and green, while 255 is red alone.
  EXPECT_EQ(slice.colors[0].rgbtGreen, 255);  // 65535: yellow
  EXPECT_EQ(slice.colors[1].rgbtGreen, 0);  // 255: red
  EXPECT_EQ(slice.numAlphas, 2);
  EXPECT_FLOAT_EQ(slice.alphas[1], 1);

  EXPECT_EQ(Loaded("width=30\n").kind, twtBoxVert) << "no type";
  // Each key fails in its own way. In color, 1 gives red 255, then 2 * 255 = 510 stops the
  // reading, so the valid 0.5 after it is not used for blue. The short aux list sets its first two
  // entries, and the width that is no number falls back to 80.
  const TTransferWidget bad = Loaded("type=0\ncolor=1 2 0.5\naux=0.1 0.3\nwidth=abc\n");
  EXPECT_EQ(bad.color.rgbtRed, 255);
  EXPECT_EQ(bad.color.rgbtGreen, 255) << "510 is out of range: green and blue keep theirs";
  EXPECT_EQ(bad.color.rgbtBlue, 255);
  EXPECT_FLOAT_EQ(bad.aux[0], 0.1f);
  EXPECT_FLOAT_EQ(bad.aux[1], 0.3f);
  EXPECT_EQ(bad.width, 80);

  TempFolder folder;
  TTransferWidget w;
  EXPECT_EQ(w.LoadFromFile(folder.File("missing.vtf"), 0), 1);
  EXPECT_EQ(w.LoadFromFile("  ", 0), 1);
  EXPECT_EQ(w.WriteToFile(" ", 0), 1);
}

TEST(TransferFile, OutOfRangeValuesAreClippedOnLoad)
{
  // The limits depend on each other: height is held at 255, so the highest origin y that keeps the
  // box inside is 255 - 255 = 0, and 900 becomes 0. Three positions against two colours leave two
  // points, and the last one kept is moved from 0.9 to 1. An opacity that is not a number becomes
  // 0.
  const TTransferWidget box = Loaded(
      "type=3\norigin=-40 900\nwidth=0\nheight=100000\ntransparency=7\n"
      "colorPos=0 0.9 0.2\ncolors=255 65280\nalphaPos=0 1\nalphas=-3 nan\n");
  EXPECT_EQ(box.width, 2);
  EXPECT_EQ(box.height, 255);
  EXPECT_EQ(box.origin.x, 0);
  EXPECT_EQ(box.origin.y, 0);
  EXPECT_FLOAT_EQ(box.transparency, 1);
  ASSERT_EQ(box.numColors, 2) << "cut to the shorter list";
  EXPECT_EQ(box.colorPos.size(), 2u);
  EXPECT_FLOAT_EQ(box.colorPos[1], 1);
  EXPECT_FLOAT_EQ(box.alphas[0], 0);
  EXPECT_FLOAT_EQ(box.alphas[1], 0);

  const TTransferWidget kindless = Loaded("type=9\n");
  EXPECT_EQ(kindless.kind, twtBoxVert);
  // For a slice, aux holds inner radius, outer radius, start angle and sweep. The outer radius 10
  // is raised to 80 + 0.5, the start is held at -90, and the sweep is cut so that start plus sweep
  // ends at 90.
  const TTransferWidget slice = Loaded("type=2\norigin=100 100\naux=80 10 -200 500\n");
  EXPECT_FLOAT_EQ(slice.aux[1], 80.5f);
  EXPECT_FLOAT_EQ(slice.aux[2], -90);
  EXPECT_FLOAT_EQ(slice.aux[2] + slice.aux[3], 90);
  // Both lists get 80 entries, so the limit on control points does the cutting and not a
  // difference in length. Dividing by 79 makes the positions run from 0 to exactly 1.
  std::string points = "type=3\ncolorPos=";
  for (int i = 0; i < 80; ++i) points += std::to_string(i / 79.0) + " ";
  points += "\ncolors=";
  for (int i = 0; i < 80; ++i) points += "255 ";
  EXPECT_EQ(Loaded(points + "\n").numColors, TTransferWidget::MaxControlPoints);
}

TEST(TransferFile, WholeFunctionRoundTripAndGaps)
{
  TempFolder folder;
  const std::string file = folder.File("f.vtf");
  TTransferWidgetList widgets;
  for (TTransferWidgType kind : {twtBoxHorz, twtCircularSlice, twtOneD}) {
    widgets.push_back(std::make_unique<TTransferWidget>());
    // The kind has to be set before the defaults are filled in, since they depend on it: the slice
    // gets radii and angles in aux, the multi-point kind gets its own control points.
    widgets.back()->kind = kind;
    widgets.back()->IniToDefaults();
  }
  // 128 / 255 = 0.50196 is written as 0.502, and 0.502 * 255 = 128.01 rounds back to 128, so three
  // decimals are enough to restore the channel.
  widgets[0]->color.rgbtGreen = 128;
  WriteText(file, "[Widget7]\ntype=0\n");  // a stale section of an older function
  ASSERT_TRUE(SaveTransferFunction(file, widgets));
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("transparency=0.5\n"), std::string::npos);
  EXPECT_NE(text.find("color=1 0.502 1\n"), std::string::npos);
  EXPECT_NE(text.find("secondColor=1 1 0\n"), std::string::npos);
  EXPECT_NE(text.find("aux=0.2 0.8 0 0 0\n"), std::string::npos);
  EXPECT_NE(text.find("aux=50 70 -80 160 0\n"), std::string::npos);
  EXPECT_EQ(text.find("Widget7"), std::string::npos);

  const TTransferWidgetList back = LoadTransferFunction(file);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0]->color.rgbtGreen, 128) << "channels survive exactly";
  EXPECT_EQ(back[1]->kind, twtCircularSlice);
  EXPECT_EQ(back[2]->numAlphas, 4);
  EXPECT_FLOAT_EQ(back[2]->alphaPos[1], 0.2f);

  // Section 2 is missing, so section 3 is not reached although it is well formed.
  WriteText(file, "[Widget0]\ntype=0\n[Widget1]\ntype=1\n[Widget3]\ntype=2\n");
  EXPECT_EQ(LoadTransferFunction(file).size(), 2u) << "reading stops at the first gap";
  EXPECT_TRUE(LoadTransferFunction(folder.File("none.vtf")).empty());
  EXPECT_FALSE(SaveTransferFunction(folder.File("no/such/folder.vtf"), widgets));
}

TEST(TransferFile, ConfigparserReadsWrittenFiles)
{
  REQUIRE_OUTSIDE_TOOL("/usr/bin/python3");
  TempFolder folder;
  // The space in the name is deliberate: the single quotes in the command below must keep the path
  // together as one argument.
  const std::string file = folder.File("warm bone.vtf");
  TTransferWidgetList widgets;
  widgets.push_back(std::make_unique<TTransferWidget>());
  widgets.push_back(std::make_unique<TTransferWidget>());
  widgets[1]->kind = twtOneD;
  widgets[1]->IniToDefaults();
  ASSERT_TRUE(SaveTransferFunction(file, widgets));
  const std::string script =
      std::string(MORVANE_TEST_DATA) + "/../tools/volume_vtf_configparser.py";
  const std::string out = RunAndCapture("/usr/bin/python3 '" + script + "' '" + file + "'");
  // The comparison is exact, so it fixes the order of sections and keys, the number format and the
  // length of each list. The box still writes its unused control points, all zero.
  EXPECT_EQ(
      out,
      "[Widget0]\ntype=0\norigin=87 0\nwidth=80\nheight=100\ntransparency=0.5\ncolor=1 1 1\n"
      "secondColor=1 1 0\naux=0.2 0.8 0 0 0\ncolorPos=0 0\ncolors=0 0\nalphaPos=0 0 0 0\n"
      "alphas=0 0 0 0\n"
      "[Widget1]\ntype=3\norigin=87 0\nwidth=80\nheight=100\ntransparency=1\ncolor=1 1 1\n"
      "secondColor=1 1 0\naux=0 0 0 0 0\ncolorPos=0 1\ncolors=65535 255\nalphaPos=0 0.2 0.8 1\n"
      "alphas=0 1 1 0\n");
}

TEST(TransferFile, ListingTheFolder)
{
  TempFolder folder;
  // The extension matches in either case but must match whole: Skin.VTF is listed, old.vtfx is
  // not.
  for (const char* name : {"bone.vtf", "Skin.VTF", "old.vtfx", "notes.txt"})
    WriteText(folder.File(name), "");
  auto names = TransferFunctionFileNames(folder.Str() + "/");
  // A folder listing has no fixed order, so the names are sorted before comparing. Capitals sort
  // before small letters, which puts bone.vtf at index 1.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Skin.VTF", "bone.vtf"}));
  EXPECT_EQ(TransferFunctionComboIndex(names, "BONE.vtf"), 1);
  // An unknown name falls back to the first entry; only an empty list gives -1.
  EXPECT_EQ(TransferFunctionComboIndex(names, "gone.vtf"), 0);
  EXPECT_EQ(TransferFunctionComboIndex({}, "x"), -1);
  EXPECT_TRUE(TransferFunctionFileNames(folder.File("missing") + "/").empty());
  EXPECT_EQ(FindFirstTransferFunctionFile(folder.File("missing") + "/"), "");
  EXPECT_NE(FindFirstTransferFunctionFile(folder.Str() + "/").find(".vtf"), std::string::npos);
}
