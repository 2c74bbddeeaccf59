/*
 * Connects the widget to the 3D view in both directions: painting copies the view's last presented
 * frame onto the widget, and mouse events go to the view's tools in whole pixels of this widget.
 */
#include "app/display3d/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/display3d/view3d.h"

TOpenGLPaintBox::TOpenGLPaintBox(TView3D& view, QWidget* parent) : QWidget(parent), view_(view)
{
  setObjectName(QStringLiteral("OpenGLPaintBox"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt reports moves only while a button is held, and the tools could not follow
  // a hovering mouse.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

void TOpenGLPaintBox::paintEvent(QPaintEvent*)
{
  // A frame of another size is stale: draw one of this size first.
  if (view_.Usable() && view_.PresentedFrame().size() != size()) {
    view_.inPaint_ = true;
    view_.RepaintOpenGL(0);
    view_.inPaint_ = false;
  }
  QPainter painter(this);
  if (view_.PresentedFrame().isNull())
    painter.fillRect(rect(), Qt::white);
  else
    painter.drawImage(0, 0, view_.PresentedFrame());
}

void TOpenGLPaintBox::mousePressEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  view_.Default3DDown(event->button(), event->modifiers(), p.x(), p.y(), false);
}

void TOpenGLPaintBox::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  view_.Default3DMove(true, event->buttons(), event->modifiers(), p.x(), p.y());
}

void TOpenGLPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  view_.Default3DUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TOpenGLPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  // Qt delivers the second press of a double click as this event instead of a press, so the press
  // is forwarded from here as well.
  view_.Default3DDown(event->button(), event->modifiers(), p.x(), p.y(), true);
  view_.Default3DDblClick();
}
