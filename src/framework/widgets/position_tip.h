#pragma once
// A track bar that shows its position in a tool tip while it is dragged.

#include <QSlider>

#include "framework/widgets/control_helpers.h"
#include "framework/widgets/track_bar_tip.h"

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
  ShowPositionTipWhileDragged(bar);
  return bar;
}
