#pragma once

#include <cstdint>

// The page of a printout options dialog in printer pixels, for the orientation chosen in
// the dialog: resolutions, the unprintable borders and the whole sheet.
struct TPageMetrics {
  double resolutionX = 300, resolutionY = 300;
  double offsetX = 118, offsetY = 118;  // unprintable at the left and at the top
  double unprintableRight = 118, unprintableBottom = 118;
  double pageWidth = 2480, pageHeight = 3508;
};
// Without a printer: an A4 sheet at 300 dots per inch with one centimetre unprintable all
// round, in the orientation asked for.
TPageMetrics DefaultPageMetrics(bool portrait);

// The margins a dialog edits, in inches; the tracing box where the printout has one.
struct TPageMargins {
  double top = 0, bottom = 0, left = 0, right = 0, header = 0, footer = 0;
  double boxWidth = 0, boxHeight = 0;
};
// Raises each margin to the unprintable border on its side (the header to the top one,
// the footer to the bottom one); with withBox, a box taller or wider than the page less
// its margins is cut to it (it may so become zero or negative).
TPageMargins ClampMargins(const TPageMargins& m, const TPageMetrics& page, bool withBox);

// How the preview shows the sheet framed by half an inch on every side in a paint box of
// boxWidth x boxHeight: device = (page + origin) * scale, the sheet centred.
struct TPreviewMapping {
  double scale = 1;
  double originX = 0, originY = 0;  // page pixels
};
TPreviewMapping PreviewMapping(const TPageMetrics& page, double boxWidth, double boxHeight);

// The span of a header or footer bar of the preview (page pixels): a third of the width
// between the margins, at the left margin, centred, or ending at the right margin.
struct TBarSpan {
  double from = 0, to = 0;
};
TBarSpan HeadFootBar(int32_t position, const TPageMetrics& page, const TPageMargins& m);

// The top-left corner of the text printout's tracing box, inches from the paper's corner,
// for position 0..8 (3 x row + column: top, middle, bottom; left, centre, right) on a sheet
// of paperWidth x paperHeight inches.
struct TBoxCorner {
  double left = 0, top = 0;
};
TBoxCorner TracingBoxCorner(int32_t position, double paperWidth, double paperHeight,
                            const TPageMargins& m);
