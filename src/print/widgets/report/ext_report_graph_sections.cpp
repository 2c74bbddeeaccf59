/*
 * Draws the two bar graph sections of the report, one with the datasets' bars stacked in each row,
 * the other with one column group per dataset. Both walk the rows of data_, check for page room,
 * paint the name cell and backgrounds, then the scale and grid, and last the bars with their
 * values. That order matters, since later strokes cover earlier ones. TBar carries a bar's pixel
 * geometry and colours to the shared DrawScale and DrawBar.
 */
#include <QFontMetrics>
#include <QPainter>

#include "document/elements/value_text.h"
#include "print/widgets/report/ext_report_drawer.h"

namespace {

// A number of the table; 0 for a text that is none (empty, invalid, a label).
double NumberOf(const std::string& text)
{
  double value = 0;
  // A text without a number thus counts as 0; as a standard deviation that makes DrawBar leave out
  // the bar.
  return TryTextToValue(text, value) ? value : 0;
}

struct TBar {
  int32_t mean = 0;     // x of the mean
  int32_t sdW = 0;      // pixels per standard deviation
  int32_t S = 1;        // standard deviations each side
  int32_t top = 0, height = 0;
  int32_t minX = 0, maxX = 0;  // room for the value text
  QColor fill, back;
  QColor text;  // the section style's colour
};

void DrawScale(QPainter& p, const TBar& bar, int32_t y, int32_t rowH)
{
  p.setPen(QPen(Qt::black, 0, Qt::DotLine));
  // With mean 500, sdW 40 and S 2 the dotted lines stand at 460 and 420, and the next loop puts
  // them at 540 and 580.
  for (int32_t s = 1; s <= bar.S; ++s)
    p.drawLine(bar.mean - s * bar.sdW, y, bar.mean - s * bar.sdW, y + rowH);
  for (int32_t s = 1; s <= bar.S; ++s)
    p.drawLine(bar.mean + s * bar.sdW, y, bar.mean + s * bar.sdW, y + rowH);
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(bar.mean, y, bar.mean, y + rowH);
}

// The bar of one dataset from the mean to its deviation, and the value at its end.
void DrawBar(QPainter& p, const TBar& bar, double v, double mean, double sd,
             const std::string& shown, bool showValue)
{
  const double z = ExtGraphZ(v, mean, sd, bar.S);
  const int32_t xEnd = bar.mean + ExtRound(z * bar.sdW);
  // Without a standard deviation there is no bar to draw, but the value text below is still shown.
  if (sd != 0) {
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(bar.fill);
    const QPolygon polygon({QPoint(bar.mean, bar.top), QPoint(xEnd, bar.top),
                            QPoint(xEnd, bar.top + bar.height), QPoint(bar.mean, bar.top + bar.height)});
    p.drawPolygon(polygon);
  }
  if (!showValue) return;
  const QString text = QString::fromStdString(shown);
  // The extra "X" only widens the box, leaving some space on both sides of the centred text.
  const int32_t tw = p.fontMetrics().horizontalAdvance(QStringLiteral("X") + text);
  // The text goes outside the bar's end when there is room, otherwise back over the bar. With z
  // above 0, xEnd 560, maxX 600 and tw 50, only 40 pixels are left, so the text spans 510 to 560.
  // A z of 0 takes the left-hand branch.
  int32_t from = xEnd;
  if (z > 0)
    from = bar.maxX - xEnd > tw ? xEnd : xEnd - tw;
  else
    from = xEnd - bar.minX >= tw ? xEnd - tw : xEnd;
  const QRect rect(from, bar.top, tw, bar.height);
  // With no bar, the text box is filled with the row's background first, so the scale lines do not
  // run through the value.
  if (sd == 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(bar.back);
    p.drawRect(rect);
  }
  p.setPen(bar.text);
  p.setBrush(Qt::NoBrush);
  p.drawText(rect, int(Qt::AlignCenter | Qt::TextSingleLine), text);
}

void DrawNameCell(QPainter& p, const QRect& rect, const QColor* fill, const QColor& text,
                  const std::string& name)
{
  if (fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(*fill);
    p.drawRect(rect);
  }
  p.setPen(text);
  p.setBrush(Qt::NoBrush);
  // The spaces keep the name off the cell's edges, and the width is held at 0 or more for a cell
  // with no room.
  const QString elided = p.fontMetrics().elidedText(QString::fromStdString(" " + name + " "),
                                                    Qt::ElideRight, std::max(0, rect.width()));
  p.drawText(rect, int(Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine), elided);
}

}  // namespace

// data_ is indexed by column, then row. Column 0 holds the names; dataset d uses 5d + 1 for the
// value, 5d + 2 for the shown text, 5d + 3 for the mean and 5d + 4 for the standard deviation. The
// row kind follows the last dataset: with two datasets it is column 11. Each of these columns
// needs as many entries as column 0.
void TExtReportDrawer::ExtAnalDrawGraphVar(TExtAnalInfoExt& info) const
{
  if (data_.empty()) return;
  TExtAnalInfo& a = info.aInfo;
  const int32_t n = Count(a);
  ExtAnalDrawPageHeading(info, 3);
  QPainter& p = *a.theCanvas;
  QFont font = StyleFont(layout_.styles[3], a.yr, false);
  const QColor textColor = ExtColor(Style(layout_.styles[3]).color);
  font.setBold(true);
  // Set after the heading, which leaves its own font on the painter.
  p.setFont(font);
  const int32_t P = font.pixelSize();
  const int32_t S = std::max(1, layout_.variablesStDev);
  const int32_t left = a.gdMrg[0], right = a.gdMrg[2];
  const TExtVarGraph g = ExtVarGraphGeometry(left, right, n, S, layout_.variablesBarHeight,
                                             layout_.variablesSpacing,
                                             layout_.variablesLineSpacing,
                                             layout_.variablesKeepSpace, a.yr);
  const size_t m = data_[0].size();
  const size_t kindRow = size_t(5 * n + 1);
  auto isBreak = [&](size_t i) {
    // The i < m test lets the grid code ask about row i + 1 on the last row without reading past
    // the column.
    return layout_.variablesBreak && i < m && data_[kindRow][i] == "Label";
  };
  const int32_t grid = layout_.variablesGrid;
  int32_t c = 0;
  int32_t rowH = 2 * P;
  for (size_t i = 0; i < m; ++i) {
    const bool labelBreak = isBreak(i);
    rowH = labelBreak ? 2 * P : g.rowH;
    PageCheck(info, rowH);
    // Read after PageCheck, which may have moved currentY to a new page.
    const int32_t y = a.currentY;
    const QColor nameColor = ExtColor(layout_.variablesBackColors[size_t(c)]);
    const QColor areaColor = ExtColor(layout_.variablesBackColors[size_t(c + 1)]);
    DrawNameCell(p, QRect(left, y, g.xG - left, rowH), labelBreak ? nullptr : &nameColor,
                 textColor, data_[0][i]);
    if (!labelBreak) {
      p.setPen(Qt::NoPen);
      p.setBrush(areaColor);
      p.drawRect(QRect(g.xG, y, right - g.xG, rowH));
      TBar bar;
      bar.mean = g.xMid;
      bar.sdW = g.sdW;
      bar.S = S;
      bar.height = g.barH;
      bar.minX = g.xG;
      bar.maxX = right;
      bar.back = areaColor;
      bar.text = textColor;
      DrawScale(p, bar, y, rowH);
      if (grid > 0) {
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(left, y, left, y + rowH);
        p.drawLine(right, y, right, y + rowH);
        if (grid >= 2) p.drawLine(g.xG, y, g.xG, y + rowH);
        // Grid 1 frames each run of rows between labels; grid 2 and above rules every row. For
        // rows A, B, Label, C, grid 1 draws top lines at A and C and bottom lines at B and C.
        if (grid >= 2 || i == 0 || (i > 0 && isBreak(i - 1))) p.drawLine(left, y, right, y);
        if (grid >= 2 || i + 1 == m || isBreak(i + 1))
          p.drawLine(left, y + rowH, right, y + rowH);
      }
      for (int32_t d = 0; d < n; ++d) {
        // Bars stack downwards: with y 100, pad 5, barH 20 and gap 4, the second dataset starts at
        // 129.
        bar.top = y + d * (g.barH + g.gap) + g.pad;
        bar.fill = ExtColor(layout_.cephColors[size_t(d)]);
        DrawBar(p, bar, NumberOf(data_[size_t(5 * d + 1)][i]),
                NumberOf(data_[size_t(5 * d + 3)][i]), NumberOf(data_[size_t(5 * d + 4)][i]),
                data_[size_t(5 * d + 2)][i], layout_.variablesShowValue);
      }
    }
    a.currentY += rowH;
    // c swaps between 0 and 2, so rows alternate between colour pairs 0, 1 and 2, 3. Label rows
    // take part in the alternation too.
    if (layout_.variablesAlter) c = 2 - c;
  }
  // Leaves a gap as high as the last row, or twice the font's pixel size when there were no rows.
  a.currentY += rowH;
}

void TExtReportDrawer::ExtAnalDrawGraphXRay(TExtAnalInfoExt& info) const
{
  if (data_.empty()) return;
  TExtAnalInfo& a = info.aInfo;
  const int32_t n = Count(a);
  ExtAnalDrawPageHeading(info, 4);
  QPainter& p = *a.theCanvas;
  QFont font = StyleFont(layout_.styles[4], a.yr, false);
  const QColor textColor = ExtColor(Style(layout_.styles[4]).color);
  font.setBold(true);
  p.setFont(font);
  const int32_t P = font.pixelSize();
  const int32_t S = std::max(1, layout_.xraysStDev);
  const int32_t left = a.gdMrg[0], right = a.gdMrg[2];
  const TExtXRayGraph g = ExtXRayGraphGeometry(left, right, n, S, layout_.xraysBarHeight,
                                               layout_.xraysLineSpacing, a.yr);
  const size_t m = data_[0].size();
  const size_t kindRow = size_t(5 * n + 1);
  auto isBreak = [&](size_t i) {
    return layout_.xraysBreak && i < m && data_[kindRow][i] == "Label";
  };
  const int32_t grid = layout_.xraysGrid;
  // Horizontal grid lines end at the last dataset's group, not at the right margin.
  const int32_t xRight = g.xG + n * g.groupW;
  int32_t c = 0;
  int32_t rowH = 2 * P;
  for (size_t i = 0; i < m; ++i) {
    const bool labelBreak = isBreak(i);
    rowH = labelBreak ? 2 * P : g.rowH;
    PageCheck(info, rowH);
    const int32_t y = a.currentY;
    const QColor nameColor = ExtColor(layout_.xraysBackColors[size_t(c)]);
    DrawNameCell(p, QRect(left, y, g.xG - left, rowH), labelBreak ? nullptr : &nameColor,
                 textColor, data_[0][i]);
    if (!labelBreak) {
      for (int32_t d = 0; d < n; ++d) {
        p.setPen(Qt::NoPen);
        p.setBrush(ExtColor(layout_.xraysBackColors[size_t(c + 1 + d)]));
        p.drawRect(QRect(g.xG + d * g.groupW, y, g.groupW, rowH));
      }
      if (grid > 0) {
        p.setPen(QPen(Qt::black, 0));
        p.drawLine(left, y, left, y + rowH);
        p.drawLine(g.xG, y, g.xG, y + rowH);
        for (int32_t d = 0; d < n; ++d) {
          // A second line just inside each group's left edge, 5 pixels in at 300 pixels per inch
          // (300 / 63.5 = 4.7).
          const int32_t inner = g.xG + d * g.groupW + ExtRound(a.xr / 63.5);
          p.drawLine(inner, y, inner, y + rowH);
          p.drawLine(g.xG + (d + 1) * g.groupW, y, g.xG + (d + 1) * g.groupW, y + rowH);
        }
        if (grid >= 2 || i == 0 || (i > 0 && isBreak(i - 1))) p.drawLine(left, y, xRight, y);
        if (grid >= 2 || i + 1 == m || isBreak(i + 1))
          p.drawLine(left, y + rowH, xRight, y + rowH);
      }
    }
    // Runs after all group backgrounds and grid lines are painted, so a neighbouring group cannot
    // cover a bar or its text.
    for (int32_t d = 0; d < n && !labelBreak; ++d) {
      TBar bar;
      bar.mean = g.Centre(d);
      bar.sdW = g.sdW;
      bar.S = S;
      bar.top = y + g.pad;
      bar.height = g.barH;
      // The limits are the dataset's own group, so DrawBar turns the value text back before it
      // reaches the next dataset's column.
      bar.minX = g.xG + d * g.groupW;
      bar.maxX = g.xG + (d + 1) * g.groupW;
      bar.fill = ExtColor(layout_.cephColors[size_t(d)]);
      bar.back = ExtColor(layout_.xraysBackColors[size_t(c + 1 + d)]);
      bar.text = textColor;
      DrawScale(p, bar, y, rowH);
      DrawBar(p, bar, NumberOf(data_[size_t(5 * d + 1)][i]), NumberOf(data_[size_t(5 * d + 3)][i]),
              NumberOf(data_[size_t(5 * d + 4)][i]), data_[size_t(5 * d + 2)][i],
              layout_.xraysShowValue);
    }
    a.currentY += rowH;
    // c swaps between 0 and 5, as each set has one name colour and four dataset colours: 0 to 4,
    // then 5 to 9.
    if (layout_.xraysAlter) c = 5 - c;
  }
  a.currentY += rowH;
}
