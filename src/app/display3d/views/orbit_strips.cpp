#include "app/display3d/views/orbit_strips.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/display2d/tools/program_cursors.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/display3d/views/wheel_images.h"

TOrbitStrip::TOrbitStrip(TView3D& view, TOrbitStripKind kind, QWidget* parent)
    : QWidget(parent), view_(view), kind_(kind)
{
  const bool vertical = kind == TOrbitStripKind::UpDown;
  setFixedSize(vertical ? QSize(WheelImageThickness, WheelImageLength)
                        : QSize(WheelImageLength, WheelImageThickness));
  if (kind == TOrbitStripKind::Zoom)
    setCursor(ProgramCursor(crZoomGL));
  else
    setCursor(vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
  ShowFrame(0);
}

void TOrbitStrip::ShowFrame(int32_t frame)
{
  frame_ = frame;
  if (kind_ == TOrbitStripKind::Zoom)
    picture_ = WheelListFrame(TWheelList::Zoom, frame);
  else if (kind_ == TOrbitStripKind::UpDown)
    picture_ = TurnedRight(WheelListFrame(TWheelList::Horz, frame));
  else
    picture_ = WheelListFrame(TWheelList::Horz, frame);
  update();
}

QSize TOrbitStrip::sizeHint() const
{
  return size();
}

void TOrbitStrip::paintEvent(QPaintEvent*)
{
  QPainter(this).drawImage(0, 0, picture_);
}

void TOrbitStrip::mousePressEvent(QMouseEvent* event)
{
  const bool zoom = kind_ == TOrbitStripKind::Zoom;
  if (!zoom && event->button() == Qt::RightButton) return;
  dragButton_ = zoom ? Qt::LeftButton : event->button();
  const Qt::KeyboardModifiers keys =
      zoom ? Qt::KeyboardModifiers() : event->modifiers() & ~Qt::ControlModifier;
  const QPoint p = event->position().toPoint();
  PickedObj3D = 0;
  view_.Default3DDown(dragButton_, keys, p.x(), p.y(), false);
}

void TOrbitStrip::mouseMoveEvent(QMouseEvent* event)
{
  if (dragButton_ == Qt::NoButton) return;
  const QPoint p = event->position().toPoint();
  Qt::MouseButtons buttons = event->buttons();
  Qt::KeyboardModifiers keys = event->modifiers();
  if (kind_ == TOrbitStripKind::UpDown) LastMouse3D[0] = p.x();
  if (kind_ != TOrbitStripKind::UpDown) LastMouse3D[1] = p.y();
  if (kind_ == TOrbitStripKind::Zoom) {
    // The zoom gesture of the view, whatever is held.
    buttons = Qt::LeftButton;
    keys = Qt::ControlModifier;
  }
  DragDivisor3D = OrbitStripDragDivisor;
  PickedObj3D = 0;
  view_.Default3DMove(false, buttons, keys, p.x(), p.y());
  DragDivisor3D = 1;
}

void TOrbitStrip::mouseReleaseEvent(QMouseEvent* event)
{
  if (dragButton_ == Qt::NoButton) return;
  const QPoint p = event->position().toPoint();
  PickedObj3D = 0;
  view_.Default3DUp(dragButton_, event->modifiers(), p.x(), p.y());
  dragButton_ = Qt::NoButton;
}
