/*
 * Draws the three arrows and lets the mouse drag them, writing straight into the levels object the
 * caller passed by reference. A press stores the chosen arrow in dragged_, moves then shift that
 * arrow between its neighbours, and a release resets dragged_ before released is called.
 */
#include "ui/volume_open/level_arrows.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

TLevelArrows::TLevelArrows(TPreviewLevels& levels, QWidget* parent) : QWidget(parent), levels_(levels)
{
  setFixedHeight(12);
}

int32_t TLevelArrows::Position(const QPointF& point) const
{
  return int32_t(std::lround(point.x() * 256.0 / std::max(width(), 1)));
}

void TLevelArrows::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.setPen(Qt::black);
  const double sx = width() / 256.0, h = height();
  const auto arrow = [&](int32_t p, int half, const QColor& fill) {
    const QPointF points[3] = {{(p - half) * sx, h - 1}, {p * sx, 0}, {(p + half) * sx, h - 1}};
    painter.setBrush(fill);
    painter.drawPolygon(points, 3);
  };
  arrow(levels_.blackArrow, 4, Qt::black);
  arrow(levels_.whiteArrow, 4, Qt::white);
  arrow(levels_.gammaArrow, 3, Qt::gray);
}

void TLevelArrows::mousePressEvent(QMouseEvent* event)
{
  const int32_t x = Position(event->position());
  const TPreviewLevels& l = levels_;
  // Outside the outer arrows the press takes the outer one; between them the nearer arrow wins and
  // a tie goes to black or white. With arrows at 0, 127 and 255, x = 64 takes gamma (63 against
  // 64).
  if (x >= l.whiteArrow)
    dragged_ = 2;
  else if (x <= l.blackArrow)
    dragged_ = 0;
  else if (x <= l.gammaArrow)
    dragged_ = std::abs(x - l.gammaArrow) < std::abs(x - l.blackArrow) ? 1 : 0;
  else
    dragged_ = std::abs(x - l.gammaArrow) < std::abs(x - l.whiteArrow) ? 1 : 2;
}

void TLevelArrows::mouseMoveEvent(QMouseEvent* event)
{
  if (dragged_ < 0 || !(event->buttons() & Qt::LeftButton)) return;
  const int32_t x = Position(event->position());
  TPreviewLevels& l = levels_;
  if (dragged_ == 0) l.blackArrow = std::clamp(x, 0, l.whiteArrow - 1);
  if (dragged_ == 2) l.whiteArrow = std::clamp(x, l.blackArrow + 1, 255);
  if (dragged_ == 1) l.gammaValue = GammaOfPosition(l.blackArrow, l.whiteArrow,
                                                    std::clamp(x, l.blackArrow, l.whiteArrow));
  // The gamma arrow follows from gammaValue, so moving black or white keeps the gamma and shifts
  // its arrow.
  SetGammaArrow(l);
  update();
}

void TLevelArrows::mouseReleaseEvent(QMouseEvent*)
{
  dragged_ = -1;
  if (released) released();
}
