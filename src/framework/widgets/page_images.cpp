/*
 * Draws a sheet of paper with plain painter shapes on a transparent 42 x 42 pixmap, either way
 * round, and puts it on a label.
 */
#include "framework/widgets/page_images.h"

#include <QLabel>
#include <QPainter>
#include <QPolygon>

QPixmap PageOrientationImage(bool landscape)
{
  const int w = landscape ? 40 : 30, h = landscape ? 30 : 40, fold = 8;
  QPixmap image(42, 42);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate((42 - w) / 2, (42 - h) / 2);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(w - fold, 0), QPoint(w - 1, fold),
                                QPoint(w - 1, h - 1), QPoint(0, h - 1)}));
  painter.drawPolyline(QPolygon({QPoint(w - fold, 0), QPoint(w - fold, fold), QPoint(w - 1, fold)}));
  painter.setPen(Qt::gray);
  // A portrait sheet gets six lines, y = 12 to 32 in steps of 4; a landscape sheet stops at 24.
  for (int y = fold + 4; y < h - 4; y += 4) painter.drawLine(4, y, w - 5, y);
  return image;
}

void ShowPageOrientation(QLabel* picture, bool landscape)
{
  picture->setPixmap(PageOrientationImage(landscape));
  picture->setProperty("pageImage", landscape ? 1 : 0);
}
