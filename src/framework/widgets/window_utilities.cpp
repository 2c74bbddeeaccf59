#include "framework/widgets/window_utilities.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "framework/widgets/screen_placement.h"

void ArrangeSeparatorBevels(QWidget* form)
{
  for (QFrame* bevel : form->findChildren<QFrame*>()) {
    const QString name = bevel->objectName();
    if (!name.startsWith(QLatin1String("Sep")) || qobject_cast<QLabel*>(bevel)) continue;
    const QLabel* label = form->findChild<QLabel*>(QLatin1String("Label") + name);
    if (!label) continue;
    const QWidget* parent = bevel->parentWidget();
    const int left = label->x() + label->width() + 7;
    const int width = (parent ? parent->width() : form->width()) - left - 14;
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setGeometry(left, label->y() + label->height() / 2, width, 1);
  }
}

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
