/*
 * Computes one row of a hatch cell at a time, as a byte with one bit per pixel. HatchPatternRow
 * looks for the style among the stored pictures first; for other styles it builds the byte pixel
 * by pixel, from the dither rank for percentage styles and from RuleOn for the rest. Nothing is
 * cached or changed, so a row depends on the style and y alone.
 */
#include <cstdlib>

#include "platform/drawing_brush.h"

// The 8 x 8 cells of the hatch styles. Lines, grids and diagonals are given as rules on
// the pixel (x, y); the percentage styles switch on the pixels of an 8 x 8 ordered
// dither matrix below the share, so their dots spread evenly; the picture styles are
// drawn bit by bit (bit 7 is the left column).

namespace {

// The % operator keeps the sign of a, and x - y goes down to -7. Mod(-3, 4) is 1 where -3 % 4
// would be -3, so stripes run on unbroken across the diagonal.
int Mod(int a, int m)
{
  return ((a % m) + m) % m;
}

// Rank 0..63 of the pixel in the recursive 8 x 8 ordered dither matrix.
int DitherRank(int x, int y)
{
  // Each pair of coordinate bits gives two rank bits, the lowest pair the heaviest, so
  // neighbouring pixels get ranks far apart: (0,0) is 0, (1,1) is 16, (1,0) is 32 and (0,1) is 48.
  // Every rank occurs once, so a limit of n lights exactly n pixels.
  int rank = 0;
  for (int bit = 0; bit < 3; ++bit) {
    int xb = (x >> bit) & 1, yb = (y >> bit) & 1;
    rank |= ((xb ^ yb) << (5 - 2 * bit)) | (yb << (4 - 2 * bit));
  }
  return rank;
}

// Pixels of 64 switched on by the percentage styles 5, 10, 20, 25 ... 90.
int PercentPixels(HatchStyle style)
{
  // Indexed by distance from the 5 percent style, so the order must follow the enumerators, and
  // callers must check the range first.
  static const int kPixels[] = {3, 6, 13, 16, 19, 26, 32, 38, 45, 48, 51, 58};
  return kPixels[style - HatchStyle05Percent];
}

struct Picture {
  HatchStyle style;
  uint8_t rows[8];
};

// Found by style, not by position, so the order is free. A style listed here never reaches RuleOn.
const Picture kPictures[] = {
    {HatchStyleSmallConfetti, {0x80, 0x10, 0x02, 0x40, 0x04, 0x20, 0x01, 0x08}},
    {HatchStyleLargeConfetti, {0xC0, 0xC6, 0x06, 0x00, 0x30, 0x33, 0x03, 0x00}},
    {HatchStyleZigZag, {0x81, 0x42, 0x24, 0x18, 0x00, 0x00, 0x00, 0x00}},
    {HatchStyleWave, {0x00, 0x00, 0x30, 0xCC, 0x03, 0x00, 0x00, 0x00}},
    {HatchStyleDiagonalBrick, {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81}},
    {HatchStyleHorizontalBrick, {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08}},
    {HatchStyleWeave, {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51}},
    {HatchStylePlaid, {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0}},
    {HatchStyleDivot, {0x00, 0x08, 0x04, 0x08, 0x00, 0x80, 0x40, 0x80}},
    {HatchStyleDottedGrid, {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00}},
    {HatchStyleDottedDiamond, {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00}},
    {HatchStyleShingle, {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01}},
    {HatchStyleTrellis, {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99}},
    {HatchStyleSphere, {0x38, 0x44, 0x82, 0x82, 0x82, 0x44, 0x38, 0x00}},
};

bool RuleOn(HatchStyle style, int x, int y)
{
  switch (style) {
    case HatchStyleHorizontal: return y == 0;
    case HatchStyleVertical: return x == 0;
    case HatchStyleForwardDiagonal: return x == y;
    case HatchStyleBackwardDiagonal: return x == 7 - y;
    case HatchStyleCross: return x == 0 || y == 0;
    case HatchStyleDiagonalCross: return x == y || x == 7 - y;
    // x - y is constant along lines falling to the right and x + y along rising ones. The periods
    // 4 and 8 divide the cell width, so stripes join up between neighbouring cells. The upward
    // rules are the downward ones mirrored by x to 7 - x, which turns a remainder of 0 into 3.
    case HatchStyleLightDownwardDiagonal: return Mod(x - y, 4) == 0;
    case HatchStyleLightUpwardDiagonal: return Mod(x + y, 4) == 3;
    case HatchStyleDarkDownwardDiagonal: return Mod(x - y, 4) < 2;
    case HatchStyleDarkUpwardDiagonal: return Mod(x + y, 4) >= 2;
    case HatchStyleWideDownwardDiagonal: return Mod(x - y, 8) < 3;
    case HatchStyleWideUpwardDiagonal: return Mod(x + y, 8) >= 5;
    case HatchStyleLightVertical: return x % 4 == 0;
    case HatchStyleLightHorizontal: return y % 4 == 0;
    case HatchStyleNarrowVertical: return x % 2 == 0;
    case HatchStyleNarrowHorizontal: return y % 2 == 0;
    case HatchStyleDarkVertical: return x % 4 < 2;
    case HatchStyleDarkHorizontal: return y % 4 < 2;
    case HatchStyleDashedDownwardDiagonal: return y < 4 && Mod(x - y, 4) == 0;
    case HatchStyleDashedUpwardDiagonal: return y < 4 && Mod(x + y, 4) == 3;
    case HatchStyleDashedHorizontal: return (y == 0 && x < 4) || (y == 4 && x >= 4);
    case HatchStyleDashedVertical: return (x == 0 && y < 4) || (x == 4 && y >= 4);
    case HatchStyleSmallGrid: return x % 4 == 0 || y % 4 == 0;
    case HatchStyleSmallCheckerBoard: return (x / 2 + y / 2) % 2 == 0;
    case HatchStyleLargeCheckerBoard: return (x / 4 + y / 4) % 2 == 0;
    // The two lines cross at (0,0) and (4,4), so the outline closes only across tiled cells.
    case HatchStyleOutlinedDiamond: return Mod(x - y, 8) == 0 || Mod(x + y, 8) == 0;
    // Centred on (3,3) with reach 3, the diamond leaves column 7 and row 7 blank as a gap between
    // tiles.
    case HatchStyleSolidDiamond: return std::abs(x - 3) + std::abs(y - 3) <= 3;
    default: return false;
  }
}

}  // namespace

uint8_t HatchPatternRow(HatchStyle style, int y)
{
  if (style >= HatchStyleTotal || y < 0 || y > 7) return 0;
  for (const Picture& p : kPictures)
    if (p.style == style) return p.rows[y];
  const bool percent = style >= HatchStyle05Percent && style <= HatchStyle90Percent;
  uint8_t row = 0;
  for (int x = 0; x < 8; ++x) {
    // For the 5 percent style the limit is 3: row 0 has ranks 0 and 2 at x = 0 and 4, giving 0x88,
    // and row 4 has rank 1 at x = 4, giving 0x08.
    bool on = percent ? DitherRank(x, y) < PercentPixels(style) : RuleOn(style, x, y);
    if (on) row |= uint8_t(0x80 >> x);
  }
  return row;
}
