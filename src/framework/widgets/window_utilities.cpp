#include "framework/widgets/window_utilities.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "framework/widgets/screen_placement.h"

void KeepFormInWorkArea(QWidget* form)
{
  const QRect bounds = WindowBounds(form);
  const QRect kept =
      KeepInWorkAreaBounds(bounds, NearestMonitor(CurrentMonitors(), bounds).workArea);
  if (kept != bounds) form->move(kept.topLeft());
}

QStringList GetDisplayAdapterNames()
{
  QStringList names;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QString name = screen->model().isEmpty() ? screen->name() : screen->model();
    if (!names.contains(name, Qt::CaseSensitive)) names.append(name);
  }
  return names;
}

void DrawToolBarTriangle(QPainter* canvas, const QColor& color, int direction, const QPoint& origin,
                         int scale)
{
  static const QPoint corners[4][3] = {
      {{0, 1}, {1, 0}, {1, 1}},
      {{0, 0}, {1, 1}, {0, 2}},
      {{0, 1}, {1, 0}, {2, 1}},
      {{0, 0}, {1, 1}, {2, 0}},
  };
  if (!canvas || direction < 0 || direction > 3) return;
  QPoint polygon[3];
  for (int i = 0; i < 3; ++i) polygon[i] = origin + scale * corners[direction][i];
  const QPen oldPen = canvas->pen();
  const QBrush oldBrush = canvas->brush();
  canvas->setPen(QPen(color, 1));
  canvas->setBrush(color);
  canvas->drawPolygon(polygon, 3);
  canvas->setPen(oldPen);
  canvas->setBrush(oldBrush);
}
