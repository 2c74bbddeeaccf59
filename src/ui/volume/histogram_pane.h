#pragma once
// A pane of the histogram window: shows the picture its owner draws off screen and hands
// the mouse to the owner.

#include <QWidget>
#include <functional>

#include "platform/bitmap.h"

class THistogramPane : public QWidget {
  Q_OBJECT
public:
  explicit THistogramPane(QWidget* parent = nullptr);

  // Asked to draw the picture when its size no longer fits the pane.
  std::function<void()> painted;
  std::function<void(QMouseEvent*)> mouseMoved, mousePressed, mouseReleased;
  Bitmap picture;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool drawing_ = false;
};
