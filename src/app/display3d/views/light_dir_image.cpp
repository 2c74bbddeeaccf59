#include "app/display3d/views/light_dir_image.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>

#include "app/display2d/tools/display_tool_host.h"
#include "app/display2d/tools/tool_selection.h"
#include "app/display3d/view3d.h"
#include "app/display3d/view3d_globals.h"
#include "render/primitives/draw_settings.h"

namespace {

constexpr int32_t LightDirHandle = 85;
constexpr int ImageSide = 22;

}  // namespace

TLightDirImage::TLightDirImage(TView3D& view, QMenu& menu, QWidget* parent)
    : QWidget(parent), view_(view), menu_(menu)
{
  setFixedSize(ImageSide, ImageSide);
  setCursor(ProgramCursorShape(crLight));
}

QSize TLightDirImage::sizeHint() const
{
  return size();
}

void TLightDirImage::paintEvent(QPaintEvent*)
{
  // A ball lit from the key light: its highlight sits where the light stands as seen
  // from the front (horizontal 180, vertical 0 in the middle); a light behind dims it.
  constexpr double degrees = M_PI / 180.0;
  const double h = (LightSettings.lightHorizontalAngle - 180.0) * degrees;
  const double v = LightSettings.lightVerticalAngle * degrees;
  const double r = (ImageSide - 2) / 2.0;
  const QPointF centre(width() / 2.0, height() / 2.0);
  const QPointF highlight = centre + QPointF(std::sin(h) * std::cos(v), -std::sin(v)) * r * 0.7;
  const bool front = std::cos(h) * std::cos(v) >= 0;
  QRadialGradient shade(centre, r, highlight);
  shade.setColorAt(0, front ? QColor(255, 255, 230) : QColor(150, 150, 140));
  shade.setColorAt(1, QColor(40, 40, 60));
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(shade);
  painter.drawEllipse(centre, r, r);
}

void TLightDirImage::Press(QMouseEvent& event, bool doubleClick)
{
  const QPoint p = event.position().toPoint();
  dragButton_ = event.button();
  PickedObj3D = LightDirHandle;
  LightDirDragging = true;
  view_.Default3DDown(event.button(), event.modifiers(), p.x(), p.y(), doubleClick);
  if (!doubleClick && event.button() != Qt::RightButton) view_.Links().reactions.DrawDisplay();
  update();
}

void TLightDirImage::mousePressEvent(QMouseEvent* event)
{
  Press(*event, false);
}

void TLightDirImage::mouseDoubleClickEvent(QMouseEvent* event)
{
  Press(*event, true);
}

void TLightDirImage::mouseMoveEvent(QMouseEvent* event)
{
  if (dragButton_ == Qt::NoButton) return;
  const QPoint p = event->position().toPoint();
  PickedObj3D = LightDirHandle;
  view_.Default3DMove(false, event->buttons(), event->modifiers(), p.x(), p.y());
  update();
}

void TLightDirImage::mouseReleaseEvent(QMouseEvent* event)
{
  if (dragButton_ == Qt::NoButton) return;
  EndDrag(event->button(), event->modifiers(), event->position().toPoint());
}

void TLightDirImage::EndDrag(Qt::MouseButton button, Qt::KeyboardModifiers keys, QPoint p)
{
  dragButton_ = Qt::NoButton;
  PickedObj3D = LightDirHandle;
  LightDirDragging = false;
  view_.Default3DUp(button, keys, p.x(), p.y());
  // The image is no handle of the view: the view's next hover picks anew.
  PickedObj3D = 0;
  update();
}

void TLightDirImage::contextMenuEvent(QContextMenuEvent* event)
{
  // The menu takes the mouse, so the release would never reach the image: the right
  // button's press ends here.
  if (dragButton_ != Qt::NoButton) EndDrag(dragButton_, event->modifiers(), event->pos());
  menu_.popup(event->globalPos());
}
