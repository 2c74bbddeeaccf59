/*
 * Draws two report sections: the tracing box, whose content comes from the drawTracing_ callback,
 * and the measurements table, painted cell by cell from data_. Both draw their page heading first,
 * start at a.currentY and leave it below their own space for what follows. The table calls
 * PageCheck before each row, while the tracing box is cut at the bottom margin.
 */
#include <QFontMetrics>
#include <QPainter>

#include "print/widgets/report/ext_report_drawer.h"

namespace {

// Text in rect, single line, vertically centred, cut with an ellipsis when too long.
void DrawCell(QPainter& p, const QRect& rect, Qt::Alignment horizontal, const std::string& text)
{
  const QString elided = p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight,
                                                    std::max(0, rect.width()));
  p.drawText(rect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), elided);
}

}  // namespace

void TExtReportDrawer::ExtAnalDrawTracing(TExtAnalInfoExt& info) const
{
  TExtAnalInfo& a = info.aInfo;
  ExtAnalDrawPageHeading(info, 1);
  QPainter& p = *a.theCanvas;
  const double W = layout_.tracingWidth * a.xr, H = layout_.tracingHeight * a.yr;
  const TExtMargins& g = a.gdMrg;
  // Right-aligned unless tracingPos is 0 or 1: with margins at 100 and 1100 and a width of 600, x
  // is 100 for left, 300 for centre and 500 for right.
  int32_t x = ExtRound(g[2] - W);
  if (layout_.tracingPos == 0)
    x = g[0];
  else if (layout_.tracingPos == 1)
    x = ExtRound(g[0] + ((g[2] - g[0]) - W) / 2);
  const int32_t top = a.currentY;
  // Starting below the bottom margin makes the height negative; the height tests below then skip
  // both the tracing and its frame.
  const int32_t bottom = std::min(top + ExtRound(H), g[3]);
  const QRect box(x, top, ExtRound(W), bottom - top);
  const double zoom = layout_.tracingZoom > 0 ? layout_.tracingZoom : 1;
  if (drawTracing_ && box.width() > 0 && box.height() > 0) {
    p.save();
    p.setClipRect(box);
    // The sizes are passed with the resolution divided out: 1500 pixels at xr 300 give 5 * 254 =
    // 1270, and a zoom of 2 halves that to 635.
    drawTracing_(p, QRectF(box), a.aXRay, layout_.tracingExtPage[0], layout_.tracingExtPage[1],
                 box.width() / double(a.xr) * 254 / zoom,
                 box.height() / double(a.yr) * 254 / zoom, a.xr);
    p.restore();
  }
  if (layout_.tracingBox && box.height() > 0) {
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
  }
  // The full height counts even when the box was cut, so currentY can end up below the margin.
  a.currentY += ExtRound(layout_.tracingHeight * a.yr + a.yr / 2.54);
}

void TExtReportDrawer::ExtAnalDrawNumbers(TExtAnalInfoExt& info) const
{
  // The row count is read from data_[0], so an empty table has to stop here.
  if (data_.empty()) return;
  TExtAnalInfo& a = info.aInfo;
  const int32_t n = Count(a);
  ExtAnalDrawPageHeading(info, 2);
  QPainter& p = *a.theCanvas;
  const int32_t s = layout_.styles[2];
  const QFont font = StyleFont(s, a.yr, false);
  QFont bold = font;
  bold.setBold(true);
  const QColor textColor = ExtColor(Style(s).color);
  const int32_t rowH = 2 * font.pixelSize();
  const TExtTableColumns c = ExtMeasColumns(a.gdMrg[0], a.gdMrg[2], n);
  const int32_t u = c.unit;
  const std::array<QColor, 10> colors = [this] {
    std::array<QColor, 10> out;
    for (size_t i = 0; i < 10; ++i) out[i] = ExtColor(layout_.measurementsBackColors[i]);
    return out;
  }();
  // 0 draws no lines, 1 the outer box, 2 adds lines between rows and datasets, 3 also between the
  // four columns of a dataset.
  const int32_t grid = layout_.measurementsGrid;
  const size_t m = data_[0].size();
  int32_t offset = 0;
  for (size_t i = 0; i < m; ++i) {
    PageCheck(info, rowH);
    const int32_t y = a.currentY;
    p.setPen(Qt::NoPen);
    p.setBrush(colors[size_t(offset)]);
    p.drawRect(QRect(a.gdMrg[0], y, c.x0 - a.gdMrg[0], rowH));
    p.setPen(textColor);
    p.setFont(bold);
    DrawCell(p, QRect(a.gdMrg[0], y, c.x0 - a.gdMrg[0], rowH), Qt::AlignRight,
             " " + data_[0][i] + " ");
    // Row 0 of data_ holds the labels and each dataset has five rows after it: dataset 1 prints
    // rows 7, 10, 8 and 9, in that order.
    for (int32_t d = 0; d < n; ++d) {
      // Displayed value, deviation marks, norm mean, norm standard deviation.
      const std::array<size_t, 4> rows{size_t(5 * d + 2), size_t(5 * d + 5), size_t(5 * d + 3),
                                       size_t(5 * d + 4)};
      for (int32_t k = 0; k < 4; ++k) {
        const QRect cell(c.x0 + (4 * d + k) * u, y, u, rowH);
        p.setPen(Qt::NoPen);
        p.setBrush(colors[size_t(offset + k + 1)]);
        p.drawRect(cell);
        p.setPen(textColor);
        p.setFont(k == 0 ? bold : font);
        DrawCell(p, cell, Qt::AlignHCenter, data_[rows[size_t(k)]][i]);
      }
    }
    // Lines come after the fills, which would cover them. The next row's fill also covers this
    // bottom line, and grids 2 and 3 redraw it as that row's top line.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    const int32_t left = a.gdMrg[0];
    if (grid >= 2 || (grid == 1 && i == 0)) p.drawLine(left, y, c.xEnd, y);
    if (grid >= 2 || (grid == 1 && i + 1 == m)) p.drawLine(left, y + rowH, c.xEnd, y + rowH);
    if (grid >= 1) {
      p.drawLine(left, y, left, y + rowH);
      p.drawLine(c.xEnd, y, c.xEnd, y + rowH);
    }
    for (int32_t d = 0; d < n; ++d) {
      if (grid >= 2) p.drawLine(c.x0 + 4 * d * u, y, c.x0 + 4 * d * u, y + rowH);
      if (grid == 3)
        for (int32_t k = 1; k <= 3; ++k)
          p.drawLine(c.x0 + (4 * d + k) * u, y, c.x0 + (4 * d + k) * u, y + rowH);
    }
    // Switches between 0 and 5, the starts of the two colour sets for alternating rows.
    if (layout_.measurementsAlter) offset = 5 - offset;
    a.currentY += rowH;
  }
  a.currentY += rowH;
}
