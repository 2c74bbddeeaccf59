/*
 * Turns bin counts into joined bars and keeps a low and a high arrow on a strip below them.
 * Drawing and hit testing share StripX, so an arrow is caught where it is painted, while dragging
 * converts pixels straight back to values. A drag runs Press, Move, Release, and the flags set by
 * Press decide which arrow Move shifts.
 */
#include "ui/mesh/attribute_histogram.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "framework/text/format_settings.h"
#include "image/widgets/paint_box.h"

namespace {

// Logical x of the position of value v on n units spanning lo..hi.
double StripX(double v, double lo, double hi, int32_t n)
{
  // Rounds to a whole unit, so arrows are drawn in steps of one unit. Needs lo < hi, as their
  // difference is the divisor.
  return std::nearbyint((v - lo) / (hi - lo) * n);
}

}  // namespace

int32_t AttributeBinHeight(int32_t count, int32_t largest, bool logScale)
{
  // At least 1, so that neither divisor below is zero when all bins are empty.
  const double m = std::max(1, largest);
  if (logScale)
    return static_cast<int32_t>(std::nearbyint(std::log(count + 1.0) * 100 / std::log(m + 1)));
  // With 9 of a largest 99 this gives 9, the logarithmic branch 50.
  return static_cast<int32_t>(std::nearbyint(count * 100 / m));
}

void DrawAttributeBins(QPainter& canvas, QSize box, const T1DIntegerArray& counts, bool logScale,
                       const std::function<QColor(int32_t bin)>& colourOf)
{
  const auto n = static_cast<int32_t>(counts.size());
  // One bin has no neighbour to join to, and n - 1 would be a zero divisor.
  if (n < 2) return;
  const int32_t largest = *std::max_element(counts.begin(), counts.end());
  const double sx = box.width() / static_cast<double>(n - 1), sy = box.height() / 100.0;
  auto point = [&](double x, double y) { return QPointF(x * sx, box.height() - y * sy); };
  canvas.save();
  for (int32_t i = 0; i + 1 < n; ++i) {
    const QColor c = colourOf(i);
    if (!c.isValid()) continue;
    canvas.setPen(QPen(c, 0));
    canvas.setBrush(c);
    // The top slopes from this bin's height to the next one's in this bin's colour; the last bin
    // only ends the bar before it.
    const QPolygonF bar{point(i, 0),
                        point(i, AttributeBinHeight(counts[size_t(i)], largest, logScale)),
                        point(i + 1, AttributeBinHeight(counts[size_t(i + 1)], largest, logScale)),
                        point(i + 1, 0)};
    canvas.drawPolygon(bar);
  }
  canvas.restore();
}

void DrawRangeArrow(QPainter& canvas, QSize strip, int32_t n, double baseMin, double baseMax,
                    double value, const QColor& fill)
{
  const double sx = strip.width() / static_cast<double>(n), sy = strip.height() / 10.0;
  const double x = StripX(value, baseMin, baseMax, n) * sx, w = strip.height() / 2;
  auto y = [&](double logical) { return strip.height() - logical * sy; };
  canvas.save();
  canvas.setPen(QPen(Qt::black, 0));
  canvas.setBrush(fill);
  canvas.drawPolygon(QPolygonF{QPointF(x - w, y(1)), QPointF(x, y(10)), QPointF(x + w, y(1))});
  canvas.restore();
}

void TRangeArrows::Press(int x, int width, int height, int32_t n, bool highFirst)
{
  Release();
  if (Empty()) return;
  // With both arrows at one end only one of them can move, so it is taken wherever the mouse is.
  if (low == high && low == minimum) {
    highDragged_ = true;
    return;
  }
  if (low == high && low == maximum) {
    lowDragged_ = true;
    return;
  }
  // Mouse and half arrow width in logical units: a strip 200 wide and 20 high with n = 100 gives w
  // = 5.
  const double mouse = x * static_cast<double>(n) / width,
               w = (height / 2) * static_cast<double>(n) / width;
  const bool hitLow = std::abs(StripX(low, minimum, maximum, n) - mouse) <= w;
  const bool hitHigh = std::abs(StripX(high, minimum, maximum, n) - mouse) <= w;
  if (highFirst) {
    highDragged_ = hitHigh;
    lowDragged_ = !hitHigh && hitLow;
  } else {
    lowDragged_ = hitLow;
    highDragged_ = hitHigh;
  }
}

bool TRangeArrows::Move(int x, int width, int32_t n)
{
  if (!lowDragged_ && !highDragged_) return false;
  // Not rounded to units: x = 50 of 200 over 10..30 gives 15. The clamps below let the arrows meet
  // but not cross.
  const double v = x * static_cast<double>(n) / width * (maximum - minimum) / n + minimum;
  if (lowDragged_)
    low = std::clamp(v, minimum, high);
  else
    high = std::clamp(v, low, maximum);
  return true;
}

QString AttributeValueText(double value)
{
  return QString::fromStdString(FormatFloat("0.000", value, DefaultLocaleFormatSettings()));
}

bool ParseAttributeValue(const QString& text, double& value)
{
  return TryStrToFloat(text.trimmed().toStdString(), value, DefaultLocaleFormatSettings());
}

void DragArrowsOnStrip(TPaintBox& strip, TRangeArrows& arrows, int32_t n, bool highFirst,
                       const std::function<void()>& changed)
{
  // The handlers keep references to strip and arrows, which must outlive them; n is fixed here.
  strip.OnMouseDown = [&strip, &arrows, n, highFirst](Qt::MouseButton, QPoint p) {
    arrows.Press(p.x(), strip.width(), strip.height(), n, highFirst);
  };
  strip.OnMouseMove = [&strip, &arrows, n, changed](Qt::MouseButtons buttons, QPoint p) {
    if ((buttons & Qt::LeftButton) && arrows.Move(p.x(), strip.width(), n)) changed();
  };
  strip.OnMouseUp = [&arrows, changed](Qt::MouseButton, QPoint) {
    arrows.Release();
    changed();
  };
}
