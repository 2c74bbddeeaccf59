#include "app/display3d/views/orbit_strips.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"

void OrbitStripMove(TView3D& view, TOrbitStripKind kind, Qt::MouseButtons buttons, int32_t dX,
                    int32_t dY)
{
  if (buttons == Qt::NoButton) return;
  const double s = OrbitStripDragDivisor;
  if (kind == TOrbitStripKind::Zoom) {
    view.ZoomIn3DMode(-dX / 100.0 / s);
    return;
  }
  if (kind == TOrbitStripKind::LeftRight) dY = 0;
  if (kind == TOrbitStripKind::UpDown) dX = 0;
  if (buttons == Qt::LeftButton && !Rotation3DLocked)
    view.OrbitIn3DMode(dX / s, dY / s, vector3{0, 0, 0}, false);
  else if (buttons == Qt::LeftButton || buttons == Qt::MiddleButton)
    view.PanIn3DMode(dX, dY, true);
}

TOrbitStrip::TOrbitStrip(TView3D& view, TOrbitStripKind kind, QWidget* parent)
    : QWidget(parent), view_(view), kind_(kind)
{
  const bool vertical = kind == TOrbitStripKind::UpDown;
  setFixedSize(vertical ? QSize(13, 126) : QSize(126, 13));
  setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

QSize TOrbitStrip::sizeHint() const
{
  return size();
}

void TOrbitStrip::paintEvent(QPaintEvent*)
{
  // A groove with notches every ten pixels along the strip.
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  const bool vertical = kind_ == TOrbitStripKind::UpDown;
  const int length = vertical ? height() : width();
  for (int p = 5; p < length; p += 10) {
    if (vertical)
      painter.drawLine(3, p, width() - 4, p);
    else
      painter.drawLine(p, 3, p, height() - 4);
  }
}

void TOrbitStrip::mousePressEvent(QMouseEvent* event)
{
  dragging_ = true;
  last_ = event->position().toPoint();
}

void TOrbitStrip::mouseMoveEvent(QMouseEvent* event)
{
  if (!dragging_) return;
  const QPoint p = event->position().toPoint();
  const QPoint d = p - last_;
  last_ = p;
  OrbitStripMove(view_, kind_, event->buttons(), d.x(), d.y());
  ViewMoving3D = 2;
  view_.Links().drawDisplay();
}

void TOrbitStrip::mouseReleaseEvent(QMouseEvent*)
{
  dragging_ = false;
  view_.Links().drawDisplay();
}
