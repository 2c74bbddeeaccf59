/*
 * Forwards painting and left clicks to the two functions given at construction; both must be
 * callable, since neither is tested before the call.
 */
#include "ui/editors/widgets/schematic_box.h"

#include <QMouseEvent>
#include <QPainter>

TSchematicBox::TSchematicBox(QWidget* parent, TPaint paint, std::function<void()> onClick)
    : QWidget(parent), paint_(std::move(paint)), onClick_(std::move(onClick))
{
  setToolTip(QStringLiteral("Click to stop/start animation."));
  setMinimumSize(160, 160);
}

void TSchematicBox::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  paint_(painter, width(), height());
}

void TSchematicBox::mousePressEvent(QMouseEvent* event)
{
  // Other buttons reach only QWidget.
  if (event->button() == Qt::LeftButton) onClick_();
  QWidget::mousePressEvent(event);
}
