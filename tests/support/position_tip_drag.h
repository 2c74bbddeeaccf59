#pragma once
// Dragging a track bar's thumb and checking the position tip it shows meanwhile.

#include <QLabel>
#include <QSlider>
#include <functional>

#include <gtest/gtest.h>

#include "framework/widgets/track_bar_tip.h"
#include "support/slider_drag.h"

// Drags the thumb `by` pixels to the right: while it is held the bar's position has grown,
// the tip shows it just above the thumb and `during` runs; let go, the tip hides.
inline void DragExpectingPositionTip(QSlider* bar, int by, const std::function<void()>& during = {})
{
  const int before = bar->value();
  const QRect thumb = SliderThumb(*bar);
  const QPoint to = thumb.center() + QPoint(by, 0);
  SendSliderMouse(bar, QEvent::MouseButtonPress, thumb.center());
  SendSliderMouse(bar, QEvent::MouseMove, to);
  QLabel* tip = TrackBarPositionTip(bar);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_GT(bar->value(), before);
  EXPECT_EQ(tip->text(), QString::number(bar->value()));
  EXPECT_LE(tip->geometry().bottom(), bar->mapToGlobal(QPoint(0, 0)).y() + thumb.top());
  if (during) during();
  SendSliderMouse(bar, QEvent::MouseButtonRelease, to);
  EXPECT_FALSE(tip->isVisible());
}
