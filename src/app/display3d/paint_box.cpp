#include "app/display3d/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "app/state/open_patients.h"
#include "document/patient/rad_child.h"

namespace {

constexpr int32_t kAreaSelectTool = 20;

}  // namespace

TOpenGLPaintBox::TOpenGLPaintBox(TView3D& view, QWidget* parent) : QWidget(parent), view_(view)
{
  setObjectName(QStringLiteral("OpenGLPaintBox"));
  setAttribute(Qt::WA_OpaquePaintEvent);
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
  last_ = event->position().toPoint();
  dragButton_ = event->button();
  outlining_ = dragButton_ == Qt::LeftButton && view_.Links().currentTool() == kAreaSelectTool;
  if (outlining_) AreaSelectOutline = {vectord2{double(last_.x()), double(last_.y())}};
}

void TOpenGLPaintBox::mouseMoveEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  if (dragButton_ == Qt::NoButton) {
    if (Ruler3DVisible && view_.Usable()) Tool3DState = int32_t(view_.SelectPaint3D(p.x(), p.y()));
    return;
  }
  const QPoint d = p - last_;
  last_ = p;
  if (outlining_) {
    AreaSelectOutline.push_back(vectord2{double(p.x()), double(p.y())});
  } else if (dragButton_ == Qt::LeftButton && !Lock3DRotation) {
    view_.OrbitIn3DMode(d.x(), d.y(), vector3{0, 0, 0}, false);
  } else if (dragButton_ == Qt::LeftButton || dragButton_ == Qt::RightButton) {
    view_.PanIn3DMode(d.x(), d.y(), true);
  } else if (dragButton_ == Qt::MiddleButton) {
    view_.ZoomIn3DMode(d.y() / 200.0);
  }
  InteractiveRedraw = 2;
  view_.Links().drawDisplay();
}

void TOpenGLPaintBox::mouseReleaseEvent(QMouseEvent*)
{
  dragButton_ = Qt::NoButton;
  if (outlining_) {
    outlining_ = false;
    AreaSelectOutline.clear();
    view_.Links().drawDisplay();
  }
}

void TOpenGLPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
  const QPoint p = event->position().toPoint();
  TRadChild* record = view_.SelectChildPaint3D(p.x(), p.y());
  if (!record) return;
  view_.Patients().SetSelected(nullptr, record);
  if (view_.Links().selectionChanged) view_.Links().selectionChanged();
  view_.Links().drawDisplay();
}
