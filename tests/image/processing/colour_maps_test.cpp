/*
 * Checks colour lookup tables, thresholding and rotation on pictures small enough to work out by
 * hand. The lookup tests fill a table from a file or by built-in index, then compare single
 * entries through Same or recolour a bitmap with it. The threshold and rotation tests edit copies
 * of a source in place and compare pixels or whole bitmaps with the expected result. No state
 * passes between tests: the files live in a TempFolder local to its test.
 */
#include "image/processing/colour_maps.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

#include <gtest/gtest.h>

#include "bitmap_fixtures.h"
#include "image/processing/bitmap_rotation.h"
#include "image/processing/bitmap_threshold.h"
#include "support/temp_folder.h"

namespace {

// Byte i is i * 7 mod 251. The pattern repeats after 251 bytes, not 256, so equal offsets in
// neighbouring 256-byte planes differ by 35 modulo 251 and a mix-up of planes shows.
void WriteBytes(const std::string& path, size_t count)
{
  std::ofstream out(path, std::ios::binary);
  for (size_t i = 0; i < count; ++i) out.put(static_cast<char>(i * 7 % 251));
}

bool Same(const tagRGBTRIPLE& a, int r, int g, int b)
{
  return a.rgbtRed == r && a.rgbtGreen == g && a.rgbtBlue == b;
}

TEST(ColourMaps, FilesOfAtLeast768Bytes)
{
  TempFolder folder;
  const std::string exact = folder.File("exact.lut"), longer = folder.File("longer.lut"),
                    shorter = folder.File("short.lut");
  WriteBytes(exact, 768);
  WriteBytes(longer, 1000);
  WriteBytes(shorter, 767);
  TLutArray map{};
  ASSERT_TRUE(LoadColorMapFile(map, exact));
  // The file holds 256 reds, then 256 greens, then 256 blues, so entry 3 comes from bytes 3, 259
  // and 515: (21, 56, 91). Interleaved triples would take bytes 9, 10 and 11 instead.
  EXPECT_TRUE(Same(map[3], 21, (256 + 3) * 7 % 251, (512 + 3) * 7 % 251));
  TLutArray fromLonger{};
  ASSERT_TRUE(LoadColorMapFile(fromLonger, longer));
  // Both files start with the same 768 bytes, so equal maps mean that the 232 extra bytes were
  // ignored.
  EXPECT_EQ(std::memcmp(&map, &fromLonger, sizeof map), 0);

  // The marker in entry 9 and the zeros around it reveal a load that fails only after writing. The
  // short file is one byte under the limit, and the last path names a folder.
  TLutArray untouched{};
  untouched[9].rgbtRed = 77;
  EXPECT_FALSE(LoadColorMapFile(untouched, shorter));
  EXPECT_FALSE(LoadColorMapFile(untouched, folder.File("missing.lut")));
  EXPECT_FALSE(LoadColorMapFile(untouched, folder.Str()));
  EXPECT_TRUE(Same(untouched[9], 77, 0, 0));
  EXPECT_TRUE(Same(untouched[10], 0, 0, 0));
}

TEST(ColourMaps, ColorizeByGreyLevel)
{
  TLutArray ramp{};
  ASSERT_TRUE(IncludedColorMap(0, ramp));  // "grey"
  // The grey map sends a level to itself, so a grey picture must come back unchanged.
  Bitmap grey = GreyBitmap({{0, 9, 128, 255}}, 0x21);
  const Bitmap before = grey;
  ColorizeBitmap(&grey, ramp);
  EXPECT_EQ(grey, before);

  TLutArray red{};
  ASSERT_TRUE(IncludedColorMap(1, red));
  Bitmap colour(1, 1, Argb(0x7F, 200, 100, 50));  // grey level 124
  ColorizeBitmap(&colour, red);
  // The level is (30 * 200 + 59 * 100 + 11 * 50) / 100 = 124.5, cut to 124, which selects entry
  // 124 of the map. Alpha comes from the pixel, since the map has none.
  EXPECT_EQ(colour.Pixel(0, 0), Argb(0x7F, 124, 0, 0));
}

TEST(ColourMaps, BuiltInMapsHoldThePublishedValues)
{
  ASSERT_EQ(IncludedColorMapCount(), 76);
  EXPECT_EQ(IncludedColorMapName(0), "grey");
  EXPECT_EQ(IncludedColorMapName(40), "CET L02");
  EXPECT_EQ(IncludedColorMapName(58), "CET L20");
  EXPECT_EQ(IncludedColorMapName(75), "spectrum (avoid)");
  EXPECT_EQ(IncludedColorMapName(76), "");
  struct Known {
    int index, entry, r, g, b;
  };
  // viridis #440154 .. #fde725 (standing in for batlow), turbo #30123b, jet starts at
  // dark blue (0, 0, 0.5), CET L03 (kryw) starts black and ends white.
  const Known known[] = {{7, 0, 68, 1, 84},    {7, 255, 253, 231, 37}, {72, 0, 48, 18, 59},
                         {73, 0, 0, 0, 128},   {41, 0, 0, 0, 0},       {41, 255, 255, 255, 255},
                         {4, 200, 200, 200, 0}};
  for (const Known& k : known) {
    // A fresh zeroed map for each case keeps values of the previous map from satisfying the check.
    TLutArray map{};
    ASSERT_TRUE(IncludedColorMap(k.index, map));
    // The int casts print the channel bytes as numbers; streamed directly they would appear as
    // characters.
    EXPECT_TRUE(Same(map[k.entry], k.r, k.g, k.b))
        << k.index << "[" << k.entry << "] = " << int(map[k.entry].rgbtRed) << ","
        << int(map[k.entry].rgbtGreen) << "," << int(map[k.entry].rgbtBlue);
  }
  // Valid indices run from 0 to 75, so 76 and -1 are the nearest misses on either side. Both must
  // fail without writing to the map.
  TLutArray unchanged{};
  unchanged[0].rgbtGreen = 5;
  EXPECT_FALSE(IncludedColorMap(76, unchanged));
  EXPECT_FALSE(IncludedColorMap(-1, unchanged));
  EXPECT_TRUE(Same(unchanged[0], 0, 5, 0));
}

// Bitmap pixels keep red in the third byte, so this colour appears in them as 0xFFFF0000 once
// opaque.
constexpr TColor kBgrRed = 0x0000FF;  // TColor: red in the low byte
constexpr TColor kBgrWhite = 0xFFFFFF;

TEST(ThresholdBitmap, FilledAndOverlay)
{
  const Bitmap source = GreyBitmap({{10, 100, 200}}, 0x80);
  Bitmap all = source;
  // No level exceeds 255, so the whole picture becomes background. With -1 below, every level is
  // foreground and stays opaque, because the last flag affects only the background. The source
  // alpha 0x80 is replaced in both cases.
  ThresholdBitmap(&all, 255, false, kBgrRed, kBgrWhite, false);
  EXPECT_EQ(all, Bitmap(3, 1, 0xFFFFFFFF));
  all = source;
  ThresholdBitmap(&all, -1, false, kBgrRed, kBgrWhite, true);
  EXPECT_EQ(all, Bitmap(3, 1, 0xFFFF0000));

  Bitmap split = source;
  ThresholdBitmap(&split, 100, false, kBgrRed, kBgrWhite, true);
  // Level 100 at threshold 100 is background: foreground must lie strictly above the threshold.
  EXPECT_EQ(split.Pixel(1, 0), 0x00FFFFFFu);  // transparent background
  EXPECT_EQ(split.Pixel(2, 0), 0xFFFF0000u);

  // Overlay: (own + colour) / 2 rounded halves to even; the background average takes the
  // alpha byte too, so a transparent background halves the opacity (0x80 / 2 = 0x40).
  Bitmap overlay = GreyBitmap({{1, 3, 201}}, 0x80);
  ThresholdBitmap(&overlay, 100, true, kBgrRed, 0x000000, true);
  EXPECT_EQ(overlay.Pixel(0, 0), Argb(0x40, 0, 0, 0));  // 0.5 -> 0
  EXPECT_EQ(overlay.Pixel(1, 0), Argb(0x40, 2, 2, 2));  // 1.5 -> 2
  // A foreground pixel keeps its own alpha in an overlay; only its colour channels are averaged.
  EXPECT_EQ(overlay.Pixel(2, 0), Argb(0x80, 228, 100, 100));  // 228, 100.5 -> 100
}

TEST(ThresholdBitmap, OutlineRingsTheForegroundAndTheEdge)
{
  std::vector<std::vector<int>> rows(9, std::vector<int>(9, 20));
  for (int y = 3; y <= 5; ++y)
    for (int x = 3; x <= 5; ++x) rows[y][x] = 220;
  Bitmap b = GreyBitmap(rows);
  const Bitmap before = b;
  // No level exceeds 256, so there is no foreground and nothing is drawn, not even the line along
  // the picture edge.
  ThresholdBitmapOutline(&b, 256, false, kBgrRed, kBgrWhite, false);
  EXPECT_EQ(b, before);
  ThresholdBitmapOutline(&b, 128, false, kBgrRed, kBgrWhite, false);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // Square distance from the centre: 0 and 1 are the bright block, 2 is the background ring
      // touching it, 4 is the picture edge. The outline therefore lies outside the block, and the
      // block itself is filled with background colour.
      const int ring = std::max(std::abs(x - 4), std::abs(y - 4));
      const bool outline = ring == 2 || ring == 4;
      EXPECT_EQ(b.Pixel(x, y), outline ? 0xFFFF0000u : 0xFFFFFFFFu) << x << "," << y;
    }
  // Overlay on a transparent white: the outline is the opaque foreground; every other
  // pixel, above the threshold or not, averages all four bytes with the background:
  // (20 + 255) / 2 = 137.5 -> 138, (220 + 255) / 2 = 237.5 -> 238, alpha 127.5 -> 128.
  Bitmap overlay = before;
  ThresholdBitmapOutline(&overlay, 128, true, kBgrRed, kBgrWhite, true);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const int ring = std::max(std::abs(x - 4), std::abs(y - 4));
      const uint32_t expected = ring == 2 || ring == 4 ? 0xFFFF0000u
                                : ring < 2             ? Argb(128, 238, 238, 238)
                                                       : Argb(128, 138, 138, 138);
      EXPECT_EQ(overlay.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(RotateBitmap, QuarterAndHalfTurns)
{
  // Unequal sides make the swap of width and height visible.
  const Bitmap source = ColourBitmap(3, 2);
  Bitmap right = source;
  RotateBitmapRight(&right, 90);
  ASSERT_EQ(right.Width(), 2);
  ASSERT_EQ(right.Height(), 3);
  EXPECT_EQ(right.Pixel(0, 0), source.Pixel(0, 1));  // clockwise: bottom-left to top-left
  EXPECT_EQ(right.Pixel(1, 2), source.Pixel(2, 0));
  RotateBitmapRight(&right, -90);
  EXPECT_EQ(right, source);
  Bitmap half = source;
  RotateBitmapRight(&half, 180);
  EXPECT_EQ(half.Pixel(0, 0), source.Pixel(2, 1));
  // 45 is not a multiple of 90, so the call must leave the half-turned picture as it is.
  RotateBitmapRight(&half, 45);
  EXPECT_EQ(half.Pixel(0, 0), source.Pixel(2, 1));
}

TEST(RotateBitmap, FreeRotation)
{
  const Bitmap source = ColourBitmap(5, 4);
  Bitmap same = source;
  RotateBitmapFree(&same, 0.0);
  // Free rotation makes its result opaque even at angle 0, so the expected picture is the source
  // with alpha forced to 255.
  Bitmap opaque = source;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) opaque.SetPixel(x, y, source.Pixel(x, y) | 0xFF000000u);
  EXPECT_EQ(same, opaque);

  // A half turn by angle equals the exact half turn: no pixel shift, no white edge.
  Bitmap turned = source, exact = opaque;
  RotateBitmapFree(&turned, std::numbers::pi);
  // The exact turn carries alpha along, so it has to start from the opaque copy to match.
  RotateBitmapRight(&exact, 180);
  EXPECT_EQ(turned, exact);

  // 30 degrees: W' = |Round(4 sin)| + |Round(5 cos)| = 2 + 4, H' = Round(2.5) + Round(3.46)
  // = 2 + 3 (halves to even); the corners lie outside the source and are opaque white.
  Bitmap tilted = source;
  RotateBitmapFree(&tilted, std::numbers::pi / 6);
  EXPECT_EQ(tilted.Width(), 6);
  EXPECT_EQ(tilted.Height(), 5);
  EXPECT_EQ(tilted.Pixel(0, 0), 0xFFFFFFFFu);
  // Nothing is asserted here: a null bitmap passes if the call returns.
  RotateBitmapFree(nullptr, 1.0);
}

}  // namespace
