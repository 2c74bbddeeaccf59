/*
 * Paints a 256-level histogram, the triangular markers of the strip beneath it, and the tooltip
 * giving the counts of one level. The painting functions keep no state, so the caller passes
 * canvas, counts and scaling each time. A hint takes two steps: LevelHintText builds the text,
 * then ShowLevelHint shortens it and puts it on the widget.
 */
#include "image/widgets/histogram_painting.h"

#include <QPainter>
#include <QPolygon>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"
#include "framework/translation/resource_string.h"
#include "framework/widgets/control_helpers.h"
#include "image/widgets/paint_box.h"

namespace {

const ResourceString SLevelHint{"image_dialogs.SLevelHint", "level: %d\r\nR: %d\r\nG: %d\r\nB: %d"};

constexpr double kLogicalHeight = 32767;
// The arrow strip's height in logical units.
constexpr int kArrowLogicalHeight = 10;

}  // namespace

void DrawLevelArrow(QPainter& canvas, const QWidget* strip, int32_t level, int32_t half,
                    const QColor& fill)
{
  // Levels span 256 units over the strip's current width, so an arrow keeps its relative place
  // when the widget is resized.
  auto at = [strip](double x, double y) {
    return QPointF(DeviceX(x, strip->width(), 256),
                   DeviceY(y, strip->height(), kArrowLogicalHeight));
  };
  const QPointF corners[3] = {at(level - half, 1), at(level, kArrowLogicalHeight),
                              at(level + half, 1)};
  canvas.setPen(Qt::black);
  canvas.setBrush(fill);
  canvas.drawPolygon(corners, 3);
}

void DrawLevelHistogram(QPainter& canvas, const QRect& box, const TLevelHistogram& histogram,
                        int32_t channels, bool logScale)
{
  canvas.fillRect(box, Qt::white);
  // Starting at 1 keeps the divisor below above zero for an empty histogram, in log mode too,
  // since ln(2) is positive.
  int32_t m = 1;
  for (const auto& bin : histogram) m = std::max({m, bin[0], bin[1], bin[2]});
  const double scale = kLogicalHeight / (logScale ? std::log(m + 1.0) : double(m));
  // With a largest count of 99, a count of 9 reaches half the height in log mode, ln(10) /
  // ln(100), but one eleventh in linear mode.
  auto height = [&](int32_t count) {
    return std::nearbyint((logScale ? std::log(count + 1.0) : double(count)) * scale);
  };
  auto x = [&](double level) { return box.left() + level * box.width() / 256; };
  auto y = [&](double h) { return box.top() + box.height() - h * box.height() / kLogicalHeight; };
  if (channels == 1) {
    for (int level = 0; level < 256; ++level)
      canvas.fillRect(
          QRectF(QPointF(x(level), y(height(histogram[level][0]))), QPointF(x(level + 1), y(0))),
          Qt::black);
  } else if (channels == 3) {
    const QColor colours[3] = {Qt::red, QColor(0, 0x80, 0), Qt::blue};
    // AND relies on the white background, which leaves each pen colour unchanged; red crossing
    // green or blue gives black.
    canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    for (int c = 0; c < 3; ++c) {
      QPolygonF line;
      for (int level = 0; level < 256; ++level)
        line << QPointF(x(level), y(height(histogram[level][c])));
      canvas.setPen(colours[c]);
      canvas.drawPolyline(line);
    }
    canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

QString LevelHintText(int32_t level, const TLevelHistogram& histogram, int32_t bin)
{
  // at() throws for a bin outside 0..255; a negative one becomes a huge index and throws too.
  const auto& counts = histogram.at(size_t(bin));
  return QString::fromStdString(
             Format(SLevelHint.str(), {level, counts[0], counts[1], counts[2]})) +
         QLatin1Char('|');
}

void ShowLevelHint(QWidget* box, const QString& text, const QPoint& position)
{
  // The whole text is the short hint: what comes before the "|".
  const QString shortHint = ShortHint(text);
  if (box->toolTip() == shortHint) return;
  box->setToolTip(shortHint);
  QToolTip::showText(box->mapToGlobal(position), shortHint, box);
}
