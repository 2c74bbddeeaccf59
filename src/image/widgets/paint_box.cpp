/*
 * Forwards painting and mouse events to callbacks the owner sets, and draws a colour swatch that
 * can be clicked. An unset callback means the event has no effect. The mapping functions convert
 * between box pixels and logical units, and PickPanelColor carries a colour from a panel through
 * the shared dialog and back.
 */
#include "image/widgets/paint_box.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "framework/widgets/color_dialog.h"

TPaintBox::TPaintBox(QWidget* owner) : QWidget(owner)
{
  // Without tracking, moves would arrive only while a button is held.
  setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent*)
{
  if (!OnPaint) return;
  QPainter canvas(this);
  OnPaint(canvas);
}

void TPaintBox::mousePressEvent(QMouseEvent* event)
{
  if (OnMouseDown) OnMouseDown(event->button(), event->position().toPoint());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event)
{
  if (OnMouseMove) OnMouseMove(event->buttons(), event->position().toPoint());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event)
{
  if (OnMouseUp) OnMouseUp(event->button(), event->position().toPoint());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event)
{
  // The press of a double click is a press too.
  mousePressEvent(event);
  if (OnDblClick) OnDblClick();
}

int LogicalX(int x, int width, int logicalWidth)
{
  // The product is formed in 64 bits so that it cannot overflow an int. Example: x 50 on a 200
  // pixel box with logical width 255 gives 63 (63.75 truncated); a box without width gives 0.
  return width > 0 ? int(int64_t(x) * logicalWidth / width) : 0;
}

int DeviceX(double logicalX, int width, int logicalWidth)
{
  return int(std::lround(logicalX * width / logicalWidth));
}

int DeviceY(double logicalY, int height, int logicalHeight)
{
  // Pixels count downwards, hence the subtraction: logical 25 of 100 on a box 200 high gives 200 -
  // 50 = 150.
  return height - int(std::lround(logicalY * height / logicalHeight));
}

TColorPanel::TColorPanel(QWidget* owner) : QWidget(owner) {}

void TColorPanel::SetColor(uint32_t color)
{
  color_ = color;
  update();
}

void TColorPanel::paintEvent(QPaintEvent*)
{
  QPainter canvas(this);
  // Red is the lowest byte, so 0x000000FF is pure red.
  canvas.fillRect(rect(), QColor(color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF));
  canvas.setPen(palette().color(QPalette::Mid));
  canvas.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
  // Counts as a click only if the button is released inside the panel, so dragging off cancels it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
}

bool PickPanelColor(TColorPanel* panel)
{
  if (!SharedColorDialog) return false;
  const uint32_t c = panel->Color();
  SharedColorDialog->setCurrentColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  if (SharedColorDialog->exec() != QDialog::Accepted) return false;
  const QColor chosen = SharedColorDialog->currentColor();
  // The dialog's colour is packed back with blue highest and red lowest, and alpha is dropped.
  panel->SetColor(uint32_t(chosen.blue()) << 16 | uint32_t(chosen.green()) << 8 | chosen.red());
  return true;
}
