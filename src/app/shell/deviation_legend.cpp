#include "app/shell/deviation_legend.h"

#include <QMouseEvent>
#include <QPainter>

#include "document/patient/display_defaults.h"
#include "framework/widgets/qcolor_conversions.h"

namespace {

constexpr int kSquares = 7;
constexpr int kAsterisksOnly = 1;

}  // namespace

TDeviationLegend::TDeviationLegend(QWidget* parent, const char* name, int side, int bottomGap)
    : QWidget(parent), bottomGap_(bottomGap)
{
  setObjectName(QLatin1String(name));
  setToolTip(QStringLiteral("Measurement Colour-coding"));
  setFixedWidth(side);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
  setCursor(Qt::PointingHandCursor);
}

QSize TDeviationLegend::sizeHint() const
{
  const int side = width();
  return {side, kSquares * side + kSquares - 1 + bottomGap_};
}

QSize TDeviationLegend::minimumSizeHint() const
{
  return {width(), 0};
}

void TDeviationLegend::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(backgroundRole()));
  painter.setPen(QColor(0x80, 0x80, 0x80));
  const int scheme = DeviationColorScheme >= 0 && DeviationColorScheme <= 3 ? DeviationColorScheme : 0;
  const auto& colours = DeviationColors[static_cast<size_t>(scheme)];
  const int w = width();
  for (int k = 0; k < kSquares; ++k) {
    const TColor colour = DeviationDisplayMode == kAsterisksOnly ? colours[7] : colours[k];
    painter.setBrush(ToQColor(colour));
    // A rectangle of side w from (0, (w + 1) k), its frame inside it.
    painter.drawRect(0, (w + 1) * k, w - 1, w - 1);
  }
}

void TDeviationLegend::mouseReleaseEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
    clicked();
}
