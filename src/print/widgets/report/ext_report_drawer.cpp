/*
 * Runs the extended report's section codes over a page state and draws the parts common to its
 * pages: text styles, section headings, header and footer. The sections share one cursor,
 * currentY, which each block moves down after drawing. Before a block is drawn, PageCheck compares
 * its height with the room left and calls the caller's advancePageProc when it does not fit. That
 * callback must set currentY again, or drawing goes on below the text area.
 */
#include "print/widgets/report/ext_report_drawer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "print/report/ext_report_data.h"

QColor ExtColor(uint32_t bgr)
{
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Layout, styles and data are kept as references, so they must outlive the drawer; the tracing
// callback is owned.
TExtReportDrawer::TExtReportDrawer(const TExtAnalysisSettings& layout,
                                   const std::array<TExtTextStyle, 12>& styles,
                                   const TExtAnalData& data, TExtTracingDrawer drawTracing)
    : layout_(layout), styles_(styles), data_(data), drawTracing_(std::move(drawTracing))
{}

const TExtTextStyle& TExtReportDrawer::Style(int32_t number) const
{
  return styles_[size_t(number >= 1 && number <= 12 ? number - 1 : 0)];
}

QFont TExtReportDrawer::StyleFont(int32_t number, int32_t yr, bool withBold) const
{
  const TExtTextStyle& s = Style(number);
  QFont font(QString::fromStdString(s.name));
  // Points become pixels at 72 to the inch: 12 points at 300 pixels per inch give 50. Both lower
  // limits of 1 are there because Qt rejects a pixel size of zero or less.
  font.setPixelSize(std::max(1, ExtRound(std::max(1, s.size) / 72.0 * yr)));
  font.setBold(withBold && (s.style & 1));
  font.setItalic(s.style & 2);
  font.setUnderline(s.style & 4);
  font.setStrikeOut(s.style & 8);
  return font;
}

int32_t TExtReportDrawer::Count(const TExtAnalInfo& info)
{
  // Counts the leading datasets only: a null at index 1 gives 1 even if index 2 is set.
  int32_t n = 0;
  while (n < 4 && info.aXRay[size_t(n)]) ++n;
  return n;
}

void TExtReportDrawer::PageCheck(TExtAnalInfoExt& info, int32_t height)
{
  // A block that ends exactly on gdMrg[3] stays on the page. The check runs once, so a block
  // taller than a whole page is still drawn on the new one.
  if (info.aInfo.currentY + height > info.aInfo.gdMrg[3]) info.advancePageProc(info.aInfo);
}

void TExtReportDrawer::ReportPass(TExtAnalInfoExt& info) const
{
  info.advancePageProc(info.aInfo);
  for (int32_t code : layout_.sections) {
    if (code == 0)
      info.advancePageProc(info.aInfo);
    else
      DrawSection(info, code);
  }
}

void TExtReportDrawer::DrawSection(TExtAnalInfoExt& info, int32_t code) const
{
  switch (code) {
    case 1: ExtAnalDrawHeaders(info); break;
    case 2: ExtAnalDrawTracing(info); break;
    case 3: ExtAnalDrawNumbers(info); break;
    case 4: ExtAnalDrawGraphVar(info); break;
    case 5: ExtAnalDrawGraphXRay(info); break;
    default: break;
  }
}

void TExtReportDrawer::DrawPageHeadFoot(TExtAnalInfo& info) const
{
  QPainter& p = *info.theCanvas;
  const QFont font = StyleFont(12, info.yr, true);
  p.setFont(font);
  p.setPen(ExtColor(Style(12).color));
  p.setBrush(Qt::NoBrush);
  const int32_t h = font.pixelSize();
  auto align = [](int32_t position) {
    return position == 2 ? Qt::AlignRight : position == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
  };
  const TExtMargins& g = info.gdMrg;
  p.drawText(QRect(g[0], g[4], g[2] - g[0], 2 * h),
             int(align(layout_.pageHeaderPos) | Qt::AlignTop | Qt::TextSingleLine),
             QString::fromStdString(ExtPageText(layout_.pageHeader, info.numPages)));
  p.drawText(QRect(g[0], g[5] - 2 * h, g[2] - g[0], 2 * h),
             int(align(layout_.pageFooterPos) | Qt::AlignBottom | Qt::TextSingleLine),
             QString::fromStdString(ExtPageText(layout_.pageFooter, info.numPages)));
}

void TExtReportDrawer::ExtAnalDrawPageHeading(TExtAnalInfoExt& info, int32_t index) const
{
  const std::string& heading = layout_.sectionHeadings[size_t(index)];
  if (heading.empty()) return;
  const int32_t s = layout_.headerStyles[size_t(index)];
  QPainter& p = *info.aInfo.theCanvas;
  const QFont font = StyleFont(s, info.aInfo.yr, true);
  const int32_t L = ExtRound(1.3 * font.pixelSize());
  const int32_t alignment = Style(s).alignment;
  // Here 1 is right and 2 centre, the reverse of the header and footer positions above.
  const Qt::Alignment h = alignment == 1 ? Qt::AlignRight
                          : alignment == 2 ? Qt::AlignHCenter
                                           : Qt::AlignLeft;
  for (const std::string& line : ExtAnalParseHeading(heading)) {
    PageCheck(info, L);
    const TExtMargins& g = info.aInfo.gdMrg;
    // Set for each line after PageCheck, so a page change in between cannot leave its own font or
    // pen on the heading.
    p.setFont(font);
    p.setPen(ExtColor(Style(s).color));
    p.drawText(QRect(g[0], info.aInfo.currentY, g[2] - g[0], L),
               int(h | Qt::AlignVCenter | Qt::TextSingleLine), QString::fromStdString(line));
    info.aInfo.currentY += L;
  }
  info.aInfo.currentY += L;
}
