/*
 * Draws the header section of the report: the patient lines shared by the datasets, then the
 * blocks of each dataset row by row, then the intervals between datasets. All steps share
 * a.currentY, the running vertical position: PageCheck is given the needed height before a line is
 * drawn at currentY, which then moves down. They also share one painter, so a step that changes
 * its pen, brush or font sets it again for the text that follows.
 */
#include <QFontMetrics>
#include <QPainter>

#include "document/patient/display_defaults.h"
#include "document/tracing/radiograph.h"
#include "math/text/age_format.h"
#include "print/widgets/report/ext_report_drawer.h"

namespace {

// Caption and item text at the top-left of rect, clipped to it.
void DrawClipped(QPainter& p, const QRect& rect, const std::string& text)
{
  // The clip would otherwise stay on the shared painter and cut off whatever is drawn next.
  p.save();
  p.setClipRect(rect);
  p.drawText(rect, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine),
             QString::fromStdString(text));
  p.restore();
}

}  // namespace

void TExtReportDrawer::ExtAnalDrawHeaders(TExtAnalInfoExt& info) const
{
  TExtAnalInfo& a = info.aInfo;
  const int32_t n = Count(a);
  // The code below reads dataset 0 and block 0, so it needs at least one dataset.
  if (n == 0) return;
  ExtAnalDrawPageHeading(info, 0);
  QPainter& p = *a.theCanvas;
  const int32_t s = layout_.styles[0];
  const QFont font = StyleFont(s, a.yr, false);
  QFont bold = font;
  bold.setBold(true);
  QFont big = bold;
  big.setPixelSize(2 * font.pixelSize());
  const int32_t P = font.pixelSize();
  // A 20 pixel font gives 24 pixel lines and, with its number at double size, a 48 pixel box.
  const int32_t lineH = ExtRound(P * 1.2);
  p.setFont(big);
  // fontMetrics follows the painter's current font, so the box is measured in the big font and the
  // padding after the switch back.
  const int32_t numW = p.fontMetrics().horizontalAdvance(QStringLiteral("8:88"));
  const int32_t boxW = p.fontMetrics().horizontalAdvance(QStringLiteral("8:8"));
  const int32_t boxH = ExtRound(2 * P * 1.2);
  p.setFont(font);
  const int32_t padW = p.fontMetrics().horizontalAdvance(QStringLiteral("XX"));
  p.setPen(ExtColor(Style(s).color));
  const int32_t left = a.gdMrg[0], right = a.gdMrg[2];
  const TExtHeaderLayout blocks =
      ExtHeaderBlocks(layout_.arrangeHeaders, n, left, right, numW, padW);

  auto item = [&a](int32_t dataset, int32_t k) {
    return a.aXRay[size_t(dataset)]->DemographicData(k);
  };
  // One difference in items 1 to 4 of any dataset turns grouping off, and the blocks then print
  // these items themselves.
  bool grouped = layout_.groupHeaders;
  for (int32_t i = 1; i < n && grouped; ++i)
    for (int32_t k = 1; k <= 4; ++k)
      if (item(i, k) != item(0, k)) grouped = false;

  auto caption = [this](int32_t k) { return layout_.headerCaptions[size_t(k - 1)]; };
  if (grouped) {
    bool drawn = false;
    for (int32_t k : layout_.headerData) {
      // Hidden items are stored as negative numbers, so they fail this test; items 5 to 8 are left
      // to the blocks.
      if (k < 1 || k > 4) continue;
      PageCheck(info, lineH);
      DrawClipped(p, QRect(left, a.currentY, right - left, lineH), caption(k) + item(0, k));
      a.currentY += lineH;
      drawn = true;
    }
    if (drawn && n > 1) a.currentY += lineH;
  }

  for (int32_t r = 0; r < blocks.rows; ++r) {
    // With three datasets and two blocks per row, row 0 covers indexes 0 to 1 and row 1 just index
    // 2.
    const int32_t first = r * blocks.blocksPerRow;
    const int32_t last = std::min(n, first + blocks.blocksPerRow) - 1;
    if (n > 1) {
      for (int32_t i = first; i <= last; ++i) {
        const TExtHeaderBlock& b = blocks.blocks[size_t(i)];
        PageCheck(info, boxH);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(ExtColor(layout_.cephColors[size_t(i)]));
        p.drawRect(QRect(b.boxLeft, a.currentY, boxW, boxH));
        p.setBrush(Qt::NoBrush);
        // The number is text of the section style: its colour, not the box's black pen.
        p.setPen(ExtColor(Style(s).color));
        p.setFont(big);
        p.drawText(QRect(b.boxLeft, a.currentY, boxW, boxH),
                   int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine),
                   QString::number(i + 1) + QLatin1Char(':'));
        // currentY stays where it is, so the text lines start level with the top of the box.
        p.setFont(font);
      }
    }
    for (int32_t k : layout_.headerData) {
      if (k <= 0 || k > 8 || (grouped && k <= 4)) continue;
      for (int32_t i = first; i <= last; ++i) {
        const TExtHeaderBlock& b = blocks.blocks[size_t(i)];
        PageCheck(info, lineH);
        DrawClipped(p, QRect(b.textLeft, a.currentY, b.textRight - b.textLeft, lineH),
                    caption(k) + item(i, k));
      }
      // The blocks stand side by side, so the row moves down once per item, not once per block.
      if (first < n) a.currentY += lineH;
    }
    a.currentY += lineH;
  }

  if (layout_.intervals > 0 && n > 1) {
    const int32_t x = blocks.blocks[0].textLeft;
    auto interval = [&](int32_t from, int32_t to) {
      PageCheck(info, lineH);
      const QString label = QStringLiteral("%1 - %2: ").arg(from + 1).arg(to + 1);
      p.setFont(bold);
      // Drawing at a point sets the baseline, so the ascent is added to keep the top of the line
      // at currentY.
      p.drawText(QPoint(x, a.currentY + p.fontMetrics().ascent()), label);
      const int32_t w = p.fontMetrics().horizontalAdvance(label);
      p.setFont(font);
      p.drawText(QPoint(x + w, a.currentY + p.fontMetrics().ascent()),
                 QString::fromStdString(FormatAge(a.aXRay[size_t(to)]->DateTaken,
                                                  a.aXRay[size_t(from)]->DateTaken,
                                                  AgeFormatMode)));
      a.currentY += lineH;
    };
    PageCheck(info, lineH);
    p.setFont(bold);
    p.drawText(QPoint(left, a.currentY + p.fontMetrics().ascent()),
               QString::fromStdString(layout_.comparisonCaption));
    p.setFont(font);
    a.currentY += lineH;
    for (int32_t i = 0; i + 1 < n; ++i) interval(i, i + 1);
    // Four datasets give 1-2, 2-3, 3-4, then 1-3, 1-4 and 2-4, which is each pair once.
    if (layout_.intervals == 2 && n > 2) {
      interval(0, 2);
      if (n > 3) {
        interval(0, 3);
        interval(1, 3);
      }
    }
  }
  a.currentY += lineH;
}
