#pragma once
// A track bar that shows its position in a tool tip while it is dragged.

#include <QCursor>
#include <QSlider>
#include <QToolTip>

#include "framework/widgets/control_helpers.h"

// A horizontal track bar over min..max at position, paged by page with ticks every tick.
inline QSlider* PositionTrackBar(QWidget* owner, const char* name, int min, int max, int position,
                                 int page, int tick,
                                 QSlider::TickPosition ticks = QSlider::TicksBelow)
{
  auto* bar = Named(new QSlider(Qt::Horizontal, owner), name);
  bar->setRange(min, max);
  bar->setValue(position);
  bar->setPageStep(page);
  bar->setTickInterval(tick);
  bar->setTickPosition(ticks);
  QObject::connect(bar, &QSlider::sliderMoved, bar, [bar](int value) {
    QToolTip::showText(QCursor::pos(), QString::number(value), bar);
  });
  return bar;
}
