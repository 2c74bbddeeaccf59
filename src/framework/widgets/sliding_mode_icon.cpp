/*
 * Paints a coloured, antialiased dot for a mode into a square of any painter, and wraps the same
 * drawing as an icon.
 */
#include "framework/widgets/sliding_mode_icon.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

void PaintSlidingModeIcon(QPainter& painter, const QRect& square, int32_t mode)
{
  static const QColor colours[] = {QColor(220, 40, 40), QColor(230, 200, 0), QColor(0, 160, 0),
                                   QColor(90, 170, 235), QColor(190, 190, 190)};
  // A 16 pixel square gives an inset of 3 and a dot 10 across; squares under 6 pixels would give
  // 0, hence the minimum of 1.
  const int inset = std::max(1, square.width() * 3 / 16);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colours[std::clamp(mode, 0, 4)]);
  painter.setPen(Qt::darkGray);
  painter.drawEllipse(square.adjusted(inset, inset, -inset, -inset));
  painter.restore();
}

QIcon SlidingModeIcon(int32_t mode)
{
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  PaintSlidingModeIcon(painter, QRect(0, 0, 16, 16), mode);
  painter.end();
  return QIcon(pixmap);
}
