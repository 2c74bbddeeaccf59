#pragma once

#include <array>
#include <cstdint>

// Where the parts of the extended report go on a page, in page pixels. Every rounding is
// to the nearest integer with halves to the even neighbour.

int32_t ExtRound(double x);

// The text area and the header and footer lines of a sheet of width x height pixels at
// xr x yr pixels per inch, for margins m (inches: left, top, right, bottom, header from
// the top edge, footer from the bottom edge): 0 left, 1 top, 2 right, 3 bottom of the text
// area, 4 top of the page header, 5 bottom of the page footer.
using TExtMargins = std::array<int32_t, 6>;
TExtMargins ExtPageMargins(const std::array<double, 6>& m, double xr, double yr, int32_t width,
                           int32_t height);

// The measurements table for n datasets: a name column of 4 units, then 4 columns of one
// unit per dataset (sized for at least two datasets).
struct TExtTableColumns {
  int32_t unit = 0;
  int32_t x0 = 0;    // left edge of the first dataset's columns
  int32_t xEnd = 0;  // right edge of the last dataset's
};
TExtTableColumns ExtMeasColumns(int32_t left, int32_t right, int32_t n);

// The variable graph: one row per measurement, the datasets' bars stacked in it on one
// scale of S standard deviations each side of the mean (plus half a deviation of room).
struct TExtVarGraph {
  int32_t unit = 0, xG = 0, xMid = 0, sdW = 0;
  int32_t barH = 0, gap = 0, pad = 0, rowH = 0;
};
TExtVarGraph ExtVarGraphGeometry(int32_t left, int32_t right, int32_t n, int32_t S,
                                 int32_t barHeightMm, int32_t barSpacing, int32_t lineSpacing,
                                 bool keepSpace, double yr);

// The dataset graph: a column group of width gw per dataset (sized for at least two), each
// with its own scale centred in the group; one bar per row.
struct TExtXRayGraph {
  int32_t groupW = 0, xG = 0, sdW = 0;
  int32_t barH = 0, pad = 0, rowH = 0;
  int32_t Centre(int32_t d) const { return xG + d * groupW + ExtRound(groupW / 2.0); }
};
TExtXRayGraph ExtXRayGraphGeometry(int32_t left, int32_t right, int32_t n, int32_t S,
                                   int32_t barHeightMm, int32_t lineSpacing, double yr);

// The deviation of value v from the norm (mean, sd) in standard deviations, limited to
// S + 1/2 either way; -(S + 1/2) without a deviation (sd = 0).
double ExtGraphZ(double v, double mean, double sd, int32_t S);

// The blocks of the header section by arrangement (0 one row of n blocks, 1 two rows of
// two, 2 one column; others as 0) for dataset i of n, between left and right; numW is the
// number box's column, padW the gap kept at each block's right.
struct TExtHeaderBlock {
  int32_t boxLeft = 0, textLeft = 0, textRight = 0;
  int32_t row = 0;
};
struct TExtHeaderLayout {
  int32_t blocksPerRow = 4, rows = 1;
  std::array<TExtHeaderBlock, 4> blocks{};
};
TExtHeaderLayout ExtHeaderBlocks(int32_t arrange, int32_t n, int32_t left, int32_t right,
                                 int32_t numW, int32_t padW);

// How the report window shows its strip of pages: page width W, height H, resolution
// xr, yr, in a display of dw x dh pixels. scale is display pixels per page pixel; (px, py)
// the sheet's offset in page pixels.
struct TExtPreviewMapping {
  double scale = 1;
  int32_t px = 0, py = 0;
};
TExtPreviewMapping ExtPreviewMapping(bool pageWidthView, int32_t W, int32_t H, int32_t xr,
                                     int32_t yr, int32_t dw, int32_t dh);

// The scroll bar of the report window, in percent of a page height: its maximum for
// pages pages with the display v page pixels high, and its large and small steps.
struct TExtScrollRange {
  int32_t maximum = 0, large = 1, small = 1;
};
TExtScrollRange ExtScrollRange(int32_t pages, int32_t H, int32_t yr, int32_t py, double v);
