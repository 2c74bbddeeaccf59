/*
 * Paints the distance histogram and the colour bar from data that the widgets hold by reference.
 * That data must outlive them, and whoever changes it has to request the repaint. The histogram
 * draws in a logical space stretched to the widget, and the mouse position is converted back to a
 * bin for the hint.
 */
#include "ui/mesh/mesh_align_paint.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"
#include "framework/widgets/control_helpers.h"
#include "image/widgets/colour_map_list.h"

namespace {

// The logical space: 512 units wide, 100 high, y up from the bottom edge.
constexpr double LogicalWidth = 511, LogicalHeight = 100;

QColor PairColour(const tagRGBTRIPLE& c)
{
  return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue);
}

}  // namespace

QString HistogramHint(const THistogramData& data, int bin)
{
  // Values below the low limit count towards the cumulative figure, while vertices without a
  // distance stay out of the total. With limits 0 and 2, bin 128 reads 1.0000 to 1.0078 mm.
  int64_t cumulative = data.counts[0];
  for (int i = 0; i <= std::min(bin, 255); ++i) cumulative += data.bins[size_t(i)];
  const int64_t total = int64_t(data.counts[0]) + data.counts[1] + data.counts[2];
  if (total <= 0) return QStringLiteral("No data available\r\nClick Calculate to get distances");
  const double width = data.high - data.low;
  return Q(Format("%.4f to %.4f mm\r\ncount: %d\r\ncumulative: %d (%.2f%%)",
                  {bin * width / 256 + data.low, (bin + 1) * width / 256 + data.low,
                   data.bins[size_t(std::clamp(bin, 0, 255))], cumulative,
                   double(cumulative) / double(total) * 100},
                  DefaultLocaleFormatSettings()));
}

TDistanceHistogram::TDistanceHistogram(const THistogramData& data, QWidget* owner)
    : QWidget(owner), data_(data)
{
  // Without tracking, move events would arrive only while a button is held.
  setMouseTracking(true);
  setMinimumSize(256, 100);
}

int TDistanceHistogram::BinAt(int x) const
{
  return std::clamp(int(x * LogicalWidth / std::max(width(), 1)) / 2, 0, 255);
}

void TDistanceHistogram::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // The negative scale and the shift put logical 0 on the bottom edge and 100 on the top.
  p.scale(width() / LogicalWidth, -height() / LogicalHeight);
  p.translate(0, -LogicalHeight);
  // At least 1, so an empty histogram divides by zero on neither axis. With a maximum of 99, a
  // count of 9 is 9 high on the linear axis and 50 on the logarithmic one.
  const int32_t m = std::max(1, *std::max_element(data_.bins.begin(), data_.bins.end()));
  for (int i = 0; i < 256; ++i) {
    const int32_t count = data_.bins[size_t(i)];
    const int h = data_.linearAxis
                      ? int(std::lround(double(count) / m * 100))
                      : int(std::lround(std::log10(count + 1.0) / std::log10(m + 1.0) * 100));
    const QColor c = data_.lut ? PairColour((*data_.lut)[size_t(i)]) : QColor(Qt::gray);
    p.fillRect(QRectF(2 * i - 1, -1, 2, h + 1), c);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(QPointF(2 * i - 1, h), QPointF(2 * i + 1, h));
  }
  // Equal limits would divide by zero. Limits of -1 and 1 put the line at 2 * 128 = 256; when zero
  // lies well outside the limits, the line falls outside the widget.
  if (data_.high != data_.low) {
    const double x = 2 * std::lround(-data_.low / (data_.high - data_.low) * 255);
    p.setPen(Qt::black);
    p.drawLine(QPointF(x, 0), QPointF(x, 100));
  }
}

void TDistanceHistogram::mouseMoveEvent(QMouseEvent* event)
{
  const QString hint = HistogramHint(data_, BinAt(int(event->position().x())));
  setToolTip(hint);
  QToolTip::showText(event->globalPosition().toPoint(), hint, this);
}

TColourBar::TColourBar(const TLutArray& lut, QWidget* owner) : QWidget(owner), lut_(lut)
{
  setMinimumHeight(12);
}

void TColourBar::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The image is rebuilt on every paint, so a changed map shows at the next repaint.
  p.drawImage(rect(), ColorMapImage(lut_));
}
