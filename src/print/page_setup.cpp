/*
 * Computes page geometry for printing dialogs and their preview, without drawing. Margins are in
 * inches and the sheet in printer pixels, so the resolution of each axis converts between them.
 * The functions share no state. HeadFootBar and TracingBoxCorner take the margins as given, so a
 * caller who wants them within the printable area runs ClampMargins first.
 */
#include "print/page_setup.h"

#include <algorithm>
#include <cmath>

TPageMetrics DefaultPageMetrics(bool portrait)
{
  TPageMetrics page;
  if (!portrait) std::swap(page.pageWidth, page.pageHeight);
  return page;
}

TPageMargins ClampMargins(const TPageMargins& m, const TPageMetrics& page, bool withBox)
{
  TPageMargins r = m;
  r.top = std::max(r.top, page.offsetY / page.resolutionY);
  r.bottom = std::max(r.bottom, page.unprintableBottom / page.resolutionY);
  r.left = std::max(r.left, page.offsetX / page.resolutionX);
  r.right = std::max(r.right, page.unprintableRight / page.resolutionX);
  r.header = std::max(r.header, page.offsetY / page.resolutionY);
  r.footer = std::max(r.footer, page.unprintableBottom / page.resolutionY);
  if (withBox) {
    // Uses the margins already raised above. With 1 inch at top and bottom on 3508 pixels at 300
    // per inch, a 10 inch box needs 3600 pixels and is cut to 11.69 - 2 = 9.69 inches.
    if ((r.boxHeight + r.top + r.bottom) * page.resolutionY > page.pageHeight)
      r.boxHeight = page.pageHeight / page.resolutionY - (r.top + r.bottom);
    if ((r.boxWidth + r.left + r.right) * page.resolutionX > page.pageWidth)
      r.boxWidth = page.pageWidth / page.resolutionX - (r.left + r.right);
  }
  return r;
}

TPreviewMapping PreviewMapping(const TPageMetrics& page, double boxWidth, double boxHeight)
{
  TPreviewMapping map;
  if (boxWidth <= 0 || boxHeight <= 0) return map;
  const double a = boxWidth / boxHeight;
  const double framedW = page.pageWidth + page.resolutionX;
  const double framedH = page.pageHeight + page.resolutionY;
  // When the paint box is relatively wider than the framed sheet, height sets the scale and the
  // spare width is halved. The default upright sheet in a 400 x 400 box gets scale 400 / 3808 and
  // originX (3808 - 2480) / 2 = 664.
  if (a > framedW / framedH) {
    map.scale = boxHeight / framedH;
    map.originX = std::nearbyint((framedH * a - page.pageWidth) / 2);
    map.originY = std::nearbyint(page.resolutionY / 2);
  } else {
    map.scale = boxWidth / framedW;
    map.originX = std::nearbyint(page.resolutionX / 2);
    map.originY = std::nearbyint((framedW / a - page.pageHeight) / 2);
  }
  return map;
}

TBarSpan HeadFootBar(int32_t position, const TPageMetrics& page, const TPageMargins& m)
{
  const double left = m.left * page.resolutionX;
  const double right = page.pageWidth - m.right * page.resolutionX;
  const double length = std::nearbyint((right - left) / 3);
  double from = std::nearbyint(left);
  // Counted back from the rounded margin so that the bar ends on it: margins at 300 and 2180 give
  // length 627 and a start at 1553.
  if (position == 2) from = std::nearbyint(right) - length;
  if (position == 1) from = std::nearbyint((left + right) / 2 - length / 2);
  return {from, from + length};
}

TBoxCorner TracingBoxCorner(int32_t position, double paperWidth, double paperHeight,
                            const TPageMargins& m)
{
  const int32_t column = position % 3, row = position / 3;
  TBoxCorner c;
  // Centring is between the margins, so unequal margins shift the box off the paper's middle.
  c.left = column == 0   ? m.left
           : column == 1 ? m.left + (paperWidth - m.left - m.right - m.boxWidth) / 2
                         : paperWidth - m.right - m.boxWidth;
  c.top = row == 0   ? m.top
          : row == 1 ? m.top + (paperHeight - m.top - m.bottom - m.boxHeight) / 2
                     : paperHeight - m.bottom - m.boxHeight;
  return c;
}
